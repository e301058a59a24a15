/*
 * Shows the head channel's main values as a row of plates and reports taps on them. Changes in the
 * controller, the state and the display options all lead to updateChannelBar(), which builds the
 * plates afresh and repaints only when something differs. Painting and hit testing both go through
 * area(), so a plate is tapped exactly where it is drawn. A plate's index is its `Item` value, so
 * the order in which the plates are built has to match that enum.
 */
#include "Tarvik/Displays/ChannelBar.h"

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Displays/Readouts/MeasTexts.h"
#include "Tarvik/Displays/Views/LiveView.h"
#include "Tarvik/Widgets/Look/Paint.h"

#include <QMouseEvent>

namespace {

/// A plate is too narrow for some languages' words; those languages have a short form for it.
QString plateCaption(const char* key, const char* shortKey)
{
    const QString shortForm = Aapp::Translate(shortKey);
    // A result equal to the key counts as no short form, so such a language gets the full word.
    return shortForm != shortKey ? shortForm : Aapp::Translate(key);
}

QString channelText(const AppState& state, int chan)
{
    const ECData& data = state.Data();
    const ChannelTexts texts = data.texts();
    if (data.IsLayerChan(chan))
        return texts.TypeString(chan);
    const TarvoTechnique& technique = state.Technique();
    const bool bobbinDifferential =
        technique.Probe() == ProbeType::Bobbin && technique.Mode() == DriveMode::Differential;
    // Only a plain channel gets the short description. Merged channels, arrays and differential
    // bobbin probes go on to the frequency, with the channel's type where the display does not
    // name it.
    if (!data.IsMergeChan(chan) && !data.isArray() && !bobbinDifferential)
        return shortChanDescription(data, chan);
    // The merge display names its channels itself.
    const bool named = state.reviewDisplayMode() == ReviewDisplayMode::ARRAY_MERGE_DISPLAY;
    return texts.Frequency(chan) + (named ? QString() : " " + texts.TypeString(chan));
}

} // namespace

ChannelBar::ChannelBar(QWidget* parent) : QWidget(parent)
{
    ECController& controller = ECController::me();
    connect(&controller, &ECController::mainPageRedraw, this, &ChannelBar::updateChannelBar);
    connect(&controller.State(), &AppState::changed, this, &ChannelBar::updateChannelBar);
    connect(&controller.Options(), &DisplayOptions::changed, this, &ChannelBar::updateChannelBar);
}

void ChannelBar::updateChannelBar()
{
    const AppState& state = ECController::me().State();
    const TarvoTechnique& technique = state.Technique();
    // While the bar is hidden its plates keep their last values, and the signals cost next to
    // nothing.
    if (!isVisible())
        return;

    const int chan = state.HeadChan();
    const ChannelTexts texts = state.Data().texts();
    const bool idle = !state.IsAcquiring();
    const bool mix = state.Data().IsMix(chan);
    // The number in each plate is its share of the width. A mix shows no gain or drive, and its
    // channel plate takes over their 1.5 + 1.5, going from 3.25 to 6.25. The sum is 11.75 either
    // way, so the other plates keep their width. The last value marks a plate as being adjusted,
    // which is held back during acquisition.
    decltype(plates) current{{
        {Aapp::Translate("Channel"), channelText(state, chan), mix ? 6.25 : 3.25},
        {Aapp::Translate("ROT"), texts.calcDisplayRotation(chan), 1.5, idle && state.AdjustingRotation()},
        {"H", texts.ScaleX(chan), 2, idle && state.AdjustingScale()},
        {"V", texts.ScaleY(chan), 2, idle && state.AdjustingScale()},
        {plateCaption(TR_KEY("Gain"), TR_KEY("Gain (short)")),
         QString::number(technique.Gain()) + Aapp::Translate("dB"), mix ? 0 : 1.5},
        {plateCaption(TR_KEY("Drive"), TR_KEY("Drive (short)")), texts.Drive(chan), mix ? 0 : 1.5},
    }};
    // These tests have no one channel to speak of.
    if (technique.IsSweptFrequency() || technique.IsIsoTest())
        current = {};
    const QColor color = toColor(traceColorOf(state.Options().DataPalette, state.Data().FreqNum(chan)));
    // Signals can come without any change to what is shown, so equal plates in an equal colour are
    // not painted again. The colour is compared on its own, as it is not part of a plate.
    if (current == plates && color == channelColor)
        return;
    plates = current;
    channelColor = color;
    update();
}

QRect ChannelBar::area(Item item) const
{
    const int index = static_cast<int>(item);
    double before = 0, total = 0;
    for (int other = 0; other < std::ssize(plates); ++other) {
        before += other < index ? plates[other].share : 0;
        total += plates[other].share;
    }
    // A plate without a share gets an empty area, which is neither drawn nor hit. Returning here
    // also avoids the division below when all shares are 0 and so is `total`.
    if (plates[index].share == 0)
        return {};
    // Edges are rounded, not widths, so rounding errors do not add up along the row. With 1175 to
    // share out and a total of 11.75, the second plate has 3.25 before it and a share of 1.5: its
    // edges are 325 and 475. It is drawn from 325 plus the gap to 474, and the next starts at 475
    // plus the gap.
    const auto edge = [&](double shares) { return qRound(shares / total * (width() - Theme::smallGap)); };
    return {QPoint(edge(before) + Theme::smallGap, 2), QPoint(edge(before + plates[index].share) - 1, height() - 3)};
}

std::optional<ChannelBar::Item> ChannelBar::itemAt(QPoint point) const
{
    for (int index = 0; index < std::ssize(plates); ++index) {
        if (area(Item(index)).contains(point))
            return Item(index);
    }
    // A point in a gap between plates belongs to none of them.
    return {};
}

void ChannelBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Theme::Colors& colors = Theme::colors();
    for (int index = 0; index < std::ssize(plates); ++index) {
        const Plate& plate = plates[index];
        const QRect place = area(Item(index));
        if (place.isEmpty())
            continue;
        Paint::rowPlate(painter, place, plate.adjusting || pressed == Item(index));
        Paint::readout(painter, place.adjusted(3, 4, -3, -26), plate.caption, Theme::plotType,
                       colors.SecondaryFontColor, Paint::centre);
        // Only the channel's own text takes the colour of its trace.
        Paint::readout(painter, place.adjusted(3, 20, -3, -4), plate.text, Theme::softKeyType,
                       Item(index) == Item::Channel ? channelColor : colors.SettingsFontColor, Paint::centre);
    }
}

void ChannelBar::mousePressEvent(QMouseEvent* event)
{
    pressed = itemAt(event->pos());
    update();
}

void ChannelBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before the signal goes out, so the plate no longer counts as pressed while the tap
    // is handled.
    const std::optional<Item> item = std::exchange(pressed, std::nullopt);
    update();
    // Sliding off the plate before letting go cancels the tap. The first test is needed because
    // two empty optionals compare equal, as when both points lie in a gap.
    if (item && item == itemAt(event->pos()))
        emit tapped(*item);
}
