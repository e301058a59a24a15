// Writes the factory conductivity curves of the simulated probe, from its coil model:
//
//     factory_curves package/Assets

#include "Base/Rounding.h"
#include "Base/SafeFile.h"
#include "CoreTarvik/Data/Calibration/GoldenCurves.h"
#include "CoreTarvik/Data/Files/ConductivityFile.h"
#include "Instrument/Simulated/FrontEnd.h"
#include "Instrument/Simulated/Specimens/Coupons.h"

#include <fmt/core.h>

namespace {

constexpr float DriveVolts = 19;
constexpr int GainDb = 22;
constexpr double ResistivityOfOnePercent = 172.41; // Micro-ohm centimetres.

// Both span all that the instrument reports, in steps over which the curves bend about equally.
// The first and the last material fix the turn of the plane. The two best conductors hardly move with frequency, so
// with them there every other angle rises steadily from file to file, which interpolating between the files relies on.
constexpr double PercentsIacs[] = {110, 0.5, 0.8, 1.3, 2, 3, 4.5, 6.5, 9.5, 14, 20, 28, 40, 56, 80};
constexpr double LiftoffsMils[] = {3, 7, 12, 18, 26, 36, 48, 63, 80};

ConductivityPoints calibrationAt(int hertz, const Simulated::CoilModel& coil)
{
    ConductivityPoints points{.liftoff_refs{std::begin(LiftoffsMils), std::end(LiftoffsMils)},
                              .cond_freq = hertz,
                              .cond_drive = DriveVolts,
                              .cond_gain = GainDb};
    for (const double percent : PercentsIacs)
        points.cond_refs.emplace_back(QString(), ResistivityOfOnePercent / percent);

    const double countsPerResponse = DriveVolts * std::pow(10.0, GainDb / 20.0) * Simulated::FrontEnd::CountsPerVolt;
    for (int level = 0; level <= std::ssize(LiftoffsMils); ++level) {
        const double mils = level == 0 ? 0 : LiftoffsMils[level - 1];
        for (int material = 0; const double percent : PercentsIacs) {
            const auto counts = countsPerResponse * Simulated::Coupons::response(coil, hertz, percent, mils);
            points.setConductivityCalPoint(
                level, material++,
                {Base::roundTo<std::int16_t>(counts.real()), Base::roundTo<std::int16_t>(counts.imag())});
        }
    }
    return points;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fmt::print(stderr, "usage: factory_curves FOLDER\n");
        return 2;
    }
    const Simulated::CoilModel coil;
    for (const int hertz : GoldenFrequencies) {
        const auto file = std::filesystem::path(argv[1]) / fmt::format("calpts{}kHz.xml", hertz / 1000);
        const QByteArray document = ConductivityFile::write(calibrationAt(hertz, coil));
        if (const std::error_code error = Base::writeFileSafely(file, Base::bytesOf(document))) {
            fmt::print(stderr, "{}: {}\n", file.string(), error.message());
            return 1;
        }
    }
}
