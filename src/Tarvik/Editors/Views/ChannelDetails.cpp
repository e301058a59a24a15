/*
 * Lays out the head channel's settings as two columns of tiles, the acquisition settings first and
 * the display settings second, and opens an editor over the page when a tile is activated.
 * refresh() rebuilds both columns from the controller and then puts the selection back at the
 * place held in the screen context. Keys and taps both change that place through goTo() and then
 * activate the current row. When an editor closes, edit() hands the technique's parameters to the
 * data set. A channel step closes the open editor first, then either passes to the opener's
 * callback or moves the head channel and refreshes here.
 */
#include "Tarvik/Editors/Views/ChannelDetails.h"

#include "CoreTarvik/Model/SettingTexts.h"
#include "Tarvik/Editors/Catalogue/Editing.h"

#include <QBoxLayout>

namespace {

// The selection is kept in the screen context instead of in the screen, so details built anew read
// back whatever place the context holds. The zeros stand for the top row of the first column.
struct LastPlace {
    int lastCol = 0;
    int lastRow = 0;
};

LastPlace& place()
{
    return ScreenContext::current().memory<LastPlace>();
}

/// On a merge or the layer channel, the settings are those of the channel behind it.
TarvoTechChannel& shownChannel(ECController& controller)
{
    // Channel 0 stands in when the lookup gives null, so callers can work with a reference. The
    // technique must therefore have a channel 0.
    TarvoTechChannel* const channel =
        controller.Technique().GetChan(controller.Data().basechan(controller.State().HeadChan()));
    return channel ? *channel : *controller.Technique().GetChan(0);
}

/// "3 / 5": how many of the display modes that suit the technique are switched on.
template <class Mode>
QString modesOn(const std::vector<Mode>& valid, const std::vector<Mode>& off)
{
    // Counts the valid modes that are missing from the off list, so a switched-off mode that does
    // not suit the technique changes nothing. With five valid modes and an off list of two of them
    // and one foreign mode, the result is "3 / 5".
    const auto on = std::ranges::count_if(valid, [&](Mode mode) { return std::ranges::count(off, mode) == 0; });
    return Utilities::format("{0} / {1}", int(on), int(valid.size()));
}

} // namespace

ChannelDetails::ChannelDetails(std::function<Screen*()> openMeasurementType, std::function<void(int)> stepChannel)
    : controller(ECController::me()), openMeasurementType(std::move(openMeasurementType)), steps(std::move(stepChannel))
{
    auto* const side = new QHBoxLayout;
    // The counter is copied into each handler as it steps, so the first list's taps carry column 0
    // and the second's column 1. goTo() has to come before onSelect(), which activates whatever
    // row the stored place names.
    for (int column = 0; RowList * list : columns) {
        side->addWidget(list, 1);
        list->setTapHandler([this, column = column++](int index, bool) {
            goTo(column, index);
            onSelect();
        });
    }
    body().addLayout(side);
    refresh();
}

void ChannelDetails::refresh()
{
    const TarvoTechChannel& channel = shownChannel(controller);
    setTitle(ChanString(channel.Chan()) + ' ' +
             (channel.IsMix() ? MixFreqString(channel) : FreqString(channel.Freq())) + ' ' +
             ChanTypeString(channel.Type()));
    columns[0]->setRows(acquisitionRows());
    columns[1]->setRows(displayRows());
    // Must follow setRows(), because goTo() clamps the stored row to the new row count. The first
    // column has 13 rows with a rotating scanner and 11 without, so a stored row 12 becomes row 10
    // when the scanner type changes.
    goTo(place().lastCol, place().lastRow);
    // While an editor is open, the soft keys are left as they are; step() closes the editor before
    // it refreshes, so the channel keys come back then.
    if (!SpecificContent()) {
        setSoftKeys({Aapp::Translate("Next Channel"), [this] { step(1); }},
                    {Aapp::Translate("Prev Channel"), [this] { step(-1); }},
                    {Aapp::Translate("Done"), [this] { Cleanup(); }});
    }
}

std::vector<Row> ChannelDetails::acquisitionRows()
{
    const TarvoTechnique& technique = controller.Technique();
    const TarvoTechChannel& channel = shownChannel(controller);
    const DisplayOptions& options = controller.Options();
    const bool rotating = technique.Probe() == ProbeType::RotatingScanner;
    const bool live = !controller.State().ReviewMode();
    const bool filtered = channel.FilterAndAlarmsAllowed();

    // An empty value makes row() ask the editor for its summary, and the last argument says
    // whether the tile can be used. Review mode disables the rows that depend on `live`, and a mix
    // channel also disables frequency and drive. The sample rate and median rows switch to their
    // per-length editors when the encoder does the sampling.
    std::vector<Row> rows{
        row(TR_KEY("Frequency"), Type::Frequency, {}, live && !channel.IsMix()),
        row(TR_KEY("Drive"), Type::Drive, {}, live && !channel.IsMix()),
        row(TR_KEY("Gain"), Type::Gain, {}, live && !technique.IsConductivity()),
        row(TR_KEY("Sample Rate"), technique.EncoderSampling() ? Type::SampleRateCm : Type::SampleRateSeconds, {},
            live),
        row(TR_KEY("Median"), technique.EncoderSampling() ? Type::MedianCm : Type::MedianHz,
            MedianString(channel, options.LengthUnit()), filtered),
        row(TR_KEY("SNR"), Type::Spike, SpikeString(channel, options.MeasMode()), filtered),
        row(TR_KEY("Lowpass"), Type::Lowpass, {}, filtered),
        row(rotating ? TR_KEY("Highpass") : TR_KEY("Highpass-1"), Type::Highpass1, {}, filtered),
        row(rotating ? TR_KEY("Figure-6") : TR_KEY("Highpass-2"), Type::Highpass2, {}, filtered),
        row(TR_KEY("Depth Curve"), Type::Curves, {}, filtered),
    };
    if (rotating)
        rows.insert(rows.end(), {row(TR_KEY("Motor Speed"), Type::Rpm, {}, live),
                                 row(TR_KEY("Hole Diameter"), Type::HoleDiameter)});
    // This tile opens the screen made by the callback and passes no type, so on closing only the
    // general update of the data set runs, without a technique test or new colour maps.
    rows.push_back({.kind = Row::Kind::Tile,
                    .label = Aapp::Translate("Measurement Type"),
                    .value = MeasTypeString(options.MeasType()),
                    .action = [this] { edit(openMeasurementType(), {}); }});
    return rows;
}

std::vector<Row> ChannelDetails::displayRows()
{
    const TarvoTechChannel& channel = shownChannel(controller);
    const int chan = channel.Chan();
    const ChannelTexts texts = controller.Data().texts();
    const int shape = controller.Data().alarms().AlarmType(chan);
    // A sector alarm turns the four limit rows into two magnitudes and two phases. A box uses X1,
    // X2, Y1 and Y2; with another shape the X rows read "n/a" and just the Y rows can apply.
    const bool polar = shape == ChannelSettings::AlarmSector;
    // A limit that does not apply, or whose alarm is off or not allowed on the channel, shows
    // "n/a" and is disabled. One that applies without a given value falls through to the editor's
    // summary in row().
    const auto limit = [&](const char* label, Type type, bool applies, std::optional<QString> value = {}) {
        const bool on =
            applies && channel.FilterAndAlarmsAllowed() && channel.AlarmState() != ChannelSettings::AlarmOff;
        return row(label, type, on ? value : Aapp::Translate("n/a"), on);
    };
    const auto angle = [&](AlarmElement element) {
        return controller.Options().SoftwareAngleToDisplayAngle(controller.GetAlarmElement(chan, element), true);
    };
    const TarvoTechnique& technique = controller.Technique();

    std::vector<Row> rows{
        row(TR_KEY("Rotation"), Type::Rotation, texts.Rotation(chan)),
        row(TR_KEY("H-Scale"), Type::HGain, texts.ScaleX(chan)),
        row(TR_KEY("V-Scale"), Type::VGain, texts.ScaleY(chan)),
        row(TR_KEY("H-Display Offset"), Type::HOffset),
        row(TR_KEY("V-Display Offset"), Type::VOffset),
        row(TR_KEY("Alarm"), Type::Alarms, {}, channel.FilterAndAlarmsAllowed()),
        polar ? limit(TR_KEY("Alarm Inner Mag"), Type::AlarmM1, true)
              : limit(TR_KEY("Alarm X1"), Type::AlarmX1, shape == ChannelSettings::AlarmBox),
        polar ? limit(TR_KEY("Alarm Outer Mag"), Type::AlarmM2, true)
              : limit(TR_KEY("Alarm X2"), Type::AlarmX2, shape == ChannelSettings::AlarmBox),
        polar ? limit(TR_KEY("Alarm Phase Start"), Type::AlarmT1, true, angle(AlarmElement::T1))
              : limit(TR_KEY("Alarm Y1"), Type::AlarmY1, true),
        polar ? limit(TR_KEY("Alarm Phase Stop"), Type::AlarmT2, true, angle(AlarmElement::T2))
              : limit(TR_KEY("Alarm Y2"), Type::AlarmY2, true),
        row(TR_KEY("Acquisition Displays"), Type::AcqDispModes,
            modesOn(DisplayModes::GetValidAcqDispModes(technique), technique.DisabledDispModes())),
        row(TR_KEY("Review Displays"), Type::ReviewDispModes,
            modesOn(DisplayModes::GetValidReviewDispModes(technique), technique.DisabledReviewDispModes())),
    };
    if (controller.State().mapsSurface())
        rows.push_back(row(TR_KEY("C-scan Shading"), Type::CscanConfig, GrayScaleString(technique.CscanGrayScale())));
    return rows;
}

Row ChannelDetails::row(const char* label, Type type, std::optional<QString> value, bool enabled)
{
    // The action captures the type but not the channel, and looks the channel up again when the
    // tile is activated, so it does not hold on to a channel of an earlier refresh.
    return {.kind = Row::Kind::Tile,
            .label = Aapp::Translate(label),
            .value = value ? *value : Editing(type, &shownChannel(controller)).form().summary(),
            .enabled = enabled,
            .action = [this, type] { edit(new TechSettingsControl(type, &shownChannel(controller)), type); }};
}

void ChannelDetails::edit(Screen* editor, std::optional<Type> type)
{
    // However the editor goes, with its Done, a channel step or the details closed from above, what it applied
    // reaches the data set.
    openChild(editor, Cover::Whole, {}, [this, type] {
        // For these four settings the technique is tested before its parameters are passed on, so
        // the data set takes them as they stand after the test.
        if (isOneOf(type, Type::SampleRateSeconds, Type::SampleRateCm, Type::Frequency, Type::HoleDiameter))
            controller.TestTechnique(false);
        controller.Data().updateLiveTechParams(controller.Technique());
        if (type == Type::CscanConfig)
            controller.InitColorMaps();
    });
}

void ChannelDetails::stepChannel(ECController& controller, int step)
{
    // The count limits the search to one step per channel. If no channel's details can be shown,
    // the loop ends after NumChans() steps instead of running forever; with no channels it does
    // nothing.
    for (int tries = controller.Data().NumChans(); tries > 0; --tries) {
        // Just the sign of `step` matters: each turn moves by one channel.
        step > 0 ? controller.IncrementChannel(true) : controller.DecrementChannel(true);
        if (controller.State().DetailsChannel())
            break;
    }
}

void ChannelDetails::step(int direction)
{
    // Closing comes first, so that the editor's closing handler runs while the head channel is
    // still the one that was edited.
    closeChild();
    // The opener's callback may close this screen, so nothing here may be touched after it; hence
    // the immediate return.
    if (steps)
        return steps(direction);
    stepChannel(controller, direction);
    // Stepping refreshes the key table, which takes back the keys and the help line.
    controller.State().setHelpText(AppState::standaloneSetterText(true));
    refresh();
}

void ChannelDetails::innermostChanged()
{
    QWidget* const open = innermost();
    // The Done key counts as taken when another screen is innermost and the third key's text
    // differs from the translated "Done". The comparison is made on displayed text, so both sides
    // must come from the same translation.
    const bool doneTaken = open != this && controller.State().Keys().text(ButtonType::Btn3) != Aapp::Translate("Done");
    help.update(controller.State(), open,
                doneTaken ? std::optional(AppState::standaloneSetterText(false)) : std::nullopt);
}

void ChannelDetails::goTo(int column, int row)
{
    // The clamp needs at least one row, which both columns have as they are built. The clamped row
    // is what gets stored, and the other column loses its mark, so one row at most is marked on
    // the page.
    place() = {column, std::clamp(row, 0, columns[column]->count() - 1)};
    columns[column]->setCurrent(place().lastRow);
    columns[1 - column]->setCurrent(RowList::none);
}

void ChannelDetails::move(int sideways, int rows)
{
    // Neither direction wraps round. Going sideways keeps the row number, and goTo() shortens it
    // to the last row if the other column has fewer rows.
    goTo(std::clamp(place().lastCol + sideways, 0, 1), place().lastRow + rows);
}

void ChannelDetails::onSelect()
{
    columns[place().lastCol]->activateCurrent();
}
