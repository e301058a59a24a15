/*
 * Gives the controller's duties a common base: references to the objects the controller owns, and
 * shorthands to hear a key action, mark the set-up as changed and make the screen react. The
 * objects are shared, so a change made by one duty is there for the others.
 */
#include "CoreTarvik/Control/ControllerDuty.h"

#include "CoreTarvik/Control/ECController.h"

ControllerDuty::ControllerDuty(ECController& controller)
    : controller(controller), unit(controller.Unit()), files(controller.Files()), instrument(controller.Instrument()),
      state(controller.State()), options(controller.Options()), technique(controller.Technique()),
      probe(controller.ProbeInfo()), data(controller.Data())
{
}

void ControllerDuty::on(void (KeyActions::*action)(), std::function<void()> handler)
{
    connect(&state, action, this, std::move(handler));
}

void ControllerDuty::leaveUnconfigurableChannel(int step)
{
    // Bounded by the number of channels, so it ends even when no channel allows filters.
    for (int tries = data.NumChans(); tries > 0 && !data.FiltersAllowed(headChan()); --tries)
        options.incDecHeadChan(data.facts(), step);
}

void ControllerDuty::setupChanged()
{
    controller.RequestSetupSave();
    controller.Refresh();
}

void ControllerDuty::relayout()
{
    emit controller.mainPageConfigureDisplayChannels();
    emit controller.mainPageUpdateDisplayMode();
}

void ControllerDuty::showFault(const QString& message)
{
    emit state.mainPageShowFault(message);
}
