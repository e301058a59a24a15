/*
 * Compares the five test settings with those last noted whenever the technique reports a change,
 * and drops data and results once they differ.
 */
#include "CoreTarvik/Control/Acquisition/IsoTest.h"

#include "CoreTarvik/Control/ECController.h"

IsoTest::IsoTest(ECController& controller) : ControllerDuty(controller)
{
    connect(&technique, &TarvoTechnique::propertyChanged, this, &IsoTest::followTechnique);
}

IsoTest::Conditions IsoTest::conditions() const
{
    return {technique.IsoTest(), technique.IsoFreq(), technique.IsoDrive(), technique.IsoGain(), technique.IsoInput()};
}

void IsoTest::followTechnique()
{
    if (!state.IsoTestMode())
        return current.reset();
    const std::optional<Conditions> before = std::exchange(current, conditions());
    // The first pass in the mode has nothing to compare with and only notes the settings. The
    // exchange has already stored the new ones, so a nested call ends here.
    if (!before || *before == *current)
        return;

    // The keys and the setter change them at rest, and the next start sends them to the instrument.
    forgetResults();
    data.clearData();
    controller.Refresh();
}

void IsoTest::forgetResults()
{
    technique.setIsoDiam(0);
    technique.setIsoBal(0);
    technique.setIsoAngle(0);
    technique.setIsoPhase(0);
    technique.setIsoOrtho(0);
}
