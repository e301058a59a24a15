/*
 * Turns palette descriptors such as "Blue-6" into colours and back, and labels the zones those
 * colours belong to. A descriptor is looked up in the table of base colours, and its lightness
 * step is applied later, when Color() shifts the base colour's lightness in HSL space.
 * CustomPalette holds one PaletteColor per zone, gives each its zone once on construction and
 * afterwards replaces just the colours. Zone labels are built on request from the technique's
 * current bounds, so nothing here has to be refreshed when those change.
 */
#include "CoreTarvik/Model/Display/CustomPalette.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Model/TarvoTechnique.h"
#include "Utilities/Text/Aapp.h"

using Utilities::format;

namespace {

struct NamedColor {
    const char* name;
    Rgb color;
};

// The names serve both as translation keys and as the text in descriptors, so a descriptor written
// with a name that is later changed here no longer parses. The order is that of CustomChoices.
constexpr NamedColor baseColors[] = {
    {TR_KEY("Gray"), {128, 128, 128}},  {TR_KEY("Tan"), {210, 180, 140}},
    {TR_KEY("Violet"), {255, 20, 147}}, {TR_KEY("Red"), {255, 0, 0}},
    {TR_KEY("Coral"), {250, 128, 114}}, {TR_KEY("Orange"), {255, 165, 0}},
    {TR_KEY("Yellow"), {255, 255, 0}},  {TR_KEY("Chartreuse"), {181, 255, 42}},
    {TR_KEY("Green"), {0, 255, 0}},     {TR_KEY("Aquamarine"), {92, 210, 178}},
    {TR_KEY("Cyan"), {0, 255, 255}},    {TR_KEY("Cadet Blue"), {13, 170, 255}},
    {TR_KEY("Blue"), {22, 108, 255}},   {TR_KEY("Purple"), {122, 111, 226}},
};

// In zone order from the most negative, with Gray-6 in the middle. It needs exactly one entry per
// zone, or ParseDescriptor ignores it and a new palette stays black.
constexpr char defaultPalette[] = "Blue-0,Blue-6,Gray-10,Gray-8,Gray-8,Gray-6,Gray-4,Gray-4,Gray-0,Red-6,Red-0";

/// Hue in degrees; saturation and lightness from 0 to 1.
struct Hsl {
    double h, s, l;
};

Hsl RgbToHsl(Rgb color)
{
    const double r = color.r / 255.0, g = color.g / 255.0, b = color.b / 255.0;
    const auto [min, max] = std::minmax({r, g, b});
    const double l = (max + min) / 2, range = max - min;
    // A grey has no hue, and the divisions below would be by zero.
    if (range == 0)
        return {0, 0, l};

    const double dr = (max - r) / range, dg = (max - g) / range, db = (max - b) / range;
    // Red, green and blue sit at 0, 2 and 4 sixths of the circle, and the other two channels pull
    // the hue to either side. For {255, 20, 147} this gives 60 * (0.46 - 1), about -32, which the
    // next line turns into 328.
    const double h = 60 * (r == max ? db - dg : g == max ? 2 + dr - db : 4 + dg - dr);
    return {h < 0 ? h + 360 : h, l <= 0.5 ? range / (max + min) : range / (2 - max - min), l};
}

// The value of one channel, from q1 at the lowest to q2 at the highest, with a linear ramp of 60
// degrees between them. One wrap is enough because HslToRgb passes hues from -120 to 480.
double QqhToRgb(double q1, double q2, double hue)
{
    hue += hue > 360 ? -360 : hue < 0 ? 360 : 0;
    if (hue < 60)
        return q1 + (q2 - q1) * hue / 60;
    if (hue < 180)
        return q2;
    return hue < 240 ? q1 + (q2 - q1) * (240 - hue) / 60 : q1;
}

Rgb HslToRgb(Hsl color)
{
    const auto [h, s, l] = color;
    // The highest and lowest channel, with the lightness as their mean. Pure red (0, 1, 0.5) gives
    // q2 = 1 and q1 = 0, and the hues 120, 0 and -120 then yield 1, 0 and 0.
    const double q2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double q1 = 2 * l - q2;
    const auto channel = [=](double hue) { return Base::roundTo<std::uint8_t>(QqhToRgb(q1, q2, hue) * 255); };
    return {channel(h + 120), channel(h), channel(h - 120)};
}

/// The signal amplitudes, in divisions, that bound the zones.
struct ZoneBounds {
    float null, inner;
    bool absolute;
    static constexpr float outer = 5;
};

QString number(float value, const QString& form)
{
    return Utilities::formatValue(value, Aapp::Translate(form), Aapp::Culture());
}

/// Zones are counted in steps from the middle one, negative below it.
QString labelWithRange(int step, ZoneBounds bounds)
{
    // Indexed by the distance from the middle zone, so the order must follow PaletteZone outwards
    // from Mid. The bounds are magnitudes; the sign comes from the format.
    const std::pair<const char*, float> zones[] = {
        {TR_KEY("Null Mid"), 0},
        {TR_KEY("Null End"), bounds.null},
        {TR_KEY("Inner Begin"), bounds.null},
        {TR_KEY("Inner End"), bounds.inner},
        {TR_KEY("Outer Begin"), bounds.inner},
        {TR_KEY("Outer End"), bounds.outer},
    };
    const auto [label, bound] = zones[std::abs(step)];
    const char* const form = step < 0 ? "( -0.0## )" : step > 0 ? "( +0.0## )" : "( 0.0 )";
    const QString range = step < 0 && bounds.absolute ? Aapp::Translate("( n/a )") : number(bound, form);
    return format("{0} {1}", Aapp::Translate(label), range);
}

QString labelAsRange(int step, ZoneBounds bounds)
{
    if (step < 0 && bounds.absolute)
        return Aapp::Translate("( n/a )");

    const char* const form = step < 0 ? "-0.0##" : "0.0##";
    const QString zero = number(0, "0.0"), null = number(bounds.null, form);
    const QString inner = number(bounds.inner, form), outer = number(bounds.outer, form);
    // The two ends of a section share a range and differ in the last word. With bounds 0.5 and 2,
    // steps 2 and 3 both cover 0.5 to 2, as Start and as End.
    switch (std::abs(step)) {
    case 0: return Aapp::Translate("{0} to {1}{2} Start: ", zero, bounds.absolute ? "" : "±", null);
    case 1: return Aapp::Translate("{0} to {1} End: ", zero, null);
    case 2: return Aapp::Translate("{0} to {1} Start: ", null, inner);
    case 3: return Aapp::Translate("{0} to {1} End: ", null, inner);
    case 4: return Aapp::Translate("{0} to {1} Start: ", inner, outer);
    default: return step < 0 ? Aapp::Translate("{0} and below: ", outer) : Aapp::Translate("{0} and above: ", outer);
    }
}

QString descriptorOf(const QString& name, int lightness)
{
    return name + '-' + QString::number(lightness);
}

} // namespace

PaletteColor::PaletteColor(const QString& descriptor, PaletteZone zone) : zone(zone)
{
    ParseBaseDescriptor(descriptor);
}

std::vector<PaletteColor> PaletteColor::CustomChoices(int lightness)
{
    std::vector<PaletteColor> choices;
    for (const NamedColor& base : baseColors)
        choices.emplace_back(descriptorOf(base.name, lightness));
    return choices;
}

Rgb PaletteColor::MergeTo(Rgb a, Rgb b, double fraction)
{
    // Works on int because the difference may be negative: from 200 to 100 at 0.25 is 200 - 25 =
    // 175. The fraction must lie from 0 to 1 for the result to fit a byte.
    const auto merge = [fraction](int from, int to) {
        return static_cast<std::uint8_t>(from + Base::roundTo((to - from) * fraction));
    };
    return {merge(a.r, b.r), merge(a.g, b.g), merge(a.b, b.b)};
}

Rgb PaletteColor::Color() const
{
    // Returns the table's colour exactly, without a round trip through HSL.
    if (lightness == baseLightness)
        return basecolor;

    // Grey has only its lightness to tell zones apart, so it reaches further.
    const bool lighter = lightness > baseLightness;
    const double reach = basename != u"Gray" ? 0.5 : lighter ? 0.8 : 0.6;
    // Moves the lightness part of the way to white or black, never all of it. Gray-10 goes 0.8 of
    // the way from 128 to 255 and gives 230; Gray-0 keeps 0.4 of 128 and gives 51.
    const double distance = std::abs(static_cast<double>(lightness) - baseLightness) / baseLightness * reach;
    Hsl color = RgbToHsl(basecolor);
    color.l = lighter ? color.l + (1 - color.l) * distance : (1 - distance) * color.l;
    return HslToRgb(color);
}

QString PaletteColor::Name() const
{
    return descriptorOf(Aapp::Translate(basename), lightness);
}

QString PaletteColor::ZoneName(bool withRange, const TarvoTechnique& technique) const
{
    if (zone == PaletteZone::None)
        return {};
    // NegInnerEnd, for one, is 2 - 5 = -3. None has no place on this scale and has returned
    // already.
    const int step = static_cast<int>(zone) - static_cast<int>(PaletteZone::Mid);
    const ZoneBounds bounds{technique.CscanShadeF2(), technique.CscanShadeF1(),
                            technique.CscanColorMode() != ColorMode::Normal};
    return withRange ? labelWithRange(step, bounds) : labelAsRange(step, bounds);
}

bool PaletteColor::Matches(const PaletteColor& other) const
{
    // Neither the name nor the zone counts.
    return basecolor == other.basecolor && lightness == other.lightness;
}

void PaletteColor::Assign(const PaletteColor& other)
{
    basecolor = other.basecolor;
    basename = other.basename;
    lightness = other.lightness;
}

QString PaletteColor::CreateBaseDescriptor() const
{
    return descriptorOf(basename, lightness);
}

bool PaletteColor::ParseBaseDescriptor(const QString& descriptor)
{
    // Splits at the first dash. The fields are set after both parts have passed, so a failure
    // leaves the old colour whole.
    const QString name = descriptor.section('-', 0, 0);
    bool isNumber = false;
    const int step = descriptor.section('-', 1).toInt(&isNumber);
    const auto base = std::ranges::find_if(baseColors, [&](const NamedColor& row) { return name == row.name; });
    if (!isNumber || base == std::end(baseColors))
        return false;

    basecolor = base->color;
    basename = name;
    lightness = step;
    return true;
}

CustomPalette::CustomPalette()
{
    // An empty descriptor does not parse, so this sets the zones alone; the colours follow from
    // the default palette, and parsing never touches a zone.
    for (std::size_t zone = 0; zone < colors.size(); ++zone)
        colors[zone] = PaletteColor({}, static_cast<Zone>(zone));
    ParseDescriptor(defaultPalette);
}

QString CustomPalette::Name()
{
    return Aapp::Translate("Custom");
}

bool CustomPalette::Matches(const CustomPalette& other) const
{
    return std::ranges::equal(colors, other.colors, &PaletteColor::Matches);
}

QString CustomPalette::CreateDescriptor() const
{
    QStringList zones;
    for (const PaletteColor& color : colors)
        zones << color.CreateBaseDescriptor();
    return zones.join(',');
}

void CustomPalette::ParseDescriptor(const QString& descriptor)
{
    const QStringList zones = (descriptor.isEmpty() ? defaultPalette : descriptor).split(',');
    if (zones.size() == std::ssize(colors))
        for (std::size_t zone = 0; zone < colors.size(); ++zone)
            colors[zone].ParseBaseDescriptor(zones[static_cast<qsizetype>(zone)]);
}
