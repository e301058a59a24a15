#pragma once

#include "Utilities/Storage/FileHandler.h"

#include <QWidget>

/// The folders from a tree's root to the current one. A tap on one of those above goes up to it.
class PathBar : public QWidget {
public:
    explicit PathBar(std::function<void(int level)> goUpTo);

    void setPath(const QStringList& labels);

private:
    [[nodiscard]] std::vector<QRectF> cells() const;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    std::function<void(int)> goUpTo;
    QStringList path;
};

/// How full a volume is.
class DiskSpaceBar : public QWidget {
public:
    DiskSpaceBar();

    void setSpace(const Utilities::DiskSpace& measured);
    /// From 0 to 100.
    [[nodiscard]] double UsedDiskSpace() const;
    [[nodiscard]] QColor DiskSpaceColor() const;

private:
    void paintEvent(QPaintEvent* event) override;

    Utilities::DiskSpace space;
};
