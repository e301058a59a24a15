#pragma once

#include "Utilities/Text/Aapp.h"

#include <array>

/// The characters on the keyboard's four upper rows in one language, a character a key.
struct KeyboardLayout {
    static constexpr int rows = 4;
    using Rows = std::array<QStringView, rows>;

    Rows plain;
    QStringView shiftedNumberRow;
    Rows symbols; ///< A blank, or the end of the text, is a key that types nothing.

    [[nodiscard]] static const KeyboardLayout& of(Aapp::Language language);

    /// Empty for a key that types nothing in this layer.
    [[nodiscard]] QString label(int row, int column, bool shifted, bool symbolsLayer) const;
};
