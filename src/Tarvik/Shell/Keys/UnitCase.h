#pragma once

#include "CoreTarvik/State/Keys/SoftKeys.h"
#include "Platform/Clock.h"

#include <QPointer>
#include <QWidget>

/// Tarvik's window. On a desktop it draws the unit around the screen, with keys that a mouse can press; on the unit's
/// own display the screen alone fills it. Either way the function keys F1 to F10 are the instrument's keys.
class UnitCase : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize screenSize{480, 800};
    static constexpr QSize caseSize{600, 1020};
    /// A display narrower than this has no room for the case.
    static constexpr int narrowestForCase = 540;

    UnitCase(Platform::Clock& clock, bool withCase);

    /// Puts a page on the screen, in place of the last one.
    void setPage(QWidget* page);
    [[nodiscard]] bool drawsCase() const { return withCase; }
    /// Where a key of the case is drawn, in the case's own size.
    [[nodiscard]] static QRect areaOf(ButtonType key);

signals:
    void keyPressed(ButtonType key);
    void keyReleased(ButtonType key);
    /// Any other key of the physical keyboard, as a `Qt::Key`.
    void otherKeyPressed(int key);
    void powerButtonHeld();
    void closeRequested();

private:
    void press(ButtonType key);
    void release(ButtonType key);
    void releaseEverything();
    void paintKeys(QPainter& painter) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent*) override { releaseEverything(); }
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent*) override { emit closeRequested(); }

    const bool withCase;
    QPointer<QWidget> shownPage;
    std::vector<ButtonType> held;
    Platform::Timer powerHold;
};
