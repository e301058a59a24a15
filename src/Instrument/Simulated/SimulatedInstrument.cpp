/*
 * Plays the instrument to the program by joining a scan, a front end, self-tests and housekeeping.
 * A configuration passes through three stages: the setters fill `staged`, `buildConfig` turns it
 * into `built`, and `sendConfig` makes a new `scan` from that. Slices are not made in the
 * background: `catchUp` produces those for the time since the last call and adds them to
 * `waiting`, from where `checkForData` hands them over. Actions that change what the probe reads
 * therefore either catch up first or discard the time and slices before them.
 */
#include "Instrument/Simulated/SimulatedInstrument.h"

#include "Base/Rounding.h"
#include "Instrument/Simulated/Specimens/BoltHole.h"
#include "Instrument/Simulated/Specimens/FlawedPlate.h"
#include "Instrument/Simulated/Specimens/NotchedBlock.h"
#include "Instrument/Simulated/Specimens/SignalGenerator.h"

using namespace Simulated;
using namespace std::chrono_literals;

namespace {

constexpr const char* FpgaVersion = "2.4.1";
/// How much the hardware can keep for a program that does not collect it.
constexpr Platform::Uptime LongestBacklog = 60s;
// 41 hours, to which `inquiry` adds the time on the unit's clock.
constexpr int EarlierModuleSeconds = 41 * 3600;

// "120,-45" gives 120 and -45. The second part is everything after the first comma, so "1,2,3"
// fails to parse and gives nothing, as does an empty text.
std::optional<Phasor> parseReading(const QString& text)
{
    bool horizontal = false;
    bool vertical = false;
    const Phasor counts(text.section(',', 0, 0).toInt(&horizontal), text.section(',', 1).toInt(&vertical));
    return horizontal && vertical ? std::optional(counts) : std::nullopt;
}

} // namespace

SimulatedInstrument::SimulatedInstrument(Platform::SimulatedUnit& unit, std::uint32_t seed)
    : unit(unit), selfTests(unit.clock(), unit.settings(), seed), frontEnd(seed),
      arrayPartNumber(ArrayProbes.front().partNumber)
{
    connect(&unit.settings(), &Platform::UnitFile::changed, this, &SimulatedInstrument::settingChanged);
}

// A number out of range goes to the nearest end instead of being refused.
void SimulatedInstrument::selectCoupon(int number)
{
    placement.coupon = std::clamp<int>(number, 0, Coupons::Materials.size());
    changeSpecimen();
}

void SimulatedInstrument::setLiftoffLevel(int level)
{
    placement.shim = std::clamp<int>(level, 0, Coupons::ShimMils.size() - 1);
    changeSpecimen();
}

// The new part number must be in place before `changeSpecimen`, which looks the array up by it.
// The usage counters are cleared only afterwards, because the catching up in there still adds the
// former array's distance and time.
void SimulatedInstrument::attachArray(const QString& partNumber, const QString& serialNumber)
{
    arrayPartNumber = partNumber;
    arraySerialNumber = serialNumber;
    changeSpecimen();
    arrayCounts = 0;
    arrayTime = {};
    probeChanged = true;
}

// Reads the scan's own layout, so a configuration that is built but not yet sent does not show
// here.
std::optional<int> SimulatedInstrument::drivenFrequency(int chan) const
{
    if (!scan || chan < 0 || chan >= std::ssize(scan->layout().setup().channels))
        return std::nullopt;
    return scan->layout().setup().channels[chan].frequency;
}

void SimulatedInstrument::changeSpecimen()
{
    catchUp();
    if (scan)
        scan->replaceSpecimen(specimenFor(scan->layout(), scan->sampleRate()));
}

// The override is tested first and so wins over any probe type.
std::unique_ptr<Specimen> SimulatedInstrument::specimenFor(const SliceLayout& layout, int rate) const
{
    const BasicConfig& basic = layout.setup().basic;
    if (basic.isoOverride)
        return std::make_unique<SignalGenerator>(rate);
    switch (basic.probeType) {
    case Hardware::ProbeType::SurfaceArray:
        return std::make_unique<FlawedPlate>(layout.elements(), ArrayProbe::find(arrayPartNumber));
    case Hardware::ProbeType::RotatingScanner: return std::make_unique<BoltHole>(layout.elements(), basic.rpm);
    case Hardware::ProbeType::Conductivity: return std::make_unique<Coupons>(layout.elements(), placement);
    default: return std::make_unique<NotchedBlock>(layout.elements());
    }
}

// Wipes the channels, so it has to come before `setBasicChannelConfigStuff`, which ignores a
// channel outside the number given here.
void SimulatedInstrument::setBasicConfigStuff(const BasicConfig& config)
{
    staged.basic = config;
    staged.channels.assign(std::max(0, config.numChans), {});
}

void SimulatedInstrument::setEncoderStuff(const EncoderConfig& axial, const EncoderConfig& transverse)
{
    staged.axial = axial;
    staged.transverse = transverse;
}

void SimulatedInstrument::setBasicChannelConfigStuff(int chan, const ChannelConfig& config)
{
    if (chan >= 0 && chan < std::ssize(staged.channels))
        staged.channels[chan] = config;
}

// On failure `built` keeps the last good configuration, and the getters that read it go on
// answering from that.
bool SimulatedInstrument::buildConfig()
{
    std::optional<SliceLayout> layout = refuses("config") ? std::nullopt : SliceLayout::of(staged);
    if (!layout) {
        emit Log("The configuration cannot be run");
        return false;
    }
    built = std::move(*layout);
    return true;
}

// Gives the rate really used, or 0 if nothing has been built. With 2000 asked for and 1500
// possible, a limit setting of 800 gives 800 and one of 5000 gives 1500.
int SimulatedInstrument::sendConfig()
{
    if (built.elements().empty())
        return 0;

    const BasicConfig& basic = built.setup().basic;
    int rate = basic.encoderSampling ? built.highestRate() : std::min(basic.sampleRate, built.highestRate());
    if (const auto limit = unit.settings().number("instrument/max_sample_rate"))
        rate = std::clamp(Base::roundTo(*limit), 1, rate);

    frontEnd.configure(built, registers);
    scan.emplace(built, rate, specimenFor(built, rate), frontEnd);
    // The new scan knows nothing of the held reading, speed or wheel, so they are handed over
    // again. Waiting slices go because their width may differ from the new layout's.
    steerScan();
    waiting.clear();
    acquiredUntil = unit.clock().now();
    return rate;
}

// A coil that the channel does not have gives 0, which is also the place of the first pair.
int SimulatedInstrument::getArrayCoilPacketLocation(int chan, int coil) const
{
    const std::vector<int> pairs = built.pairsOf(chan);
    return coil >= 0 && coil < std::ssize(pairs) ? pairs[coil] : 0;
}

// Uses the same `markSaturated` as the held readings in `Scan`, so the mask's bits match the ones
// set there.
std::int16_t SimulatedInstrument::createSatMaskSection(int chan, int section) const
{
    std::array<std::int16_t, SaturationWords> mask{};
    for (const int pair : built.pairsOf(chan))
        markSaturated(built.elements()[pair], mask);
    return section >= 0 && section < SaturationWords ? mask[section] : std::int16_t{0};
}

std::optional<int> SimulatedInstrument::firstEnergizedCoilOffset(int chan, int input) const
{
    for (const int pair : built.pairsOf(chan))
        if (const Element& element = built.elements()[pair]; element.input() == input)
            return element.coil;
    return std::nullopt;
}

bool SimulatedInstrument::startAcquire()
{
    if (!scan || refuses("start"))
        return false;
    scan->rewind();
    waiting.clear();
    // Without this, the first catch-up would also acquire the idle time before the start.
    acquiredUntil = unit.clock().now();
    acquiring = true;
    return true;
}

// `delivered` stays, so the span from `getData` still holds the last block after a stop.
bool SimulatedInstrument::stopAcquire()
{
    acquiring = false;
    waiting.clear();
    return true;
}

// `acquiring` is set only by `startAcquire`, which requires a scan, so the scan exists here. The
// time mark moves even when the gap is too long: after 61 s without a call all of that gap is
// lost, a fault is raised, and acquisition goes on from now.
void SimulatedInstrument::catchUp()
{
    if (!acquiring)
        return;
    const Platform::Uptime now = unit.clock().now();
    const Platform::Uptime time = now - std::exchange(acquiredUntil, now);
    if (time > LongestBacklog) {
        slow.raise(FaultCode::BufferOverflow);
        return;
    }

    const double before = scan->distanceCm();
    scan->advance(time, waiting);
    if (const Setup& setup = scan->layout().setup(); setup.basic.probeType == Hardware::ProbeType::SurfaceArray) {
        arrayCounts += (scan->distanceCm() - before) * setup.axial.countsPerCm;
        arrayTime += time;
    }
}

// The swap reuses both buffers. A span from `getData` must not be kept across this call, which
// replaces its contents even if nothing new has come.
bool SimulatedInstrument::checkForData()
{
    catchUp();
    delivered.swap(waiting);
    waiting.clear();
    return !delivered.empty();
}

// The front end takes the new registers before any further slice is made. Slices still waiting
// were converted with the old ones and are dropped, along with the time since the last catch-up.
// From here a held reading shows as zero until "instrument/hold" changes.
bool SimulatedInstrument::performBalance()
{
    if (!scan || unit.settings().flag("instrument/null_fails")) {
        slow.raise(FaultCode::NullFailed);
        return false;
    }
    registers = scan->balance();
    frontEnd.configure(scan->layout(), registers);
    heldReadingNulled = true;
    steerScan();
    waiting.clear();
    acquiredUntil = unit.clock().now();
    return true;
}

// The time so far is acquired under the old counts and its slices are dropped, so the next data
// starts from the presets.
void SimulatedInstrument::setEncodersToPresets()
{
    catchUp();
    waiting.clear();
    if (scan)
        scan->presetEncoders();
}

// The scan keeps its own copy of speed, wheel and held reading, so the catch-up still runs with
// the values from before the change.
void SimulatedInstrument::settingChanged(const QString& key)
{
    catchUp();
    if (key == "instrument/hold")
        heldReadingNulled = false;
    steerScan();
}

// A missing or unreadable hold text releases the elements, as the scan then gets no held value.
void SimulatedInstrument::steerScan()
{
    if (!scan)
        return;
    const std::optional<Phasor> held = parseReading(unit.settings().text("instrument/hold"));
    scan->hold(held && heldReadingNulled ? Phasor() : held);
    scan->setSpeed(unit.settings().number("instrument/scan_speed"));
    scan->setWheel(unit.settings().number("instrument/encoder_counts"));
}

// The setting holds a single word, so only one step can be refused at a time.
bool SimulatedInstrument::refuses(const char* what) const
{
    return unit.settings().text("instrument/refuses") == what;
}

void SimulatedInstrument::setOutput(const QString& name, bool on)
{
    unit.outputs().set(name, on ? "true" : "false");
}

void SimulatedInstrument::setAlarmOutputs(bool on)
{
    setOutput("alarm", on);
}

void SimulatedInstrument::setAnalogOutputRotation(int degrees)
{
    unit.outputs().set("analog_rotation", QString::number(degrees));
}

void SimulatedInstrument::setDynamicSampleModeInInstrument(bool on)
{
    setOutput("dynamic_sampling", on);
}

void SimulatedInstrument::activateFifteenVoltsOverride(bool on)
{
    setOutput("probe_supply", on);
}

Inquiry SimulatedInstrument::inquiry() const
{
    Inquiry now;
    now.FPGAVersion = FpgaVersion;
    now.CarrierBoardPresent = true;
    now.CarrierBoardPartNumber = Inquiry::LaterCarrierBoards[0];
    now.DruvaPresent = true;
    now.DruvaPartNumber = "005";
    now.DruvaName = "Druva";
    now.DruvaSerialNumber = "D20418";
    now.FlexArrayPresent = !arrayPartNumber.isEmpty();
    if (now.FlexArrayPresent) {
        now.FlexArrayPartNumber = arrayPartNumber;
        now.FlexArrayName = ArrayProbe::find(arrayPartNumber).name;
        now.FlexArraySerialNumber = arraySerialNumber;
        now.FlexArrayDistance = Base::roundTo<std::int64_t>(arrayCounts);
        now.FlexArraySeconds = static_cast<int>(arrayTime / 1s);
        now.ElectronicModuleSeconds = EarlierModuleSeconds + static_cast<int>(unit.clock().now() / 1s);
    }
    return now;
}

// The inquiry is stored before any signal goes out, so receivers find it up to date.
// `probeChanged` starts true, which makes the first refresh announce the probe.
void SimulatedInstrument::refreshStatus(StatusInfo& status)
{
    status.RPM = getCurrentRPM();
    status.OneWireInquiry = inquiry();
    slow.refresh(status);
    if (std::exchange(probeChanged, false))
        emit status.ProbeChanged(status.OneWireInquiry);
}

void SimulatedInstrument::reportDiagnostics(const DiagControl&, DiagReport& report)
{
    report.FPGAVersion = FpgaVersion;
    selfTests.report(report);
}

bool SimulatedInstrument::anyActiveNapiConnections() const
{
    return viewerAllowed && unit.settings().flag("instrument/remote_viewer");
}

void SimulatedInstrument::sendTarvikInfoToInstrument(const RemoteTarvikInfo& info)
{
    unit.outputs().set("viewer_identity", info.SerialNumber + ' ' + info.SWVersion);
}
