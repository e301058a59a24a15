/*
 * Holds the built-in materials twice, in table order and by rising resistivity, and converts
 * between resistivity and the display units. The conductivity limits and MatchMaterial read the
 * sorted copy and depend on its order.
 */
#include "CoreTarvik/Model/Materials/MaterialsList.h"

#include "CoreTarvik/Model/Materials/MaterialsTable.h"
#include "Utilities/Text/Aapp.h"

MaterialsList::MaterialsList()
{
    for (const MaterialRow& row : builtInMaterials())
        materials.emplace_back(row.name, row.resistivity);
    resistivity_sorted = materials;
    std::ranges::stable_sort(resistivity_sorted, {}, &Material::resistivity);
}

QString MaterialsList::DisplayUnitString(ConductivityUnit unit)
{
    return unit == ConductivityUnit::IACS ? Aapp::Translate("%IACS") : Aapp::Translate("MS/m");
}

double MaterialsList::ResistivityToDisplayVal(double resistivity, ConductivityUnit unit)
{
    // Annealed copper, 1.7241 micro-ohm centimetres, is 100 %IACS.
    return (unit == ConductivityUnit::IACS ? 172.41 : 100) / resistivity;
}

double MaterialsList::DisplayValToResistivity(double conductivity, ConductivityUnit unit)
{
    // Conductivity is a constant over resistivity, so the same division undoes itself: 172.41 /
    // 7.184 is about 24.00, and 172.41 / 24.00 about 7.184.
    return ResistivityToDisplayVal(conductivity, unit);
}

double MaterialsList::MaxConductivity(ConductivityUnit unit) const
{
    return resistivity_sorted.front().display_val(unit);
}

double MaterialsList::MinConductivity(ConductivityUnit unit) const
{
    return resistivity_sorted.back().display_val(unit);
}

MaterialsList::Match MaterialsList::MatchMaterial(double resistivity) const
{
    const int key = Material({}, resistivity).tenkilo_resistivity;
    auto from = std::ranges::lower_bound(resistivity_sorted, key, {}, &Material::tenkilo_resistivity);
    auto to = std::ranges::upper_bound(resistivity_sorted, key, {}, &Material::tenkilo_resistivity);
    const bool exact = from != to;
    // Without a match both iterators stand at the first larger key. Stepping one back and the
    // other on takes in a neighbour on each side; at an end of the list only one is left.
    if (!exact && from != resistivity_sorted.begin())
        --from;
    if (!exact && to != resistivity_sorted.end())
        ++to;
    return {{from, to}, exact};
}
