/*
 * Keeps and paints a row of channel badges and a speed badge. Init rebuilds the labels whenever
 * acquisition starts or stops, Update sets the verdicts, and updateCurrentSpeed fills the speed
 * text. Update walks the badges that Init made, so channels without one are not judged. Painting
 * uses only what these three have stored.
 */
#include "Tarvik/Displays/Readouts/AlarmInfoDisplay.h"

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Displays/Readouts/MeasTexts.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"
#include "Tarvik/Widgets/Look/Paint.h"

namespace {

constexpr int speedBadgeWidth = 124;

QString badgeLabel(const ECData& data, int chan)
{
    const TarvoTechnique& technique = data.Technique();
    const bool mix = data.IsMix(chan);
    const QString type = data.texts().TypeString(chan);
    // Only the combined drive mode with more than two channels needs the short labels built below.
    if (technique.Mode() != DriveMode::ReflectionPlusAbsolute || data.NumChans() <= 2)
        return mix ? type : longChanDescription(data, chan);

    const int raw = technique.NumRawChans();
    // Neighbouring channels share a number: 0 and 1 give 1, 2 and 3 give 2.
    if (!mix)
        return type.left(3) + QString::number(chan / 2 + 1);
    // Mixes are numbered after the raw channels: with four raw of six in all, channel 5 ends in 2.
    // A single mix gets no number.
    return Aapp::Translate("Mix").left(3) + (data.NumChans() - raw < 2 ? QString() : QString::number(chan - raw + 1));
}

} // namespace

AlarmInfoDisplay::AlarmInfoDisplay(QWidget* parent) : QWidget(parent)
{
    ECController& controller = ECController::me();
    connect(&controller, &ECController::isAcquiringChanged, this, &AlarmInfoDisplay::Init);
    connect(&controller, &ECController::mainPageUpdateCurrentSpeed, this, &AlarmInfoDisplay::updateCurrentSpeed);
}

void AlarmInfoDisplay::Init()
{
    const ECData& data = ECController::me().Data();
    badges.clear();
    // The many channels of a frequency sweep have no alarms to speak of.
    for (int chan = 0; chan < data.NumChans() && !data.Technique().IsSweptFrequency(); ++chan)
        badges.push_back({badgeLabel(data, chan)});
    speedText.clear();
    // An empty status gives the verdicts that follow from the alarm settings alone, Passing or
    // Off.
    Update({});
    // Update asks for a repaint only when a badge changes, which would miss removed badges and the
    // cleared speed.
    update();
}

bool AlarmInfoDisplay::Update(const std::optional<AlarmStatus>& status)
{
    const ECData& data = ECController::me().Data();
    const AlarmChecker& alarms = data.alarms();
    bool alarming = false;
    for (int chan = 0; chan < std::ssize(badges); ++chan) {
        // The order ranks the verdicts: a channel that both alarms and saturates shows as
        // Alarming. Saturation alone does not make the result true.
        const Verdict verdict = status && status->alarms.contains(chan)                ? Verdict::Alarming
                                : status && status->saturation.contains(chan)          ? Verdict::Saturated
                                : alarms.AlarmState(chan) != ChannelSettings::AlarmOff ? Verdict::Passing
                                                                                       : Verdict::Off;
        alarming |= verdict == Verdict::Alarming;
        // A noise test goes from one frequency to the next without stopping.
        const Badge badge{data.Technique().IsNoiseTest() ? badgeLabel(data, chan) : badges[chan].label, verdict};
        // The new badge is stored in any case, and a repaint is requested only if it differs from
        // the old one.
        if (std::exchange(badges[chan], badge) != badge)
            update();
    }
    return alarming;
}

void AlarmInfoDisplay::updateCurrentSpeed(double cmPerSecond)
{
    ECController& controller = ECController::me();
    // A speed that arrives after acquisition has stopped would bring back the badge that Init
    // cleared.
    if (!controller.IsAcquiring())
        return;
    const TarvoTechnique& technique = controller.Technique();
    const LengthUnit unit = controller.Options().LengthUnit();
    const QString form = unit == LengthUnit::MM ? "0.#" : "0.##";
    // Indexed by the value of LengthUnit, so the order has to follow that enum.
    constexpr std::array speedUnits{TR_KEY("mm/sec"), TR_KEY("cm/sec"), TR_KEY("inch/sec")};

    speeding = technique.EncoderSampling() && cmPerSecond > controller.Data().encoder().MaxSpeed_CmPerSec;
    // Encoder sampling shows the speed itself. Otherwise the text tells how densely samples lie:
    // 1000 per second at 10 cm/s is 100 per cm, or 10 per mm. That division needs a speed above
    // zero, hence the dash for the rest.
    if (technique.EncoderSampling())
        speedText = withUnit(cmPerSecond * unitsPerCm(unit), Aapp::Translate(speedUnits[static_cast<int>(unit)]), form);
    else if (cmPerSecond > 0)
        speedText = withUnit(technique.SampleRate() / cmPerSecond / unitsPerCm(unit), perLengthString(unit), form);
    else
        speedText = "- " + perLengthString(unit);
    update();
}

void AlarmInfoDisplay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRectF room = QRectF(rect()).adjusted(Theme::smallGap, Theme::gap, 0, -Theme::gap);
    // Each call takes its width off the left of the remaining room, so the order of calls is the
    // order on screen. The gap is part of the width.
    const auto paintBadge = [&](double width, const QString& label, const QColor& fill, const QColor& ink) {
        const QRectF area(room.topLeft(), QSizeF(width - Theme::smallGap, room.height()));
        Paint::plate(painter, area, fill);
        Paint::text(painter, area.adjusted(4, 2, -4, -2), label, Theme::softKeyType, ink, Paint::centre);
        room.setLeft(room.left() + width);
    };

    // The speed badge has a fixed width and the channels share the rest: 724 less 124 leaves 150
    // for each of four. The lower bound of 1 avoids dividing by zero without badges.
    const double each =
        (room.width() - (speedText.isEmpty() ? 0 : speedBadgeWidth)) / std::max<double>(1, badges.size());
    for (const auto& [label, verdict] : badges) {
        // Indexed by Verdict, so the colours must keep the order of its enumerators.
        constexpr std::array fills{QColorConstants::Svg::gray, QColorConstants::Svg::mediumseagreen,
                                   QColorConstants::Svg::yellow, QColorConstants::Svg::red};
        paintBadge(each, label, fills[static_cast<int>(verdict)],
                   verdict == Verdict::Off ? QColorConstants::Svg::lightgray : Qt::black);
    }
    if (!speedText.isEmpty())
        paintBadge(speedBadgeWidth, speedText, speeding ? QColorConstants::Svg::orange : Qt::white, Qt::black);
}
