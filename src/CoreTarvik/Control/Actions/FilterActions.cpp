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

QString FilterActions::automaticCutoffText(bool lowPass) const
{
    // The technique panel describes what the next acquisition will do, the others the data on show.
    const bool upcoming = state.ActivePanel() == PanelFunction::Technique;
    const TarvoTechnique& described = upcoming ? technique : data.Technique();
    if (described.Probe() != ProbeType::RotatingScanner || described.Rpm() == 0)
        return {};

    const FilterControl& filters = data.filters();
    const double speed = filters.surfaceSpeed(described.Rpm());
    const int hertz =
        lowPass ? filters.DetermineLowPassFilterCutoff(speed) : filters.DetermineHighPassFilterCutoff(speed);
    const QString atSpeed = described.Rpm() == technique.Rpm()
                                ? QString()
                                : Utilities::format(" @ {0} {1}", described.Rpm(), Aapp::Translate("rpm"));
    return Utilities::format(" ({0} {1}{2})", hertz, Aapp::Translate("Hz"), atSpeed);
}

void FilterActions::setHoleDiameter(double inches)
{
    data.filters().setHoleDiameterInches(inches);
    technique.NotifyForLanguageChange();
    setupChanged();
}
