// Writes the default techniques, each set up on the simulated specimen as an inspector would on a reference standard:
// nulled, lift-off turned to the left, the largest flaw brought to a given height.
//
//     default_techniques package/Assets/Templates

#include "Base/SafeFile.h"
#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Model/Materials/MaterialsList.h"
#include "Instrument/Simulated/SimulatedInstrument.h"
#include "Instrument/Simulated/Specimens/SurfaceCoil.h"
#include "Platform/Simulated/SimulatedUnit.h"
#include "Platform/Simulated/SteppedClock.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <fmt/core.h>

#include <numbers>

using namespace std::chrono_literals;

namespace {

// What sets one default technique apart. The configure function runs on a blank technique before
// any scan. The height, origin and alarm are applied by Workbench::setUp afterwards, once there is
// a signal to measure.
struct Recipe {
    const char* application;
    const char* name;
    std::function<void(TarvoTechnique&)> configure;
    // Stays 0 only for the conductivity recipes, which never reach the Workbench. Any other recipe
    // must give a height, because scaleTo divides by it.
    float flawDivisions = 0; ///< The height of the largest flaw above the origin.
    PlanePoint origin;       ///< Divisions.
    AlarmSetting alarm{.area = {}};
};

// Gives the raw channels their frequencies and drive, and all channels, mixes included, the same
// filters. Call it after the probe and mode are set, as the recipes do, since it reads the channel
// counts from the technique.
void tune(TarvoTechnique& technique, const std::vector<int>& kilohertz, float volts, const FilterParams& filters)
{
    // Goes first, so that MixAllowed and the channel counts below are asked of a technique that
    // already has its frequencies.
    technique.setNumFreqs(static_cast<int>(kilohertz.size()));
    technique.setMixActive(technique.MixAllowed());
    FilterSettings settings;
    // Fills only the FilterParams part. Whatever else FilterSettings holds keeps its default.
    static_cast<FilterParams&>(settings) = filters;
    for (int chan = 0; chan < technique.NumRawChans(); ++chan) {
        TarvoTechChannel& channel = *technique.GetChan(chan);
        // Integer division shares the frequencies out in equal blocks of channels. With two
        // frequencies and four raw channels, the indexes are 0, 0, 1, 1.
        channel.setFreq(1000 * kilohertz[chan * kilohertz.size() / technique.NumRawChans()]);
        channel.setDrive(volts);
    }
    for (int chan = 0; chan < technique.NumRawAndMixChans(); ++chan)
        technique.GetChan(chan)->assignFilterParams(settings);
}

auto pencil(DriveMode mode, std::vector<int> kilohertz, int lowPassHertz)
{
    // Captures by value, because main runs the function long after the arguments of this call are
    // gone.
    return [=](TarvoTechnique& technique) {
        technique.setMode(mode);
        technique.setGain(28);
        technique.setSampleRate(1000);
        technique.setBufferSeconds(15);
        // Two frequencies get 6 V each and a single one 12 V, so the drives add up to 12 V either
        // way.
        tune(technique, kilohertz, kilohertz.size() > 1 ? 6 : 12, {.high_cut = lowPassHertz, .lp_active = true});
    };
}

auto boltHole(int kilohertz, bool showLayers)
{
    return [=](TarvoTechnique& technique) {
        technique.setProbe(ProbeType::RotatingScanner);
        technique.setMotor(MotorType::Druva);
        technique.setMode(DriveMode::DifferentialDriverPickup);
        technique.setDepthEncoder(DepthEncoderType::DruvaDepthEncoder);
        technique.setRpm(1000);
        technique.setGain(28);
        // At 1000 revolutions a minute, 2500 samples a second make 150 a revolution, which is the
        // number of slices setUp puts in review for probes other than the pencil.
        technique.setSampleRate(2500);
        technique.setCalAngle(60);
        tune(technique, {kilohertz}, 12,
             {.low_cut = FilterParams::Auto, .high_cut = FilterParams::Auto, .hp_active = true, .lp_active = true});
        // Channel 0 feeds the layer channel. With -1, which is no channel's index, there is no
        // source for it.
        technique.setLayerChannelSource(showLayers ? 0 : -1);
    };
}

auto array(ArrayAssembly assembly, DriveMode mode, std::vector<int> kilohertz, bool encoded)
{
    return [=](TarvoTechnique& technique) {
        technique.setProbe(ProbeType::SurfaceArray);
        technique.setArrayAssembly(assembly);
        technique.setMode(mode);
        technique.setGain(28);
        technique.setEncoderSampling(encoded);
        technique.setSampleRate(200);
        // Asked only after the assembly, mode and sampling are in place, so merging is on wherever
        // this set-up offers it.
        technique.setMergeActive(technique.MergeAvailable());
        technique.setCalAngle(60);
        tune(technique, kilohertz, 12, {});
    };
}

/// The references are coupons and shims of the simulated set. Calibrating on them is left to the operator.
auto conductivity(int kilohertz, std::vector<double> resistivities, std::vector<double> shimMils)
{
    return [=](TarvoTechnique& technique) {
        technique.setProbe(ProbeType::Conductivity);
        tune(technique, {kilohertz}, 19, {});
        std::vector<Material> coupons;
        // The first match is taken for each value, so every resistivity in a recipe must match at
        // least one material in the list.
        for (const double resistivity : resistivities)
            coupons.push_back(MaterialsList().MatchMaterial(resistivity).materials.front());
        technique.setConductivityRefs(coupons);
        technique.setLiftoffRefs(shimMils);
    };
}

std::vector<Recipe> recipes()
{
    using enum DriveMode;
    using enum ArrayAssembly;
    constexpr double titanium = 48.6, alloy7075 = 5.388, aluminum = 2.826, copper = 1.724; // micro-ohm centimetres
    // Moving the null point down leaves room above it: a flaw of 6 divisions that starts at -2.5
    // peaks at 3.5.
    constexpr PlanePoint lowerRight{2, -2.5};
    // Takes the two deeper notches, and leaves out lift-off.
    const AlarmSetting gate{{.x1 = -6, .x2 = 2, .y1 = 2.5, .y2 = 7}, ChannelSettings::AlarmInside};
    // Has the same area as the gate, but leaves the alarm type at its default instead of
    // AlarmInside.
    const AlarmSetting spareGate{gate.area};
    const char* const conductivityApplication = "Conductivity and Coating Thickness";

    // clang-format off
    return {
        {"Surface Cracks", "Aluminum 200 kHz",            pencil(Absolute, {200}, 100),                          6, lowerRight, spareGate},
        {"Surface Cracks", "Aluminum 500 kHz with Alarm", pencil(Reflection, {500}, 100),                        6, lowerRight, gate},
        {"Surface Cracks", "Differential 1 MHz",          pencil(Differential, {1000}, 100),                     4},
        {"Sub-Surface",    "Spot Probe 20 kHz",           pencil(Reflection, {20}, 40),                          5, lowerRight, spareGate},
        {"Sub-Surface",    "Two Frequencies 15 + 60 kHz", pencil(Reflection, {60, 15}, 40),                      5, lowerRight, spareGate},
        {"Bolt Holes",     "Aluminum 500 kHz",            boltHole(500, false),                                  4},
        {"Bolt Holes",     "Layered Stack 200 kHz",       boltHole(200, true),                                   4},
        {"Surface Array",  "Cracks and Corrosion",        array(Orvil, Reflection, {300}, true),                 4},
        {"Surface Array",  "Flexible Array",              array(OrvilFlex, Reflection, {300}, true),             4},
        {"Surface Array",  "Freehand Scan",               array(Orvil, Reflection, {300}, false),                4},
        {"Surface Array",  "Weld Array",                  array(OrvilWeld, ReflectionPlus, {300, 150}, true),    4},
        {conductivityApplication, "Alloy Sorting 60 kHz", conductivity(60, {titanium, alloy7075, copper}, {4})},
        {conductivityApplication, "Paint Thickness 240 kHz", conductivity(240, {alloy7075, aluminum}, {4, 10})},
    };
    // clang-format on
}

/// A whole instrument in a folder that goes with it.
class Workbench {
public:
    // The array has to be attached before the controller asks for the probe, and the probe known
    // before the technique is selected.
    explicit Workbench(const TarvoTechnique& technique)
    {
        for (const FlexFamilyInfo& family : TarvoProbeInfo::FlexProbes()) {
            if (family.Assembly == technique.ArrayAssembly())
                instrument.attachArray(family.GenericBaseId);
        }
        controller.GetInitialProbeInfo();
        controller.SelectTechnique(technique);
    }

    /// Gives the technique, with the set-up as its default.
    TarvoTechnique& setUp(const Recipe& recipe)
    {
        // Everything below is measured on this recording, so the scan comes first.
        scanSpecimen();
        for (int chan = 0; chan < technique.NumRawAndMixChans(); ++chan) {
            // The coil model gives the phase of lift-off at this channel's frequency. A phase of
            // 30 degrees makes a rotation of -150, the turn that lays lift-off to the left.
            const double liftoff = std::arg(Simulated::SurfaceCoil(technique.GetChan(chan)->Freq()).liftoff(1));
            controller.SetRotation(chan, static_cast<float>(std::round(liftoff * 180 / std::numbers::pi - 180)));
            // Has to follow the rotation, since turning the signal changes the vertical height
            // that is measured here.
            scaleTo(chan, recipe.flawDivisions);
            controller.SetOriginOffset(chan, recipe.origin.h, recipe.origin.v);
            controller.SetAlarmStuff(chan, recipe.alarm);
        }
        data.depthCurves().setLenDefectRefs({7.87, 19.69, 39.37}); // 0.2, 0.5 and 1.0 mm
        // All three notches; otherwise a revolution, or a flaw's length and more.
        data.cursor().setReviewLissBufferSlices(technique.Probe() == ProbeType::Pencil ? 2 * technique.SampleRate()
                                                                                       : 150);
        // The layer channel comes right after the raw and mix channels, so its index equals their
        // count and the loop above does not reach it. It is turned first and then scaled, as they
        // are.
        if (data.LayerChanActive()) {
            // Edges and joints read as lift-off, which this channel is there to show.
            data.geometry().rotateBy(technique.NumRawAndMixChans(), 90);
            scaleTo(technique.NumRawAndMixChans(), recipe.flawDivisions);
        }
        // Puts the rotation, scale, origin and alarms chosen above into the data's technique, from
        // which the next line takes them as the default. In the other order the default would miss
        // them.
        data.saveSetupToTechnique();
        technique.setDefaultSetup(data.Technique().DefaultSetup());
        return technique;
    }

private:
    // Records six simulated seconds in 300 steps of 20 ms. The null is requested before the first
    // step, so that the recording is made with it. Acquisition is halted at the end, and the
    // recording is then read by scaleTo.
    void scanSpecimen()
    {
        controller.StartAcquisition();
        if (!controller.IsAcquiring())
            throw std::runtime_error("the instrument refuses " + technique.Name().toStdString());
        controller.nullRequested();
        for (auto time = 0ms; time < 6s; time += 20ms) {
            clock.advance(20ms);
            controller.processRefresh();
        }
        controller.HaltAcquisition();
    }

    // Changes the scale in proportion to the height found. A highest prepared value of 0.3 is 3
    // divisions; if 6 are wanted, the volts per division are halved and the signal stands twice as
    // tall. Neither the signal nor the wanted height may be zero.
    void scaleTo(int chan, float divisions)
    {
        const PreparedWindow window = data.prepared(chan);
        float highest = 0;
        window.forEachStretch([&](int first, int entries, int) {
            for (const float height : window.vert.subspan(first, entries))
                highest = std::max(highest, std::abs(height));
        });
        controller.SetVerticalVoltsPerDiv(chan, controller.GetVerticalVoltsPerDiv(chan) * 10 * highest / divisions);
    }

    // The order of the members matters: each is built from those before it, and destruction runs
    // backwards, so the folder is removed only after everything that uses it is gone.
    QTemporaryDir root;
    Platform::SteppedClock clock;
    Platform::SimulatedUnit unit{root.path().toStdString(), clock};
    FileHandler files{unit};
    SimulatedInstrument instrument{unit};
    ECController controller{unit, files, instrument};
    TarvoTechnique& technique = controller.Technique();
    ECData& data = controller.Data();
};

} // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    if (argc != 2) {
        fmt::print(stderr, "usage: default_techniques FOLDER\n");
        return 2;
    }

    for (const Recipe& recipe : recipes()) {
        TarvoTechnique technique;
        technique.setApplication(recipe.application);
        technique.setName(recipe.name);
        technique.setAccess(AccessMode::Locked);
        // Runs before the Workbench is made, whose constructor picks the array by the technique's
        // assembly.
        recipe.configure(technique);
        // Conductivity techniques are saved as configured, without a scan. For the others, setUp
        // returns a reference into the temporary Workbench, which lives until the end of the
        // statement, so the result must be assigned within it.
        if (!technique.IsConductivity())
            technique.assign(Workbench(technique).setUp(recipe), true);

        const auto file =
            std::filesystem::path(argv[1]) / fmt::format("{0} - {1}.xml", recipe.application, recipe.name);
        const QByteArray document = technique.saveTechnique();
        // The first failed write ends the run with 1. Files already written stay in the folder.
        if (const std::error_code error = Base::writeFileSafely(file, Base::bytesOf(document))) {
            fmt::print(stderr, "{0}: {1}\n", file.string(), error.message());
            return 1;
        }
    }
}
