/*
 * Works out a technique's channels from its probe, drive mode, array assembly, number of
 * frequencies and multi-drive configuration, with no state beyond those settings. supportedMode
 * swaps a drive mode that the probe or motor cannot run for one that it can; the other rules take
 * the mode as it stands, so it has to be settled before they are used. hasTwoChansPerFreq then
 * decides between one channel and a pair for a frequency, and the raw count, types and frequency
 * sharing build on it. Sisters, second mix sources and frequencies are reckoned from a raw channel
 * count that the caller passes in.
 */
#include "CoreTarvik/Model/Technique/ChannelLayout.h"

#include "CoreTarvik/Model/OneOf.h"

using enum DriveMode;

namespace {

/// `mode` when it is one of those listed, else the first of them.
DriveMode oneOf(DriveMode mode, DriveMode usual, auto... others)
{
    return isOneOf(mode, usual, others...) ? mode : usual;
}

DriveMode arrayMode(DriveMode mode, ArrayAssembly assembly)
{
    switch (assembly) {
    case ArrayAssembly::OrvilWeld:
        // TightReflection is caught first because oneOf would turn it into ReflectionPlus, the
        // first mode listed.
        return mode == TightReflection ? Reflection : oneOf(mode, ReflectionPlus, Absolute, Reflection);
    case ArrayAssembly::OrvilLowFreq: return oneOf(mode, TightReflection, Absolute, Reflection);
    case ArrayAssembly::OrvilTape: return oneOf(mode, TightReflection, Absolute);
    case ArrayAssembly::OrvilKell: return DifferentialDriverPickup;
    default: return oneOf(mode, Reflection, Absolute);
    }
}

DriveMode scannerMode(DriveMode mode, MotorType motor)
{
    switch (motor) {
    case MotorType::OlympusMiniMite:
    case MotorType::OlympusRA2000:
    case MotorType::OlympusSpitFire: return oneOf(mode, DifferentialDriverPickup, ReflectionPlusAbsolute);
    case MotorType::GEMiniDrive:
    case MotorType::RohmannMR3:
    case MotorType::EtherNDE: return oneOf(mode, Reflection, ReflectionPlusAbsolute);
    case MotorType::Virtual: return isOneOf(mode, TightReflection, ReflectionPlus) ? Reflection : mode;
    default: return mode;
    }
}

bool hasTwoChansPerFreq(const ChannelLayout& layout)
{
    switch (layout.probe) {
    case ProbeType::SurfaceArray: return isOneOf(layout.mode, Reflection, TightReflection, ReflectionPlus);
    case ProbeType::Bobbin: return layout.mode == Differential;
    // With two frequencies, A_B gives 2 raw channels, Normal gives 4, and ABA or ABB give 4 - 1 =
    // 3.
    default: return layout.isMultiDrive() && layout.multiDrive != MultiDriveConfigMode::A_B;
    }
}

/// Whether the second frequency of a multi-drive technique has only one of its two channels.
bool isTriple(const ChannelLayout& layout)
{
    return isOneOf(layout.multiDrive, MultiDriveConfigMode::ABA, MultiDriveConfigMode::ABB);
}

bool isOdd(int index)
{
    return index % 2 != 0;
}

} // namespace

bool ChannelLayout::mixAllowed() const
{
    return numFreqs > 1 && mode != ReflectionPlus && multiDrive != MultiDriveConfigMode::A_B;
}

DriveMode ChannelLayout::supportedMode(MotorType motor) const
{
    switch (probe) {
    case ProbeType::Pencil: return oneOf(mode, Reflection, Differential, Absolute, DifferentialDriverPickup);
    case ProbeType::SurfaceArray: return arrayMode(mode, assembly);
    case ProbeType::RotatingScanner: return scannerMode(mode, motor);
    case ProbeType::Bobbin: return oneOf(mode, Absolute, Differential);
    default: return Reflection;
    }
}

int ChannelLayout::rawCount() const
{
    return numFreqs * (hasTwoChansPerFreq(*this) ? 2 : 1) - (isTriple(*this) ? 1 : 0);
}

ChanType ChannelLayout::typeOf(int raw) const
{
    if (probe == ProbeType::Bobbin)
        return mode == Differential && !isOdd(raw) ? ChanType::BobbinDiff : ChanType::BobbinAbs;
    if (isMultiDrive()) {
        // The types run reflection, absolute, reflection, absolute. ABA stops after the third, and
        // ABB has an absolute channel in third place.
        const bool absolute = isOneOf(raw, 1, 3) || (raw == 2 && multiDrive == MultiDriveConfigMode::ABB);
        return absolute ? ChanType::MultiDriveAbsolute : ChanType::MultiDriveReflection;
    }
    if (probe == ProbeType::SurfaceArray && hasTwoChansPerFreq(*this)) {
        // Raw channels 0 and 1 are the ordinary array pair; the Kell pair starts at 2.
        if (mode == ReflectionPlus && raw > 1)
            return isOdd(raw) ? ChanType::KellTrans : ChanType::KellAxial;
        return isOdd(raw) ? ChanType::ArrayTransversal : ChanType::ArrayAxial;
    }
    return isOneOf(mode, Reflection, Absolute) ? ChanType::Abs : ChanType::Diff;
}

int ChannelLayout::coilsOf(int raw) const
{
    if (probe != ProbeType::SurfaceArray)
        return 1;
    const bool wide = assembly == ArrayAssembly::Orvil64;
    const int axial = wide ? 62 : 30;
    switch (mode) {
    case Absolute: return wide ? 64 : 32;
    // 62 axial coils go with 62 / 2 - 1 = 30 transversal ones, and 30 go with 14. TightReflection
    // has 31 or 15.
    case Reflection: return isOdd(raw) ? axial / 2 - 1 : axial;
    case TightReflection: return isOdd(raw) ? axial / 2 : axial;
    case ReflectionPlus: return raw == 0 ? 30 : raw == 1 ? 14 : 2;
    default: return 31;
    }
}

bool ChannelLayout::followsPrevious(int raw) const
{
    return isOdd(raw) && hasTwoChansPerFreq(*this);
}

std::optional<int> ChannelLayout::sisterOf(int index, bool isMix, int rawChans) const
{
    // Four raw channels on two frequencies are paired, 0 with 1 and 2 with 3. Three are not, as 3
    // / 2 is 1, but the first two of a triple still belong together.
    const bool paired = rawChans / 2 >= numFreqs || (!isMix && isTriple(*this) && index < 2);
    return paired ? std::optional(isOdd(index) ? index - 1 : index + 1) : std::nullopt;
}

int ChannelLayout::firstSourceOf(int mix) const
{
    return multiDrive == MultiDriveConfigMode::ABB ? mix + 1 : mix;
}

int ChannelLayout::frequencyOf(int raw, int rawChans) const
{
    const int frequencies = std::max(numFreqs, 1);
    // With three raw channels on two frequencies, 0, 1 and 2 give 0, 2 / 3 = 0 and 4 / 3 = 1. The
    // lower bounds of 1 keep the division and the clamp valid when a count is zero.
    return std::clamp(raw * frequencies / std::max(rawChans, 1), 0, frequencies - 1);
}

int ChannelLayout::secondSourceOf(int mix, int rawChans) const
{
    // Both sources have the same type: 0 and 2 for ABA, 1 and 1 + 3 / 2 = 2 for ABB. Four channels
    // on two frequencies give 0 and 2, then 1 and 3.
    return firstSourceOf(mix) + (multiDrive == MultiDriveConfigMode::ABA ? 2 : rawChans / std::max(numFreqs, 1));
}
