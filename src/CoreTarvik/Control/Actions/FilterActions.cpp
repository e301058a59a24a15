/*
 * Handles the mix keys of the head channel, assigns filters to channels and works out the
 * automatic cut-offs of a rotating scanner. Filters go to the data set first, and the channels it
 * reports as changed are then brought into line in the technique. Cut-offs are computed on request
 * from the speed and the hole diameter.
 */
#include "CoreTarvik/Control/Actions/FilterActions.h"

#include "CoreTarvik/Control/ECController.h"

FilterActions::FilterActions(ECController& controller) : ControllerDuty(controller)
{
    on(&AppState::adjustMixAction, [this] { adjustMix(); });
    on(&AppState::doneMixAction, [this] { state.setFilterState(FilterFunction::Idle); });
    on(&AppState::suppressMixAction, [this] {
        // Its coefficients are fitted to the signal and kept.
        if (state.refusedOnStandIn(AppState::StandInUse::Calibrate))
            return;
        data.filters().suppressSignal(headChan());
        setupChanged();
    });
    on(&AppState::clearMixAction, [this] {
        data.filters().ClearMix(headChan());
        setupChanged();
    });
}

void FilterActions::adjustMix()
{
    emit controller.mainPageCloseStandaloneSetter();
    options.MoveHeadToMixIfAvailable(data.facts());
    emit controller.mainPageConfigureDisplayChannels();
    controller.Refresh();
    state.setFilterState(FilterFunction::ConfiguringMix);
}

void FilterActions::assign(int chan, const FilterSettings& filters)
{
    // While a technique is being edited it can have channels that the data set has not got yet.
    ChannelIndices changed;
    // A channel unknown to the data set is changed in the technique alone, and in review not at
    // all: the list then stays empty.
    if (chan < data.NumChans())
        changed = data.filters().setFilterStuff(chan, filters);
    else if (!state.ReviewMode())
        changed = {chan};

    for (const int index : changed) {
        if (TarvoTechChannel* channel = technique.GetChan(index))
            channel->assignFilterParams(filters);
    }
    setupChanged();
}

const TarvoTechnique& FilterActions::described() const
{
    // The technique panel describes what the next acquisition will do, the others the data on show.
    return state.ActivePanel() == PanelFunction::Technique ? technique : data.Technique();
}

std::optional<int> FilterActions::automaticCutoff(bool lowPass) const
{
    const TarvoTechnique& scanner = described();
    // At zero rpm there is no surface speed from which a cut-off could follow.
    if (scanner.Probe() != ProbeType::RotatingScanner || scanner.Rpm() == 0)
        return std::nullopt;
    const FilterControl& filters = data.filters();
    const double speed = filters.surfaceSpeed(scanner.Rpm());
    return lowPass ? filters.DetermineLowPassFilterCutoff(speed) : filters.DetermineHighPassFilterCutoff(speed);
}

QString FilterActions::automaticCutoffText(bool lowPass) const
{
    const std::optional<int> hertz = automaticCutoff(lowPass);
    if (!hertz)
        return {};
    const int rpm = described().Rpm();
    // The speed is named only where it differs from the live technique's: data taken at 1500 rpm,
    // shown while the technique is set to 3000, gets " @ 1500 rpm".
    const QString atSpeed =
        rpm == technique.Rpm() ? QString() : Utilities::format(" @ {0} {1}", rpm, Aapp::Translate("rpm"));
    return Utilities::format(" ({0} {1}{2})", *hertz, Aapp::Translate("Hz"), atSpeed);
}

void FilterActions::setHoleDiameter(double inches)
{
    data.filters().setHoleDiameterInches(inches);
    // Called although no language has changed: the diameter is kept with the data's filters, yet
    // the cut-offs described for the technique depend on it.
    technique.NotifyForLanguageChange();
    setupChanged();
}
