/*
 * Draws an upright slider and turns finger positions into whole values. It keeps no value itself,
 * but reads and stores through the Slider's functions.
 */
#include "Tarvik/Editors/Shapes/SliderPanel.h"

#include "Base/Rounding.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"
#include "Tarvik/Widgets/Look/Paint.h"

#include <QMouseEvent>

namespace {

constexpr int trackWidth = 96;
constexpr int captionHeight = 64;

} // namespace

QRectF SliderPanel::track() const
{
    return QRectF((width() - trackWidth) / 2, captionHeight, trackWidth,
                  height() - captionHeight - 2 * Theme::textInset);
}

void SliderPanel::paintEvent(QPaintEvent*)
{
    // The maximum must exceed the minimum, as their difference divides.
    const double share = std::clamp(double(slider.value() - slider.min) / (slider.max - slider.min), 0.0, 1.0);
    QPainter painter(this);
    Paint::rowPlate(painter, track(), false);
    // The top edge drops as the share falls, leaving a strip of Theme::gap at zero.
    Paint::plate(painter, track().adjusted(0, (track().height() - Theme::gap) * (1 - share), 0, 0),
                 Theme::colors().SelectedSettingFrameColor);
    if (slider.showsPercent) {
        Paint::readout(painter, QRectF(0, 0, width(), captionHeight), PercentString(slider.value()), Theme::entryType,
                       Theme::colors().SettingsFontColor, Paint::centre);
    }
}

void SliderPanel::mouseMoveEvent(QMouseEvent* event)
{
    // Measured from the bottom: a quarter of the way up a range of 0 to 200 gives 50.
    const double share = std::clamp((track().bottom() - event->position().y()) / track().height(), 0.0, 1.0);
    // Moves within one step store nothing.
    if (const int value = slider.min + Base::roundTo(share * (slider.max - slider.min)); value != slider.value())
        slider.store(value);
    update();
}
