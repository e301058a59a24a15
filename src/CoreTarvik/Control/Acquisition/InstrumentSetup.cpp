/*
 * Passes the technique, encoders and channels to the instrument and brings back what the
 * instrument makes of them. In send the drives are limited first, then the configuration is built,
 * the balance restored and the whole sent, and the rate that comes back may change the technique.
 * prepareDataSet then asks the instrument for saturation masks, sample rate and coil places, so it
 * belongs after a successful send. Starting a scan uses both steps; test uses send alone, while
 * nothing is being acquired.
 */
#include "CoreTarvik/Control/Acquisition/InstrumentSetup.h"

#include "Base/Log.h"
#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Data/Files/BalanceInfo.h"
#include "CoreTarvik/Model/SettingTexts.h"

#include <initializer_list>
#include <utility>

namespace {

constexpr Base::Logger Log{"ECController"};

/// The wizards need data while the probe stands still, so they sample by time.
constexpr int wizardSampleRate = 200;

// Any assembly without a case of its own, a newly added one included, counts as Flexible.
Hardware::ArrayType multiplexerOf(ArrayAssembly assembly)
{
    switch (assembly) {
    case ArrayAssembly::Orvil: return Hardware::ArrayType::Rigid;
    case ArrayAssembly::Orvil64: return Hardware::ArrayType::Flexible64;
    default: return Hardware::ArrayType::Flexible;
    }
}

/// The instrument lies below the model and repeats three of its enumerations, which are handed down by value.
template <typename Model, typename Hardware>
constexpr bool sameValues(std::initializer_list<std::pair<Model, Hardware>> pairs)
{
    // Compares the pairs it is given and no others, so a new enumerator is covered once it is
    // added to a list below.
    return std::ranges::all_of(pairs, [](auto pair) { return int(pair.first) == int(pair.second); });
}

// basicConfig hands the probe type and the drive mode down with a static_cast, and send passes the
// channel type as an int. Values that had drifted apart would still compile there and select
// something else; these assertions stop the build instead.
static_assert(sameValues<ProbeType, Hardware::ProbeType>({
    {ProbeType::Pencil, Hardware::ProbeType::Pencil},
    {ProbeType::SurfaceArray, Hardware::ProbeType::SurfaceArray},
    {ProbeType::RotatingScanner, Hardware::ProbeType::RotatingScanner},
    {ProbeType::Bobbin, Hardware::ProbeType::Bobbin},
    {ProbeType::Conductivity, Hardware::ProbeType::Conductivity},
}));
static_assert(sameValues<DriveMode, Hardware::DriveMode>({
    {DriveMode::Differential, Hardware::DriveMode::Differential},
    {DriveMode::Absolute, Hardware::DriveMode::Absolute},
    {DriveMode::Reflection, Hardware::DriveMode::Reflection},
    {DriveMode::TightReflection, Hardware::DriveMode::TightReflection},
    {DriveMode::ReflectionPlus, Hardware::DriveMode::ReflectionPlus},
    {DriveMode::DifferentialDriverPickup, Hardware::DriveMode::DifferentialDriverPickup},
    {DriveMode::ReflectionPlusAbsolute, Hardware::DriveMode::ReflectionPlusAbsolute},
}));
// The model's last two, the multi-drive merge and the layers, are made by the data set and never reach the instrument.
static_assert(sameValues<ChanType, Hardware::ChanType>({
    {ChanType::Abs, Hardware::ChanType::Abs},
    {ChanType::Diff, Hardware::ChanType::Diff},
    {ChanType::ArrayAxial, Hardware::ChanType::ArrayAxial},
    {ChanType::ArrayTransversal, Hardware::ChanType::ArrayTransversal},
    {ChanType::ArrayMerge, Hardware::ChanType::ArrayMerge},
    {ChanType::KellAxial, Hardware::ChanType::KellAxial},
    {ChanType::KellTrans, Hardware::ChanType::KellTrans},
    {ChanType::KellMerge, Hardware::ChanType::KellMerge},
    {ChanType::BobbinAbs, Hardware::ChanType::BobbinAbs},
    {ChanType::BobbinDiff, Hardware::ChanType::BobbinDiff},
    {ChanType::MultiDriveReflection, Hardware::ChanType::MultiDriveReflection},
    {ChanType::MultiDriveAbsolute, Hardware::ChanType::MultiDriveAbsolute},
}));

EncoderConfig configOf(const WheelEncoderInfo* wheel)
{
    // Null stands for an axis without an encoder and gives a default configuration.
    if (!wheel)
        return {};
    return {true, wheel->CountsPerCm(), wheel->Preset(), wheel->PresetActive()};
}

} // namespace

void InstrumentSetup::limitDrives(TarvoTechnique& target, const DisplayOptions& options)
{
    // ReflectionPlusAbsolute is limited even with the continuous mode option off. The target is a
    // parameter, so a technique other than the live one can be limited too.
    if (options.ContinuousMode() || target.Mode() == DriveMode::ReflectionPlusAbsolute)
        target.limitContinuousModeDrives();
}

QString InstrumentSetup::refusalMessage()
{
    return Aapp::Translate("The instrument cannot run this technique.\nCheck its settings and try again.");
}

void InstrumentSetup::test(bool quiet)
{
    // A running scan or wizard keeps the configuration it was started with. On a refusal the rates
    // below stay as they were.
    if (state.IsAcquiring() || state.LiveWizarding() || !send(quiet))
        return;
    // Follows send, because acceptRate compares the instrument's rate with the one the technique
    // held until now. Set earlier, the two would tend to agree and a reset would go unreported.
    technique.setInternalSampleRate(instrument.getSamplesPerSec());
    if (quiet)
        data.filters().updateInternalSampleRate(technique.InternalSampleRate());
}

bool InstrumentSetup::send(bool quiet)
{
    // Lowers the drives in the live technique itself, and before the channel loop below reads them
    // for the instrument.
    limitDrives(technique, options);
    limitTotalDrive();
    probe.ValidateEncoderAssembly(technique);

    instrument.setBasicConfigStuff(basicConfig());
    instrument.setEncoderStuff(configOf(probe.EncoderAssembly().AxialEncoder()),
                               configOf(probe.EncoderAssembly().TransEncoder()));
    for (int chan = 0; chan < technique.NumRawChans(); ++chan) {
        const TarvoTechChannel& channel = *technique.GetChan(chan);
        instrument.setBasicChannelConfigStuff(chan,
                                              {channel.Freq(), channel.Drive(), static_cast<int>(channel.Type())});
    }
    instrument.activateContinuousMode(options.ContinuousMode());

    Log.info("Building config");
    // On a refusal nothing is sent and the balance is not loaded, though the limited drives remain
    // in the technique.
    if (!instrument.buildConfig())
        return false;
    restoreBalance();
    Log.info("Sending config to instrument");
    acceptRate(instrument.sendConfig(), quiet);
    return true;
}

// basicConfig and acceptRate both ask this, so the rate sent and the judgement of the rate that
// comes back rest on the same condition.
bool InstrumentSetup::samplesByTimeForWizard() const
{
    return state.LiveWizarding() && technique.EncoderSampling();
}

BasicConfig InstrumentSetup::basicConfig() const
{
    // With a wizard running, a technique that samples by encoder goes out with a sampleRate of 200
    // and encoderSampling false. One that samples by time keeps its own rate there.
    return {
        .probeType = static_cast<Hardware::ProbeType>(technique.Probe()),
        .samplesPerCm = technique.SamplesPerCm(),
        .driveMode = static_cast<Hardware::DriveMode>(technique.Mode()),
        .motor = static_cast<int>(technique.Motor()),
        .arrayType = multiplexerOf(technique.ArrayAssembly()),
        .rpm = technique.Rpm(),
        .numFreqs = technique.NumFreqs(),
        .numChans = technique.NumRawChans(),
        .gain = technique.Gain(),
        .sampleRate = samplesByTimeForWizard() ? wizardSampleRate : technique.SampleRate(),
        .encoderSampling = technique.EncoderSampling() && !samplesByTimeForWizard(),
        .isoOverride = technique.IsoOverrideNeeded(),
        .isoInput = technique.IsoInput(),
    };
}

/// An array is driven with the sum of its frequencies, which must fit the output's range.
void InstrumentSetup::limitTotalDrive()
{
    // A single frequency has no sum to limit. The early return also makes the division below one
    // by 2 or more.
    if (technique.NumFreqs() < 2 || technique.Probe() != ProbeType::SurfaceArray ||
        technique.Mode() == DriveMode::ReflectionPlus)
        return;
    // The channels lie in blocks, one block per frequency, and the first channel of a block stands
    // for its drive. With 4 channels and 2 frequencies the step is 2, and channels 0 and 2 are
    // added.
    const int chansPerFrequency = technique.NumRawChans() / technique.NumFreqs();
    float total = 0;
    for (int frequency = 0; frequency < technique.NumFreqs(); ++frequency)
        total += technique.GetChan(frequency * chansPerFrequency)->Drive();
    // The margin keeps drives that were scaled before from being scaled again by their rounding.
    if (total <= TarvoTechnique::MAX_DRIVE + 1e-4f)
        return;
    // One factor for every raw channel keeps the ratio between the frequencies. Two drives of 0.75
    // MAX_DRIVE add up to 1.5 MAX_DRIVE, and each becomes 0.5 MAX_DRIVE.
    for (int chan = 0; chan < technique.NumRawChans(); ++chan) {
        TarvoTechChannel& channel = *technique.GetChan(chan);
        channel.setDrive(channel.Drive() * TarvoTechnique::MAX_DRIVE / total);
    }
}

void InstrumentSetup::restoreBalance()
{
    Log.info("Loading balance info");
    const std::optional<BalanceInfo> stored = state.NoiseTestMode() ? std::nullopt : files.LoadBalanceInfo(technique);
    // A default balance is assigned when none is stored, and in noise test mode, so that the one
    // of the technique before does not linger in the instrument.
    stored.value_or(BalanceInfo()).assignToInstrument(instrument);
}

void InstrumentSetup::storeBalanceInfo()
{
    // Reads the balance out of the instrument, so it is called after a null that succeeded there.
    // The next send for this technique loads it again.
    files.SaveBalanceInfo(technique, BalanceInfo(instrument));
}

void InstrumentSetup::acceptRate(int rate, bool quiet)
{
    // A wizard's own rate says nothing about the speed at which the technique can scan.
    const int wanted = technique.InternalSampleRate();
    // A wanted rate of 0 means there is nothing to compare with, and the technique is left alone
    // without a message.
    if (rate == wanted || wanted == 0 || samplesByTimeForWizard())
        return;

    QString message;
    // With encoder sampling the rate bounds the speed, not the spacing of the samples: 2000 per
    // second at 20 samples per cm keep up with 100 cm per second. SamplesPerCm therefore stays,
    // and the message speaks of speed.
    if (technique.EncoderSampling()) {
        technique.setInternalSampleRate(rate);
        message = Aapp::Translate("Maximum scanning speed has been reset to instrument limit of ") +
                  CoreStringers::MaxSpdString(rate, technique.SamplesPerCm(), true, options.LengthUnit());
    } else {
        // Sampled by time, the technique's own sample rate gives way.
        technique.setSampleRate(rate);
        message =
            Aapp::Translate("Technique sample rate of {0} has been reset to instrument limit of {1}", wanted, rate);
    }
    // Quiet suppresses the message alone; the technique has been changed by now.
    if (!quiet)
        showFault(message);
}

void InstrumentSetup::prepareDataSet()
{
    // Filled channel by channel, so the mask of a channel's word lies at chan * SaturationWords +
    // word. The order of the two loops is part of the layout handed to the alarms.
    std::vector<std::int16_t> masks;
    for (int chan = 0; chan < technique.NumRawChans(); ++chan) {
        for (int word = 0; word < ECInstrument::SaturationWords; ++word)
            masks.push_back(instrument.createSatMaskSection(chan, word));
    }
    data.alarms().setSatMasks(std::move(masks));

    Log.info("Initializing data");
    // Takes the rate the instrument reports rather than the one the technique asked for.
    data.init(technique, probe, instrument.getSamplesPerSec(), true);
    for (int chan = 0; chan < technique.NumRawChans(); ++chan)
        data.updateCoilMapping(chan, coilMapping(chan));
}

std::vector<int> InstrumentSetup::coilMapping(int chan) const
{
    // The index is the coil and the value its place in the slice, as the instrument reports it. A
    // channel of one coil or none falls through to a single entry.
    if (const int coils = instrument.getNumCoils(chan); coils > 1) {
        std::vector<int> places(coils);
        for (int coil = 0; coil < coils; ++coil)
            places[coil] = instrument.getArrayCoilPacketLocation(chan, coil);
        return places;
    }

    // A multi-drive slice holds its reflection channels first, while the technique lists them by frequency.
    const MultiDriveConfigMode multiDrive = technique.MultiDriveMode();
    // With one frequency there is no second reflection channel to move forward, and the places
    // equal the channel numbers.
    const bool secondReflection =
        technique.Mode() == DriveMode::ReflectionPlusAbsolute && technique.NumFreqs() > 1 &&
        (multiDrive == MultiDriveConfigMode::Normal || multiDrive == MultiDriveConfigMode::ABA);
    // Exchanges 1 and 2 through 3 - chan and leaves the others. With two frequencies the
    // technique's channel 1, the first absolute, lies at place 2, and channel 2, the second
    // reflection, at place 1; 0 and 3 keep theirs.
    return {secondReflection && (chan == 1 || chan == 2) ? 3 - chan : chan};
}
