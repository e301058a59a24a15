#pragma once

#include <QStringList>
#include <QTimeZone>

#include <algorithm>

namespace Platform {

/// "UTC", and the places of the host's time-zone database, in its order. The zone `inUse` is among them even where
/// the database lists it under no place, as it does "Etc/UTC", so that the zone in use can always be shown.
[[nodiscard]] inline QStringList installedTimeZones(const QString& inUse)
{
    QStringList names{"UTC"};
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
        if (id.contains('/'))
            names << QString::fromUtf8(id);
    }
    if (!inUse.isEmpty() && !names.contains(inUse))
        names.insert(std::lower_bound(names.begin() + 1, names.end(), inUse), inUse);
    return names;
}

} // namespace Platform
