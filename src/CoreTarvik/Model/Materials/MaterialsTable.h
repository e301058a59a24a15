#pragma once

#include <span>

struct MaterialRow {
    const char* name;
    double resistivity; ///< Micro-ohm centimetres at 20 °C.
};

[[nodiscard]] std::span<const MaterialRow> builtInMaterials();
