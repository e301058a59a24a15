#pragma once

#include "CoreTarvik/Model/Display/Rgb.h"

#include <QString>

#include <array>
#include <vector>

class TarvoTechnique;

/// The colour of one zone of a custom palette: one of fourteen base colours at one of eleven steps of lightness.
class PaletteColor {
public:
    /// From the most negative signal to the most positive.
    enum class PaletteZone {
        NegOuterEnd,
        NegOuterBeg,
        NegInnerEnd,
        NegInnerBeg,
        NegMidEnd,
        Mid,
        PosMidEnd,
        PosInnerBeg,
        PosInnerEnd,
        PosOuterBeg,
        PosOuterEnd,
        None,
    };

    static constexpr int darkest = 0, baseLightness = 5, lightest = 10;

    /// Black, when the descriptor does not parse.
    explicit PaletteColor(const QString& descriptor = {}, PaletteZone zone = PaletteZone::None);

    /// The base colours at that lightness.
    [[nodiscard]] static std::vector<PaletteColor> CustomChoices(int lightness);
    /// The colour that lies that fraction of the way from `a` to `b`.
    [[nodiscard]] static Rgb MergeTo(Rgb a, Rgb b, double fraction);

    [[nodiscard]] PaletteZone Zone() const { return zone; }
    [[nodiscard]] Rgb BaseColor() const { return basecolor; }
    [[nodiscard]] const QString& BaseName() const { return basename; }
    [[nodiscard]] int Lightness() const { return lightness; }
    void setLightness(int step) { lightness = step; }
    /// The base colour at this lightness.
    [[nodiscard]] Rgb Color() const;
    /// The descriptor, translated.
    [[nodiscard]] QString Name() const;
    /// The zone's label in the editor, with the bounds that the technique gives it.
    [[nodiscard]] QString ZoneName(bool withRange, const TarvoTechnique& technique) const;

    [[nodiscard]] bool Matches(const PaletteColor& other) const;
    /// Takes the colour and keeps the zone.
    void Assign(const PaletteColor& other);

    /// Such as "Cadet Blue-7". A text that does not parse changes nothing.
    [[nodiscard]] QString CreateBaseDescriptor() const;
    bool ParseBaseDescriptor(const QString& descriptor);

private:
    PaletteZone zone;
    Rgb basecolor;
    QString basename;
    int lightness = baseLightness;
};

/// The operator's own C-scan colours, one for each zone.
class CustomPalette {
public:
    using Zone = PaletteColor::PaletteZone;
    using Colors = std::array<PaletteColor, static_cast<std::size_t>(Zone::None)>;

    /// Blue through grey to red.
    CustomPalette();

    [[nodiscard]] static QString Name();

    [[nodiscard]] const Colors& ZoneColors() const { return colors; }
    [[nodiscard]] const PaletteColor& operator[](Zone zone) const { return colors.at(static_cast<std::size_t>(zone)); }
    void setColor(Zone zone, const PaletteColor& color) { colors.at(static_cast<std::size_t>(zone)).Assign(color); }

    [[nodiscard]] bool Matches(const CustomPalette& other) const;
    bool operator==(const CustomPalette& other) const { return Matches(other); }

    [[nodiscard]] QString CreateDescriptor() const;
    /// An empty text is the default palette. A zone that does not parse keeps its colour; all do, unless there are
    /// eleven.
    void ParseDescriptor(const QString& descriptor);

private:
    Colors colors;
};
