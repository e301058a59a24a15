/*
 * Converts a display scale to and from decibels and volts per division, and formats it for the
 * operator. All conversions rest on 0 dB being 2 V per division; each 20 dB more makes the scale
 * ten times larger and the volts per division ten times smaller, so 20 dB is 200 mV.
 */
#include "CoreTarvik/Data/Channel/GainUnits.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Model/ChannelSettings.h"
#include "Utilities/Text/Aapp.h"

namespace GainUnits {
namespace {

constexpr double voltsPerCount = 0.0003051804378628731;
constexpr double scaleAtZeroDb = voltsPerCount / 20;
constexpr double divisions = 10;

} // namespace

double convertToDisplayScale(double dB)
{
    return std::pow(10.0, dB / 20) * scaleAtZeroDb;
}

// The scale has to be above 0, as the logarithm of 0 is minus infinity.
double convertToDb(double displayscale)
{
    return 20 * std::log10(displayscale / scaleAtZeroDb);
}

double convertToVoltsPerDiv(double displayscale)
{
    return voltsPerCount / (displayscale * divisions);
}

double convertFromDbToMillvoltsPerDiv(double dB)
{
    return convertToVoltsPerDiv(convertToDisplayScale(dB)) * 1000;
}

double convertFromMillvoltsPerDivToDb(double mvPerDiv)
{
    return convertToDb(voltsPerCount * 1000 / divisions / mvPerDiv);
}

// Dividing by the scale leads back to counts, which the constant turns into volts.
float scaledToVolts(float scaled, float displayscale)
{
    return scaled / displayscale * ChannelSettings::RAWRAW_TO_VOLTS_CONVERSION;
}

QString ScaleStr(double displayscale, ScaleUnit unit, bool noCulture)
{
    const Utilities::Culture culture = noCulture ? Utilities::Culture::invariant() : Aapp::Culture();
    if (unit == ScaleUnit::DB)
        return Utilities::format(culture, "{0:0.#} {1}", convertToDb(displayscale), Aapp::Translate("dB"));

    const double volts = convertToVoltsPerDiv(displayscale);
    if (volts >= 1)
        return Utilities::format(culture, "{0:0.##} {1}", volts, Aapp::Translate("v/d"));
    // The smaller the value, the more decimals it may show.
    const char* pattern = volts < 0.0001  ? "{0:0.00##} {1}"
                          : volts < 0.001 ? "{0:0.00#} {1}"
                          : volts < 0.01  ? "{0:0.0#} {1}"
                          : volts < 0.1   ? "{0:0.#} {1}"
                                          : "{0:0} {1}";
    // From 0.1 V up, whole millivolts are shown. The unit was chosen before rounding, so 0.9996 V
    // reads 1000 mV/d.
    const double millivolts = volts < 0.1 ? volts * 1000 : Base::roundEven(volts * 1000);
    return Utilities::format(culture, pattern, millivolts, Aapp::Translate("mV/d"));
}

} // namespace GainUnits
