#pragma once

#include "CoreTarvik/Model/Display/DisplayTypes.h"

#include <QString>

/// A conductivity reference. One that was entered as a value has no name.
struct Material {
    Material() : Material("Admiralty Brass", 7.184) {}
    Material(QString name, double resistivity);

    QString name;
    double resistivity;      ///< Micro-ohm centimetres.
    int tenkilo_resistivity; ///< The resistivity times 10000: the exact key for comparisons and files.

    [[nodiscard]] bool matches(const Material& other) const
    {
        return tenkilo_resistivity == other.tenkilo_resistivity && name == other.name;
    }
    bool operator==(const Material& other) const { return matches(other); }

    [[nodiscard]] double pct_iacs() const { return display_val(ConductivityUnit::IACS); }
    [[nodiscard]] double mega_siemens_per_meter() const { return display_val(ConductivityUnit::SIEMENS_PER_METER); }
    [[nodiscard]] double display_val(ConductivityUnit unit) const;
    /// Such as "24.00 %IACS".
    [[nodiscard]] QString display_string(ConductivityUnit unit) const;
    /// `display_string` and the name, cut to that length; the word "material" when there is no name or no room.
    [[nodiscard]] QString description(int maxNameLength, ConductivityUnit unit) const;
};
