#pragma once

#include "CoreTarvik/Model/Display/CustomPalette.h"
#include "CoreTarvik/Model/Technique/TechniqueTypes.h"

/// The colours of signed signal values on C-scans and waterfalls. Full scale is 0.5. Each side of zero has a null, an
/// inner and an outer section of three colours each.
class CscanPalette {
    Q_GADGET

public:
    enum class Preset {
        GrayScale,
        GrayInverse,
        Normal,
        StarkRed,
        AbsoluteNormal,
        AbsoluteGrayScale,
        AbsoluteGrayInverse,
        AbsoluteStarkRed,
    };
    Q_ENUM(Preset)

    /// Turns the magnitudes up to `upper` into a position among a side's nine colours.
    struct Section {
        float upper = 0, slope = 0, offset = 0;

        bool operator==(const Section&) const = default;
    };
    /// By section, each from zero outwards.
    using Ramp = std::array<std::array<Rgb, 3>, 3>;

    static constexpr float fullScale = 0.5f;

    std::array<Section, 3> SectionCoefs;
    Ramp Positives;
    Ramp Negatives;
    QString Name;

    CscanPalette() { CreatePreset(Preset::Normal, false, 0.1f, 0.3f); }

    /// `first` and `second` end the null and the inner section; `minimal` gives each section one flat colour.
    void CreatePreset(Preset preset, bool minimal, float first, float second);
    void CreateCustom(const CustomPalette& palette, bool absolute, bool minimal, float first, float second);
    /// The map that a technique's C-scan settings describe.
    void CreateFor(const TarvoTechnique& technique);
    [[nodiscard]] static Preset DeterminePreset(bool absolute, GrayMode grayMode);

    /// Blends neighbouring colours, or else moves between them in soft steps.
    [[nodiscard]] Rgb GetColor(float value, bool interpolate) const;

    bool operator==(const CscanPalette&) const = default;

private:
    void setSections(bool minimal, float first, float second);
};
