/*
 * Runs the frame cycle of a channel view and offers its subclasses labels and state checks. A draw
 * composes the picture at once and schedules a repaint, which normally just paints what was
 * composed. The size at the last composition links the two: if it differs from the widget's, the
 * repaint composes first. Input events go to the gesture tracker before the widget sees them.
 */
#include "Tarvik/Displays/Views/LiveView.h"

#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Model/OneOf.h"
#include "Tarvik/Widgets/Look/Paint.h"

namespace {

constexpr int roomyView = 300; // pixels wide
constexpr QMarginsF labelMargins(3, 3, 3, 3);
constexpr QMarginsF labelPadding(4, 1, 4, 1);
constexpr double veilOpacity = 0.7;

} // namespace

LiveView::LiveView(QWidget* parent)
    : QWidget(parent), controller(ECController::me()), state(controller.State()), data(controller.Data()),
      options(controller.Options()), technique(controller.Technique()), pointers(controller.Unit().clock(), *this)
{
    // Qt does not clear the background for such a widget, so pixels that a subclass leaves
    // unpainted would keep stale content.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

void LiveView::draw()
{
    // A default size is invalid and equals no widget's size, so a view that skips this frame while
    // hidden composes afresh when it is next painted.
    composedSize = {};
    if (!isVisible() || size().isEmpty())
        return;
    compose();
    composedSize = size();
    update();
}

const DataDisplaysPalette& LiveView::colors() const
{
    return options.DataPalette;
}

Rgb LiveView::traceColor() const
{
    return traceColorOf(colors(), data.FreqNum(chan));
}

void LiveView::movesHandled()
{
    controller.Refresh();
}

bool LiveView::event(QEvent* event)
{
    return pointers.handle(*event) || QWidget::event(event);
}

void LiveView::paintEvent(QPaintEvent*)
{
    // It has been shown or resized since the last frame.
    if (std::exchange(composedSize, size()) != size())
        compose();
    QPainter painter(this);
    paint(painter);
}

QRectF LiveView::paintLabel(QPainter& painter, const QString& text, Qt::Alignment where, double maxWidth) const
{
    if (text.isEmpty())
        return {};
    const Theme::Type type = (width() >= roomyView ? Theme::helpType : Theme::plotType).bold();
    // Padding and margins are taken off first, so that the veil and the returned area still fit
    // inside the view.
    const QRectF room = QRectF(rect()) - labelMargins - labelPadding;
    const QSizeF size = Paint::textSize(text, type, std::min(maxWidth, room.width())).boundedTo(room.size());

    const QSizeF spare = room.size() - size;
    // These are shares of the spare room: with 80 pixels to spare across, centred text starts 40
    // in and right-aligned text 80 in.
    const double across = where & Qt::AlignRight ? 1 : where & Qt::AlignHCenter ? 0.5 : 0;
    const double down = where & Qt::AlignBottom ? 1 : where & Qt::AlignVCenter ? 0.5 : 0;
    const QRectF area(room.topLeft() + QPointF(spare.width() * across, spare.height() * down).toPoint(), size);
    painter.fillRect(area + labelPadding, toColor(colors().BackgroundColor, veilOpacity));
    Paint::text(painter, area, text, type, toColor(colors().TextColor), where);
    return area + labelPadding + labelMargins;
}

QRectF LiveView::tickLabelArea(QPointF at, const QString& text) const
{
    QRectF area({}, Paint::textSize(text, Theme::plotType) + QSizeF(4, 0));
    area.moveCenter(at);
    // The lower bound is applied last, so a label too big for the view keeps its start visible:
    // 130 pixels in a view of 100 gives a left edge of 0, not -30.
    area.moveTo(std::max(0.0, std::min(area.left(), width() - area.width())),
                std::max(0.0, std::min(area.top(), height() - area.height())));
    return area;
}

QRectF LiveView::paintTickLabel(QPainter& painter, QPointF at, const QString& text, const QColor& color) const
{
    const QRectF area = tickLabelArea(at, text);
    Paint::text(painter, area, text, Theme::plotType, color, Paint::centre);
    return area;
}

void LiveView::paintActiveMarker(QPainter& painter) const
{
    Paint::plate(painter, rect(), Qt::transparent, Theme::colors().SelectedSettingFrameColor, 2);
}

bool LiveView::isMultiChanReviewMode() const
{
    using enum ReviewDisplayMode;
    return !state.IsAcquiring() && !state.PerformingMeasurements() &&
           isOneOf(state.reviewDisplayMode(), HORZ_STRIP_CSCAN_THREE_LISS, HORZ_STRIP_THREE_LISS, DUAL_LISS_DUAL_STRIP);
}

bool LiveView::adjustsOneOfSeveral() const
{
    return isMultiChanReviewMode() && (state.AdjustingAlarms() || state.AdjustingRotation() || state.AdjustingScale() ||
                                       state.AdjustingOriginOffset());
}
