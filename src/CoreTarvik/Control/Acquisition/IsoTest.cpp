#include "CoreTarvik/Control/Acquisition/IsoTest.h"

#include "Base/Log.h"
#include "CoreTarvik/Control/ECController.h"

namespace {

constexpr Base::Logger Log{"ECController"};

} // namespace

IsoTest::IsoTest(ECController& controller, InstrumentSetup& setup) : ControllerDuty(controller), setup(setup)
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
    if (!before || *before == *current)
        return;

    forgetResults();
    if (state.IsAcquiring() && !retune()) {
        showFault(InstrumentSetup::refusalMessage());
        controller.HaltAcquisition();
    }
    if (!state.IsAcquiring())
        data.clearData();
    controller.Refresh();
}

void IsoTest::forgetResults()
{
    for (const auto result : {&TarvoTechnique::setIsoDiam, &TarvoTechnique::setIsoBal, &TarvoTechnique::setIsoAngle,
                              &TarvoTechnique::setIsoPhase, &TarvoTechnique::setIsoOrtho})
        (technique.*result)(0);
}

bool IsoTest::retune()
{
    Log.info("Retuning for the ISO test");
    instrument.stopAcquire();
    if (!setup.send(true))
        return false;
    setup.prepareDataSet();
    return instrument.startAcquire();
}
