#pragma once

#include "CoreTarvik/Model/Materials/Material.h"

#include <vector>

/// The built-in materials from which conductivity references are chosen.
class MaterialsList {
public:
    MaterialsList();

    std::vector<Material> materials;          ///< By name.
    std::vector<Material> resistivity_sorted; ///< The best conductor first.

    [[nodiscard]] static QString DisplayUnitString(ConductivityUnit unit);
    [[nodiscard]] static double ResistivityToDisplayVal(double resistivity, ConductivityUnit unit);
    [[nodiscard]] static double DisplayValToResistivity(double conductivity, ConductivityUnit unit);

    [[nodiscard]] double MaxConductivity(ConductivityUnit unit) const;
    [[nodiscard]] double MinConductivity(ConductivityUnit unit) const;

    struct Match {
        std::vector<Material> materials;
        bool exact = false;
    };
    /// Every material of that resistivity; failing that, its neighbour on each side that has one.
    [[nodiscard]] Match MatchMaterial(double resistivity) const;
};
