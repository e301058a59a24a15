/*
 * Builds techniques from short recipes and reads their channels back as plain vectors. A Recipe
 * holds the settings, Technique's constructor applies them through the setters, and the templated
 * reader collects one value per channel so that a test can compare whole lists at once.
 */
#pragma once

#include "CoreTarvik/Model/TarvoTechnique.h"
#include "support/Support.h"

/// Enough settings to decide a technique's channels.
struct Recipe {
    ProbeType probe = ProbeType::Pencil;
    DriveMode mode = DriveMode::Absolute;
    int freqs = 1;
    MultiDriveConfigMode multiDrive = MultiDriveConfigMode::Normal;
    ArrayAssembly assembly = ArrayAssembly::Orvil;
};

inline const Recipe multiDrive{ProbeType::RotatingScanner, DriveMode::ReflectionPlusAbsolute, 2};
inline const Recipe weld{.probe = ProbeType::SurfaceArray,
                         .mode = DriveMode::ReflectionPlus,
                         .freqs = 2,
                         .assembly = ArrayAssembly::OrvilWeld};

struct Technique : TarvoTechnique {
    Technique() = default;
    // Settings left out of the recipe keep its defaults, so {ProbeType::SurfaceArray} gives one
    // frequency in Absolute mode.
    Technique(const Recipe& recipe)
    {
        setMotor(MotorType::Druva);
        setArrayAssembly(recipe.assembly);
        setProbe(recipe.probe);
        setMode(recipe.mode);
        setNumFreqs(recipe.freqs, recipe.multiDrive);
    }

    /// One value of every raw and mix channel.
    template <class Getter>
    [[nodiscard]] auto each(Getter get) const
    {
        // The element type follows the getter, so reading Freq gives a vector of int.
        std::vector<std::invoke_result_t<Getter, TarvoTechChannel&>> values;
        for (int chan = 0; chan < NumRawAndMixChans(); ++chan)
            values.push_back(std::invoke(get, *GetChan(chan)));
        return values;
    }

    [[nodiscard]] std::vector<int> freqs() const { return each(&TarvoTechChannel::Freq); }
    [[nodiscard]] std::vector<ChanType> types() const { return each(&TarvoTechChannel::Type); }
};
