/*
 * Turns lists of reference values into text joined by a separator and back, and puts such lists in
 * order without near duplicates. A material takes two neighbouring pieces, its resistivity as an
 * integer and then its name, so its parser walks the pieces in steps of two. Both parsers go
 * through piecesOf and numberOf, which settle how empty text and bad numbers are treated.
 */
#include "CoreTarvik/Model/Technique/ReferenceLists.h"

#include "Utilities/Text/Format.h"
#include "Utilities/Xml/XmlElement.h"

namespace {

constexpr char separator = '|';
// Stands in for an empty name in the text, and is turned back into an empty name on reading.
constexpr char unnamed[] = "Custom";

/// References this close would give a calibration curve two values at one reading.
bool tooClose(double a, double b)
{
    return std::abs(a - b) < 0.001;
}

QStringList piecesOf(const QString& text)
{
    // Splitting empty text would give one empty piece, not none, and numberOf would then have to
    // parse it.
    return text.isEmpty() ? QStringList() : text.split(separator);
}

double numberOf(const QString& piece)
{
    if (const std::optional<double> value = Utilities::parseValue<double>(piece))
        return *value;
    throw Base::CorruptData("a reference value is not a number");
}

} // namespace

QString createDoublesString(const std::vector<double>& values)
{
    QStringList pieces;
    for (const double value : values)
        pieces << Utilities::formatValue(value, "0.0000");
    return pieces.join(separator);
}

std::vector<double> parseDoublesString(const QString& text)
{
    std::vector<double> values;
    std::ranges::transform(piecesOf(text), std::back_inserter(values), numberOf);
    return values;
}

QString createMaterialsString(const std::vector<Material>& materials)
{
    QStringList pieces;
    for (const Material& material : materials)
        pieces << QString::number(material.tenkilo_resistivity) << (material.name.isEmpty() ? unnamed : material.name);
    return pieces.join(separator);
}

std::vector<Material> parseMaterialsString(const QString& text, double divisor)
{
    const QStringList pieces = piecesOf(text);
    if (pieces.size() % 2 != 0)
        throw Base::CorruptData("a reference material has no name");
    std::vector<Material> materials;
    // With a divisor of 10000, a stored 17241 is read as 1.7241.
    for (qsizetype i = 0; i < pieces.size(); i += 2)
        materials.emplace_back(pieces[i + 1] == unnamed ? QString() : pieces[i + 1], numberOf(pieces[i]) / divisor);
    return materials;
}

std::vector<double> sortedReferences(std::vector<double> values)
{
    std::ranges::sort(values);
    std::vector<double> kept;
    // Each value is held against the last one kept, not the last one seen: of 1.0000, 1.0006 and
    // 1.0012 the first and third stay.
    for (const double value : values)
        if (kept.empty() || !tooClose(kept.back(), value))
            kept.push_back(value);
    return kept;
}

std::vector<Material> sortedReferences(std::vector<Material> materials)
{
    std::ranges::stable_sort(materials, {}, &Material::resistivity);
    // Falling resistivity is rising conductivity.
    std::ranges::reverse(materials);
    std::vector<Material> kept;
    for (const Material& material : materials) {
        if (kept.empty() || !tooClose(kept.back().resistivity, material.resistivity))
            kept.push_back(material);
        else if (!material.name.isEmpty())
            kept.back() = material;
    }
    return kept;
}

bool differs(const std::vector<Material>& a, const std::vector<Material>& b)
{
    return !std::ranges::equal(a, b, {}, &Material::tenkilo_resistivity, &Material::tenkilo_resistivity);
}
