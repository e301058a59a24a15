/*
 * Converts a brightness level from 0 to 1 into one of the panel's own steps and writes it to
 * sysfs, where a run of failures is logged once.
 */
#include "Platform/Linux/Device/Backlight.h"

#include "Base/Log.h"
#include "Base/Rounding.h"

#include <QDir>

#include <fstream>

namespace Platform {

namespace {

constexpr Base::Logger Log{"Backlight"};

bool writeLevel(const std::filesystem::path& device, double level)
{
    int steps = 0;
    // A missing or unreadable file leaves no positive number here, and the level is then not
    // written.
    std::ifstream(device / "max_brightness") >> steps;
    if (steps <= 0)
        return false;
    // On a panel with few steps a dim level must not round to dark.
    const int step = std::clamp(Base::roundTo<int>(level * steps), level > 0 ? 1 : 0, steps);
    std::ofstream brightness(device / "brightness");
    // The flush makes the write happen now, so that a refusal by the kernel shows in good().
    brightness << step << std::endl;
    return brightness.good();
}

} // namespace

bool Backlight::setBrightness(double level)
{
    QString name = settings.text("backlight/device");
    if (name.isEmpty())
        name = QDir(devices).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
    const bool written = writeLevel(devices / name.toStdString(), level);
    // The exchange runs on each call, so a success clears the flag and the next failure is logged
    // again.
    if (!std::exchange(failing, !written) && !written)
        Log.error("cannot set the backlight in {0}", devices / name.toStdString());
    return written;
}

} // namespace Platform
