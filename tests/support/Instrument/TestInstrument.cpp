/*
 * Runs an instrument on a test unit and works it as an operator would. Time passes in `runFor`,
 * which advances the unit's clock and refreshes the controller after each step. Presses by label
 * come down to presses by key, and those to `hold`, which calls `runFor` between press and
 * release.
 */
#include "support/Instrument/TestInstrument.h"

RunningInstrument::RunningInstrument(TestUnit& unit)
    : files(unit.unit), instrument(unit.unit), controller(unit.unit, files, instrument), host(unit)
{
    // Connected before `FinishInit`, so that anything signalled during start-up already reaches
    // the simulated instrument and `faults`.
    QObject::connect(&controller, &ECController::simulatedArrayChanged, &instrument, &SimulatedInstrument::attachArray);
    QObject::connect(&controller, &ECController::simulatedCouponChanged, &instrument,
                     &SimulatedInstrument::selectCoupon);
    QObject::connect(&controller, &ECController::simulatedLiftoffChanged, &instrument,
                     &SimulatedInstrument::setLiftoffLevel);
    QObject::connect(&state, &AppState::mainPageShowFault, [this](const QString& message) { faults << message; });

    controller.FinishInit();
    controller.GetInitialProbeInfo();
}

void RunningInstrument::runFor(std::chrono::milliseconds time)
{
    // The last step is cut to what is left: 50 ms runs frames of 20, 20 and 10 ms, and 0 ms runs
    // none.
    for (auto left = time; left > 0ms; left -= frameTime) {
        host.clock.advance(std::min<std::chrono::milliseconds>(left, frameTime));
        controller.processRefresh();
    }
}

void RunningInstrument::record(std::chrono::milliseconds time)
{
    controller.StartAcquisition();
    if (!controller.IsAcquiring())
        throw std::runtime_error("acquisition did not start: " + faults.join("; ").toStdString());
    runFor(time);
    controller.HaltAcquisition();
}

void RunningInstrument::press(ButtonType key, int times)
{
    // A hold of 0 ms runs no frame, so repeated presses all fall at one instant of the test clock.
    for (int count = 0; count < times; ++count)
        hold(key, 0ms);
}

void RunningInstrument::hold(ButtonType key, std::chrono::milliseconds time)
{
    state.ButtonPress(key);
    runFor(time);
    state.ButtonRelease(key);
}

void RunningInstrument::press(const QString& label)
{
    const qsizetype index = softKeyTexts().indexOf(label);
    if (index < 0)
        throw std::runtime_error(
            QString("no key \"%1\" among: %2").arg(label, softKeyTexts().join(" | ")).toStdString());
    press(softKeyTypes.at(index));
}

QStringList RunningInstrument::softKeyTexts() const
{
    // Each key adds one entry, even an empty one, so an index into the texts is also an index into
    // `softKeyTypes`.
    QStringList texts;
    for (const ButtonType key : softKeyTypes)
        texts << state.Keys().text(key);
    return texts;
}

void RunningInstrument::selectTechnique(const QString& application, const QString& name)
{
    const auto stored =
        FileHandler::LoadTechnique(files.GetApplicationFolder(application, false), application, name, false);
    if (!stored)
        throw std::runtime_error("no technique " + name.toStdString());
    controller.SelectTechnique(*stored);
}

std::filesystem::path RunningInstrument::saveDataFile(const QString& name)
{
    emit state.saveFileAction();
    controller.FileNameEntryDone(name);
    return files.GetRecordFolder(controller.System(), false).value() / Utilities::toPath(technique.Application()) /
           Utilities::toPath(technique.Name()) / Utilities::toPath(name + ".tvk");
}

UnitWithPencilTechnique::UnitWithPencilTechnique()
{
    // `TestInstrument` has this struct as its first base, so the technique is stored before the
    // controller starts.
    FileHandler files(unit);
    TarvoTechnique plain;
    files.SaveTechnique(plain);
    files.CacheTechnique(plain);
}
