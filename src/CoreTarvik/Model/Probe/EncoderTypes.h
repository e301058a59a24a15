#pragma once

#include <QObject>

/// The choices of a probe's encoders. Files store the members' names.
inline namespace EncoderTypes {
Q_NAMESPACE

enum class EncoderAssemblyType { None, Orvil, OrvilFlex, Traverin, Lumbrel, Druva, Custom };
Q_ENUM_NS(EncoderAssemblyType)

enum class WheelEncoderType { OrvilInline, OrvilFlexInline, Traverin, Lumbrel, Druva, Custom };
Q_ENUM_NS(WheelEncoderType)

enum class CountDirection { Normal, Reverse };
Q_ENUM_NS(CountDirection)

} // namespace EncoderTypes
