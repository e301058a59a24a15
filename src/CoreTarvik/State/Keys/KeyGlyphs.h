#pragma once

#include <QChar>

/// The characters that stand for keys in the help line.
namespace KeyGlyphs {

inline constexpr QChar upDown{0x21C5};
inline constexpr QChar leftRight{0x21C6};
inline constexpr QChar selectKey{0x25A3};
inline constexpr QChar run{0x25B6}; ///< With `stop` after it, the run/stop keys.
inline constexpr QChar stop{0x25AE};

} // namespace KeyGlyphs
