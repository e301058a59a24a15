#include "CoreTarvik/Control/Acquisition/NoiseTest.h"

#include "Base/Log.h"
#include "CoreTarvik/Control/ECController.h"
#include "Utilities/Text/EnumNames.h"

namespace {

constexpr Base::Logger Log{"ECController"};

constexpr int nullAttempts = 3;
constexpr int arrayInputs = 3;

} // namespace

void NoiseTest::rewind()
{
    // A test stopped part of the way would otherwise go on where it stopped, and save only the rest of the band.
    if (technique.IsNoiseTest())
        technique.initNoiseTestMode();
}

void NoiseTest::begin()
{
    noise_measurements = headerLine() + '\n';
    Log.info("Performing initial instrument null for noise test");
    nullAndListen();
}

void NoiseTest::step()
{
    if (data.AvailableSlices() <= noise_wait_slices) {
        if (std::exchange(center_noise, false))
            data.geometry().centerData(0, false);
        return;
    }

    instrument.stopAcquire();
    noise_measurements += resultLine() + '\n';
    const bool finished = !(technique.NoiseTestPairsFrequencies() ? technique.incrementNoiseFrequencySpecial()
                                                                  : technique.incrementNoiseFrequency());
    if (finished) {
        saveResults();
    } else if (retune()) {
        Log.info("Performing instrument null for noise test");
        return nullAndListen();
    } else {
        // Part of a band is not a noise test of it: nothing is saved, and the operator is told so.
        showFault(InstrumentSetup::refusalMessage() + "\n\n" +
                  Aapp::Translate("The noise test did not finish.\nNoise results have not been saved."));
    }
    controller.HaltAcquisition();
}

QString NoiseTest::headerLine() const
{
    using Utilities::enumName;
    QString line =
        Utilities::format("{0} {1} {2} {3} {4} Drive={5:0.00} Gain={6}", technique.Name(), enumName(technique.Probe()),
                          enumName(technique.Mode()), options.ContinuousMode() ? "Continuous" : "Multiplexed",
                          enumName(options.MeasType()), technique.GetChan(0)->Drive(), technique.Gain());
    if (technique.Probe() == ProbeType::SurfaceArray)
        line += ' ' + probe.FlexId();
    return line;
}

QString NoiseTest::resultLine()
{
    QString line = QString::number(technique.NoiseCurrentFrequency());
    if (technique.NoiseTestPairsFrequencies()) {
        // Each figure comes from a channel on the frequency named before it.
        line += millivolts(firstChannelOn(0), 0);
        line += ' ' + QString::number(technique.NoiseCurrentFrequency2());
        return line + millivolts(firstChannelOn(1), 0);
    }

    // One coil stands for each input of the instrument.
    const int inputs = technique.Probe() == ProbeType::SurfaceArray ? arrayInputs : 1;
    for (int input = 0; input < inputs; ++input) {
        const int chan = instrument.firstEnergizedCoilOffset(0, input) ? 0 : 1;
        if (const std::optional<int> coil = instrument.firstEnergizedCoilOffset(chan, input))
            line += millivolts(chan, *coil);
    }
    return line;
}

int NoiseTest::firstChannelOn(int frequency) const
{
    const ChannelLayout layout = technique.layout();
    for (int chan = 0; chan < technique.NumRawChans(); ++chan)
        if (layout.frequencyOf(chan, technique.NumRawChans()) == frequency)
            return chan;
    return 0;
}

/// The noise of the last quarter second, with a blank before it.
QString NoiseTest::millivolts(int chan, int coil)
{
    const Measurement* noise = data.measurer().gatherNoiseResults(data.Technique().SampleRate() / 4, chan, coil);
    if (!noise)
        return {};
    return Utilities::format(" {0:0.00}", 1000 * noise->VppVolts.value_or(noise->VMaxVolts.value_or(0)));
}

bool NoiseTest::retune()
{
    // A low frequency may have forced the rate down.
    if (const int rate = state.DesiredNoiseTestSampleRate(); rate > 0)
        technique.setSampleRate(rate);
    if (setup.send(true)) {
        setup.prepareDataSet();
        return instrument.startAcquire();
    }
    return false;
}

void NoiseTest::nullAndListen()
{
    bool nulled = false;
    for (int attempt = 0; attempt < nullAttempts && !nulled; ++attempt)
        nulled = instrument.performBalance();
    if (!nulled)
        showFault(Aapp::Translate("Received fault:") + '\n' + Aapp::Translate("Failed Instrument Null."));

    data.clearData(true);
    noise_wait_slices = data.Technique().SampleRate();
    center_noise = true;
}

void NoiseTest::saveResults()
{
    const Utilities::OptionalPath drive = files.GetUSBRoot();
    if (!drive)
        return showFault(
            Aapp::Translate("Sorry, something happened to your usb drive.\nNoise results have not been saved."));

    const Utilities::OptionalPath folder = files.GetFolder(drive, "NoiseTests");
    const QString stem = Utilities::format("{0} {1:yyyy-MM-dd HH_mm}", technique.Name(), unit.calendar().localTime());
    // A second test within the minute, or a clock set back onto it, must not take the place of the first one's results.
    const std::optional<QString> suffix = files.FreeSuffix(folder, stem, ".txt");
    const QString name = stem + suffix.value_or(QString()) + ".txt";
    const bool saved = suffix && files.CreateTextFile(folder, name, noise_measurements);
    showFault(Aapp::Translate(saved
                                  ? TR_KEY("Noise results saved to:\n\nUSB:/NoiseTests/")
                                  : TR_KEY("Sorry, there was a problem saving noise results to:\n\nUSB:/NoiseTests/")) +
              name);
}
