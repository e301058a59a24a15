/*
 * Both functions divide by 1024 until the value suits a unit or the units run out.
 */
#include "Utilities/Text/FileSize.h"

#include "Utilities/Text/Format.h"

namespace Utilities {

QString GetSizeString(std::uint64_t bytes, const Culture& culture)
{
    constexpr std::array units{"B", "KiB", "MiB", "GiB", "TiB"};
    auto value = static_cast<double>(bytes);
    std::size_t unit = 0;
    // 1024 already becomes "1 KiB", and the last unit takes whatever remains, such as "2048 TiB".
    for (; value >= 1024 && unit + 1 < units.size(); ++unit)
        value /= 1024;
    return format(culture, "{0:0.##} {1}", value, units[unit]);
}

QString ToFileSize(std::int64_t bytes, const Culture& culture, int decimals)
{
    constexpr std::array units{"B", "kB", "MB", "GB"};
    auto value = static_cast<double>(bytes);
    std::size_t unit = 0;
    // Exactly 1024 stays in bytes, and a negative count is not scaled at all.
    for (; value > 1024 && unit + 1 < units.size(); ++unit)
        value /= 1024;
    const QString number =
        unit == 0 ? formatValue(bytes) : formatValue(value, "N" + QString::number(decimals), culture);
    return number + ' ' + units[unit];
}

} // namespace Utilities
