#include "Tarvik/Shell/Keys/ScaledCase.h"

#include "Tarvik/Shell/Keys/UnitCase.h"

#include <QCloseEvent>
#include <QGraphicsProxyWidget>

#include <cmath>

ScaledCase::ScaledCase(UnitCase& unit, double scale) : held(scene.addWidget(&unit))
{
    setWindowTitle(unit.windowTitle());
    setWindowIcon(unit.windowIcon());
    setScene(&scene);
    setSceneRect(QRectF(QPointF(), UnitCase::caseSize));
    setTransform(QTransform::fromScale(scale, scale));
    // Rounded up, so that the whole case is in view and there is nothing to scroll.
    setFixedSize(int(std::ceil(UnitCase::caseSize.width() * scale)),
                 int(std::ceil(UnitCase::caseSize.height() * scale)));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setOptimizationFlags(QGraphicsView::DontAdjustForAntialiasing);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    held->setAcceptTouchEvents(true);
    // The case takes no focus of its own, but its keys must reach it.
    held->setFocusPolicy(Qt::StrongFocus);
    held->setFocus();
}

ScaledCase::~ScaledCase()
{
    held->setWidget(nullptr);
}

void ScaledCase::closeEvent(QCloseEvent* event)
{
    if (QWidget* const unit = held->widget())
        QCoreApplication::sendEvent(unit, event);
}

void ScaledCase::changeEvent(QEvent* event)
{
    // The case hears of no change of activation while it is shown here, and it lets its keys go on one.
    if (QWidget* const unit = held->widget(); unit && event->type() == QEvent::ActivationChange) {
        QEvent change(QEvent::ActivationChange);
        QCoreApplication::sendEvent(unit, &change);
    }
    QGraphicsView::changeEvent(event);
}
