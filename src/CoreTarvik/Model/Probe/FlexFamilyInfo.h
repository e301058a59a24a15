#pragma once

#include "CoreTarvik/Model/Technique/TechniqueTypes.h"

#include <QString>

/// A family of surface-array probes: the ids of its members and the geometry of their coils, in cm.
struct FlexFamilyInfo {
    ArrayAssembly Assembly = ArrayAssembly::Orvil;
    QString GenericBaseId;          ///< What every member's id begins with.
    QString GenericBaseDescription; ///< What every member's part number begins with.
    QString LegacyId;               ///< A whole id that older members have instead.
    bool GenericIsSpecific = false; ///< The base id is the whole id.
    float BraceletSep = 0.4826f;    ///< Between the rows of coils.
    float AbsoluteSensingWidth = 4.3942f;
    float ReflectionSensingWidth = 4.0005f;
    float KellSep = 0; ///< To the cross coils.
    float KellSensingWidth = 0;

    [[nodiscard]] bool Matches(const QString& id) const;
    [[nodiscard]] QString GenericId() const;
    [[nodiscard]] QString SpecificDescription(const QString& id) const;
};
