#pragma once

#include <QStringList>
#include <QTimeZone>

namespace Platform {

/// "UTC", and the places of the host's time-zone database.
[[nodiscard]] inline QStringList installedTimeZones()
{
    QStringList names{"UTC"};
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
        if (id.contains('/'))
            names << QString::fromUtf8(id);
    }
    return names;
}

} // namespace Platform
