#pragma once

#include "Utilities/Text/Culture.h"

#include <QDateTime>

namespace Utilities {

/// The date forms of `formatValue`.
[[nodiscard]] QString formatDate(const QDateTime& time, const QString& form, const Culture& culture);

} // namespace Utilities
