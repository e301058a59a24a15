#pragma once

#include <QGraphicsView>

class UnitCase;
class QGraphicsProxyWidget;

/// Tarvik's window on a desktop too short for the case: the case and its screen drawn smaller, as one picture. A
/// click, a drag, the wheel and a touch reach whatever is drawn under them, and the keys reach the case as they reach
/// its own window.
///
/// Qt's own scale factor cannot do this: below 1 it shrinks the window but not what its painters draw, which crops the
/// keys away. Qt's embedding passes on no finger that rests while another comes down, so such a second finger arrives
/// as a touch of its own.
class ScaledCase : public QGraphicsView {
    Q_OBJECT

public:
    /// Holds `unit`, not yet shown, for as long as this window lives; `scale` is below 1.
    ScaledCase(UnitCase& unit, double scale);
    /// Hands the case back to its owner.
    ~ScaledCase() override;

private:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

    QGraphicsScene scene;
    QGraphicsProxyWidget* held;
};
