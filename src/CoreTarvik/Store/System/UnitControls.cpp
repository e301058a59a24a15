#include "CoreTarvik/Store/System/UnitControls.h"

#include "Platform/Companion.h"
#include "Utilities/Text/Format.h"

void UnitControls::setBrightness(int level)
{
    if (level != brightness)
        applyBrightness(level);
}

void UnitControls::applyBrightness(int level)
{
    update(brightness, level);
    display.setBrightness(std::clamp(static_cast<double>(brightness) / FullBrightness, 0.0, 1.0));
}

void UnitControls::SetDimmingTimeout(int seconds)
{
    constexpr std::int64_t secondsDimmed = 300;
    const std::int64_t toDark = seconds > 0 ? seconds + secondsDimmed : 0;
    files.CreateTextFile(files.Places().local, Platform::Companion::DimmingFile,
                         Utilities::format("{0} {1}", seconds, toDark));
}

void UnitControls::applyDefaults()
{
    setVolume(DefaultVolume);
    setBuzzerEnabled(true);
    applyBrightness(DefaultBrightness);
    setSecondsToDim(DefaultSecondsToDim);
    SetDimmingTimeout(DefaultSecondsToDim);
}
