/*
 * Builds a material with its integer key and words its conductivity for display, leaving the unit
 * arithmetic to MaterialsList.
 */
#include "CoreTarvik/Model/Materials/Material.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Model/Materials/MaterialsList.h"
#include "Utilities/Text/Aapp.h"

// Rounding makes the key exact: 7.184 gives 71840 whatever the last bits of the product.
Material::Material(QString name, double resistivity)
    : name(std::move(name)), resistivity(resistivity), tenkilo_resistivity(Base::roundTo(resistivity * 10000))
{
}

double Material::display_val(ConductivityUnit unit) const
{
    return MaterialsList::ResistivityToDisplayVal(resistivity, unit);
}

QString Material::display_string(ConductivityUnit unit) const
{
    return Utilities::format(Aapp::Culture(), "{0:0.00} {1}", display_val(unit),
                             MaterialsList::DisplayUnitString(unit));
}

QString Material::description(int maxNameLength, ConductivityUnit unit) const
{
    const QString conductivity = display_string(unit) + ' ';
    if (maxNameLength == 0 || name.isEmpty())
        return conductivity + Aapp::Translate("material");
    // The dots come on top of the limit: "Admiralty Brass" cut to 9 gives "Admiralty...".
    return conductivity + (name.size() > maxNameLength ? name.left(maxNameLength) + "..." : name);
}
