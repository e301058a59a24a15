#pragma once

#include "CoreTarvik/Data/ECChannel.h"

#include <QByteArray>

class ECData;

/// All about showing and judging data that is not part of the technique: nulls, rotations, scales, alarm areas, mixes
/// and calibration points. It is "datasetup.xml", a technique's default set-up and a block of every recording.
namespace DataSetup {

[[nodiscard]] QByteArray saveSetup(const ECData& data);
/// The same, claiming only these coils as visible.
[[nodiscard]] QByteArray saveSetup(const ECData& data, ECChannel::CoilRange visible);

enum class Nulls { Load, Keep };

/// A failure is logged and applies nothing.
bool loadSetup(ECData& data, QByteArrayView document, Nulls nulls = Nulls::Load);
/// Whether `loadSetup` would succeed.
[[nodiscard]] bool isSound(QByteArrayView document);
/// The same set-up without its conductivity or coating liftoff points. One that cannot be read stays as it is.
[[nodiscard]] QString withoutCalPts(const QString& document);

} // namespace DataSetup
