/*
 * Brings an instrument to the point where its displays show a scaled flaw, and takes them through
 * their modes. setUp() selects a technique for the kind of inspection and calibrates it, by a scan
 * of the simulated specimen or, for conductivity, by keys and coupons; both ways end with
 * acquisition halted. For live displays scanSpecimen() has to follow, which leaves acquisition
 * running, and reviewLargestFlaw() halts it again. forEachMode() and layOut() go by which of the
 * two states it is.
 */
#include "support/Displays/TestDisplays.h"

#include "Instrument/Simulated/Specimens/SurfaceCoil.h"
#include "Utilities/Text/EnumNames.h"

#include <numbers>

namespace {

constexpr QSize liveSize{480, 579}, reviewSize{480, 510}, liveSetterSize{480, 775};
constexpr int air = 0, titanium = 2, brass = 5, alloy7075 = 6, copper = 9; // the simulated coupons

/// Counted in entries from the window's first.
int largestEntry(const PreparedWindow& window)
{
    // The window may start late in its buffer and run on from the beginning, so the index goes
    // through wrapped(). Heights are absolute, a negative peak counting like a positive one. Of
    // equal peaks the first wins, and an empty window gives 0.
    const auto height = [&](int entry) { return std::abs(window.vert[window.wrapped(window.start_loc + entry)]); };
    int largest = 0;
    for (int entry = 1; entry < window.length * window.width; ++entry)
        largest = height(entry) > height(largest) ? entry : largest;
    return largest;
}

} // namespace

std::vector<InspectionKind> InspectionKind::all()
{
    using enum ProbeType;
    using enum DriveMode;
    // This makes 19 kinds: one for conductivity, eight for each number of frequencies, and two for
    // the weld array.
    std::vector<InspectionKind> kinds{{Conductivity, Reflection}};
    for (const int frequencies : {1, 2}) {
        kinds.insert(kinds.end(), {{Pencil, Reflection, frequencies},
                                   {Bobbin, Absolute, frequencies},
                                   {Bobbin, Differential, frequencies},
                                   {RotatingScanner, DifferentialDriverPickup, frequencies},
                                   {RotatingScanner, ReflectionPlusAbsolute, frequencies},
                                   {SurfaceArray, Absolute, frequencies},
                                   {SurfaceArray, Reflection, frequencies},
                                   {SurfaceArray, Reflection, frequencies, true}});
    }
    for (const bool merged : {false, true})
        kinds.push_back({SurfaceArray, ReflectionPlus, 2, merged, ArrayAssembly::OrvilWeld});
    return kinds;
}

TestDisplays::TestDisplays()
{
    options.setLengthUnit(LengthUnit::MM);
}

void TestDisplays::setUp(const InspectionKind& kind, const Adjustment& adjust)
{
    selectTechniqueOf(kind, adjust);
    if (technique.IsConductivity())
        calibrateConductivity();
    else
        calibrateChannels();
}

void TestDisplays::selectTechniqueOf(const InspectionKind& kind, const Adjustment& adjust)
{
    switch (kind.probe) {
    // Conductivity keeps the packaged technique as it is and returns here, without calling
    // `adjust`.
    case ProbeType::Conductivity: return selectTechnique("Conductivity and Coating Thickness", "Alloy Sorting 60 kHz");
    case ProbeType::RotatingScanner: selectTechnique("Bolt Holes", "Aluminum 500 kHz"); break;
    case ProbeType::SurfaceArray:
        for (const FlexFamilyInfo& family : TarvoProbeInfo::FlexProbes()) {
            if (family.Assembly == kind.assembly)
                instrument.attachArray(family.GenericBaseId);
        }
        controller.GetInitialProbeInfo();
        selectTechnique("Surface Array", "Cracks and Corrosion");
        break;
    default: selectTechnique("Surface Cracks", "Aluminum 500 kHz with Alarm");
    }

    TarvoTechnique chosen;
    chosen.assign(technique, true);
    // The first channel's filters and frequency are noted before the probe, mode and number of
    // frequencies change. The channels of the new combination are set from them below.
    const FilterSettings filters = chosen.GetChan(0)->Filters();
    const int hertz = chosen.GetChan(0)->Freq();
    chosen.setProbe(kind.probe);
    chosen.setArrayAssembly(kind.assembly);
    chosen.setMode(kind.mode);
    chosen.setNumFreqs(kind.frequencies);
    chosen.setMixActive(chosen.MixAllowed());
    chosen.setMergeActive(kind.merged);
    chosen.setDefaultSetup({});
    for (int chan = 0; chan < chosen.NumRawChans(); ++chan) {
        // With two frequencies the first half of the raw channels gets the full one. For 4
        // channels and 500 kHz, 1 * 2 < 4 keeps channel 1 at 500, while 2 * 2 < 4 fails and
        // channel 2 gets 250. With one frequency the condition holds throughout.
        chosen.GetChan(chan)->setFreq(chan * kind.frequencies < chosen.NumRawChans() ? hertz : hertz / 2);
        chosen.GetChan(chan)->setDrive(6);
    }
    for (int chan = 0; chan < chosen.NumRawAndMixChans(); ++chan)
        chosen.GetChan(chan)->assignFilterParams(filters);
    // Comes last, so that the caller's changes are not overwritten by the settings above.
    if (adjust)
        adjust(chosen);
    controller.SelectTechnique(chosen);
}

void TestDisplays::calibrateChannels()
{
    const bool hasMaps = state.mapsSurface();
    const bool oneSided = !hasMaps && technique.Mode() != DriveMode::Differential;
    scanSpecimen();
    reviewLargestFlaw();
    for (int chan = 0; chan < technique.NumRawAndMixChans(); ++chan) {
        // A liftoff phase of 180 degrees gives no rotation, one of 90 gives -90. The window is
        // prepared after the rotation is set, as the vertical peak depends on it.
        const double liftoff = std::arg(Simulated::SurfaceCoil(technique.GetChan(chan)->Freq()).liftoff(1));
        controller.SetRotation(chan, static_cast<float>(liftoff * 180 / std::numbers::pi - 180));
        const PreparedWindow window = data.prepared(chan);
        const float divisions = 10 * std::abs(window.at(0, largestEntry(window)).v);
        // Scales the peak to 6 divisions, or to 4 where the signal is not one-sided. At 1 volt per
        // division, a peak of 3 divisions gives 1 * 3 / 6 = 0.5, which doubles it to 6.
        const float volts = controller.GetVerticalVoltsPerDiv(chan) * divisions / (oneSided ? 6 : 4);
        controller.SetVerticalVoltsPerDiv(chan, volts);
        controller.SetHorizontalVoltsPerDiv(chan, volts);
        AlarmSetting gate{{.x1 = -5, .x2 = 2, .y1 = 2.5, .y2 = 6.5}};
        gate.state = oneSided && chan == 0 ? ChannelSettings::AlarmInside : ChannelSettings::AlarmOff;
        controller.SetAlarmStuff(chan, gate);
        controller.SetOriginOffset(chan, oneSided ? 2 : 0, oneSided ? -2.5 : 0);
    }
    if (!hasMaps)
        options.setAcqLissPersistSec(4);
    data.cursor().setReviewLissBufferSlices(hasMaps && !data.isRotating() ? 150 : 2 * technique.SampleRate());
}

void TestDisplays::calibrateConductivity()
{
    press(ButtonType::LeftHold);
    press(ButtonType::Right, 2);
    placeOn(air, 0);
    press("Next");
    runFor(1500ms);
    // Six readings follow the one in air: the three coupons bare, then the same three at the next
    // liftoff level. "Next" is pressed after the coupon is in place.
    for (const int shim : {0, 1}) {
        for (const int coupon : {titanium, alloy7075, copper}) {
            placeOn(coupon, shim);
            press("Next");
        }
    }
    press("Done");
    controller.HaltAcquisition();
    controller.SetOriginOffsetX(0, data.geometry().getOriginOffsetX(0) - 1);
}

void TestDisplays::placeOn(int coupon, int shim)
{
    controller.setConductivitySimulatedDataIndex(coupon);
    controller.setConductivitySimulatedLiftoffLevel(shim);
    runUnwatched(1500ms);
}

void TestDisplays::runUnwatched(std::chrono::milliseconds time)
{
    area.hide();
    runFor(time);
    area.show();
}

void TestDisplays::scanSpecimen()
{
    controller.StartAcquisition();
    if (!controller.IsAcquiring())
        throw std::runtime_error("acquisition did not start: " + faults.join("; ").toStdString());
    if (technique.IsConductivity()) {
        placeOn(air, 0);
        return placeOn(brass, 1);
    }
    controller.nullRequested();
    runUnwatched(data.isRotating() ? 1100ms : data.isArray() ? 4500ms : 5200ms);
}

void TestDisplays::reviewLargestFlaw()
{
    if (data.isRotating())
        runUnwatched(800ms);
    controller.HaltAcquisition();
    if (technique.IsConductivity())
        return;
    // A weld array's cross coils have only one review mode.
    for (int step = 0; step < data.NumChans() && state.reviewDisplayMode() == ReviewDisplayMode::BUTT_LISS_STRIP;
         ++step)
        controller.IncrementChannel();
    const PreparedWindow window = data.prepared(state.HeadChan());
    const int entry = largestEntry(window);
    // The cursor counts back from the window's end. In a window 100 long and 32 wide, entry 1000
    // is in row 31 at position 8, so the axial offset is 100 - 1 - 31 = 68 and the transverse one
    // 8 / 31.0, about 0.26.
    data.cursor().SetAxialCursorEndOffset(window.length - 1 - entry / window.width);
    if (data.isArray())
        data.cursor().setTransCursorPctOffset(entry % window.width / (window.width - 1.0));
}

void TestDisplays::showMode(AcqDisplayMode mode)
{
    technique.setDefaultAcqDisplayMode(mode);
    options.applyDefaultAcqDisplayMode(technique);
    layOut();
}

void TestDisplays::showMode(ReviewDisplayMode mode)
{
    technique.setDefaultReviewDisplayMode(mode);
    options.applyDefaultReviewDisplayMode(technique);
    layOut();
}

void TestDisplays::layOut(bool withSetter)
{
    // The setter changes the size while acquiring; in review the page keeps its one size.
    page.resize(!state.IsAcquiring() ? reviewSize : withSetter ? liveSetterSize : liveSize);
    area.resize(page.size());
    area.updateDisplayMode(withSetter);
    runFor(2 * frameTime);
}

void TestDisplays::forEachMode(const std::function<void(const QString&)>& visit)
{
    // A generic lambda, because the live and the review modes are different enums, and the type
    // picks the showMode() overload.
    const auto tour = [&](const auto& modes) {
        for (const auto mode : modes) {
            showMode(mode);
            visit(Utilities::enumName(mode));
        }
    };
    if (state.IsAcquiring())
        tour(DisplayModes::GetValidAcqDispModes(technique));
    else
        tour(DisplayModes::GetValidReviewDispModes(technique));
}
