#pragma once

#include "Tarvik/Widgets/Look/Paint.h"

#include <QWidget>

/// A text in one of the theme's types and colours. It asks for the height it needs, and shrinks when it gets less.
class Label : public QWidget {
public:
    using Ink = QColor Theme::Colors::*;

    explicit Label(Theme::Type type = Theme::rowType, Qt::Alignment alignment = Paint::centre,
                   Ink ink = &Theme::Colors::SettingsFontColor, QWidget* parent = nullptr);

    [[nodiscard]] const QString& text() const { return content; }
    void setText(const QString& text);

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

private:
    void paintEvent(QPaintEvent* event) override;

    QString content;
    Theme::Type type;
    Qt::Alignment alignment;
    Ink ink;
};
