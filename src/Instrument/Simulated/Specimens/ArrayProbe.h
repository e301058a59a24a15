#pragma once

#include <QString>

#include <array>

namespace Simulated {

/// An array probe that can be plugged in. Lengths in cm.
struct ArrayProbe {
    const char* partNumber;
    const char* name;
    double rowSpacing = 0.4826;
    double absoluteWidth = 4.3942;
    double reflectionWidth = 4.0005;
    double crossCoilSpacing = 0; ///< Along the scan; the rows lie half way between the two.
    double crossCoilWidth = 0;

    /// The model of that family. An unknown part number gives the rigid one.
    [[nodiscard]] static const ArrayProbe& find(const QString& partNumber);
};

constexpr std::array<ArrayProbe, 6> ArrayProbes{{
    {"QMBT-620", "Rigid array"},
    {"ORVIL-K0", "Flexible array"},
    {"ORVIL-KA", "Low-frequency array", 0.8001, 11.811, 10.668},
    {"ORVILW-K0", "Weld array", 0.4826, 4.3942, 4.0005, 1.5, 0.508},
    {"ORVILT-K001", "Narrow tape array", 0.13709, 2.7305, 2.400054},
    {"ORVILT-K002", "Wide tape array", 0.27713, 5.461, 4.7998624},
}};

inline const ArrayProbe& ArrayProbe::find(const QString& partNumber)
{
    for (const ArrayProbe& probe : ArrayProbes)
        if (partNumber.startsWith(probe.partNumber))
            return probe;
    return ArrayProbes.front();
}

} // namespace Simulated
