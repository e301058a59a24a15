#pragma once

#include "CoreTarvik/Model/Materials/Material.h"

#include <vector>

// The lists of reference values of techniques and data set-ups: their text forms, order and comparison.
// The parsers throw `Base::CorruptData`.

[[nodiscard]] QString createDoublesString(const std::vector<double>& values);
[[nodiscard]] std::vector<double> parseDoublesString(const QString& text);

[[nodiscard]] QString createMaterialsString(const std::vector<Material>& materials);
/// `divisor` turns the stored integers into micro-ohm centimetres.
[[nodiscard]] std::vector<Material> parseMaterialsString(const QString& text, double divisor = 10000);

/// Ascending, without values that lie within 0.001 of the one before.
[[nodiscard]] std::vector<double> sortedReferences(std::vector<double> values);
/// By rising conductivity. Of two that are all but equal one stays, a named one if there is one.
[[nodiscard]] std::vector<Material> sortedReferences(std::vector<Material> materials);

/// Names do not count.
[[nodiscard]] bool differs(const std::vector<Material>& a, const std::vector<Material>& b);
