/*
 * Tests a probe's id against its family by prefix, and words generic and specific names from the
 * same base texts.
 */
#include "CoreTarvik/Model/Probe/FlexFamilyInfo.h"

bool FlexFamilyInfo::Matches(const QString& id) const
{
    return id.startsWith(GenericBaseId) || (!LegacyId.isEmpty() && id == LegacyId);
}

QString FlexFamilyInfo::GenericId() const
{
    return GenericIsSpecific ? GenericBaseId : GenericBaseId + "…";
}

QString FlexFamilyInfo::SpecificDescription(const QString& id) const
{
    if (GenericIsSpecific)
        return GenericBaseDescription;
    // An id that matched through LegacyId lacks the prefix, so no member can be read from it.
    if (!id.startsWith(GenericBaseId))
        return GenericBaseDescription + '?';
    return GenericBaseDescription + (id == GenericBaseId ? "…" : id.mid(GenericBaseId.size()));
}
