#pragma once

#include "CoreTarvik/Data/Calibration/ConductivityCurves.h"

#include <QByteArray>

namespace Utilities {
class XmlElement;
class XmlWriter;
} // namespace Utilities

/// The conductivity calibration as a file of its own, and the four attributes that it shares with the data set-up.
namespace ConductivityFile {

using PointGroups = std::vector<std::vector<EcDataPoint>>;

[[nodiscard]] QByteArray write(const ConductivityPoints& points);
/// None unless the file is sound and gives a whole calibration.
[[nodiscard]] std::optional<ConductivityCurves> read(QByteArrayView document);

/// The instrument's settings of `points`, with `groups` as the points.
void storeCalPts(Utilities::XmlWriter& writer, const ConductivityPoints& points, const PointGroups& groups);
/// Sets the instrument's settings and the points, and leaves the references. Throws `Base::CorruptData`.
void loadCalPts(const Utilities::XmlElement& element, ConductivityPoints& points);

} // namespace ConductivityFile
