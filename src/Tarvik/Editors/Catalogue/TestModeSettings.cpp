// The swept-frequency, noise and ISO tests.

#include "Tarvik/Editors/Catalogue/Editing.h"
#include "Utilities/Text/EnumNames.h"

namespace {

// Builds the forms of the test modes from two shared helpers and a set of fixed lists. This
// function makes a frequency entry from a getter, a setter and presets in hertz, with a keypad
// that depends on the number and on whether the probe is a surface array. The swept and noise
// tests share one band: both edit the technique's SweptMin and SweptMax, so a limit changed for
// one test holds for the other, and only the titles differ. The ISO forms pick from set values and
// write them through the technique's setters.
Form frequency(const Editing& e, const char* title, int (TarvoTechnique::*get)() const,
               void (TarvoTechnique::*set)(int), std::vector<double> presets)
{
    const bool array = e.technique.Probe() == ProbeType::SurfaceArray;
    return titled(title, e.number(get, set,
                                  {.values = std::move(presets),
                                   .label = [](double hz) { return FreqString(int(hz)); },
                                   .keypad = [array](double hz) { return frequencyKeypad(hz, array); }}));
}

// Returns a fresh menu each time, so the noise test can add its own row without changing the swept
// one.
Menu band(const Editing& e)
{
    return {
        {e.item(TR_KEY("Min Frequency:"), Type::SweptFreqMin), e.item(TR_KEY("Max Frequency:"), Type::SweptFreqMax)}};
}

} // namespace

template <>
Form describe<Type::SweptFreqs>(const Editing& e)
{
    return titled(TR_KEY("Swept Frequency Range"), band(e));
}

template <>
Form describe<Type::NoiseTestRanges>(const Editing& e)
{
    Menu menu = band(e);
    menu.items.push_back(e.item(TR_KEY("Increment:"), Type::NoiseTestIncrement));
    return titled(TR_KEY("Noise Test Range"), std::move(menu));
}

template <>
Form describe<Type::SweptFreqMin>(const Editing& e)
{
    // The title follows the test now running, but the field is the same for both. The presets are
    // 10 Hz, 500 Hz and 50 kHz.
    return frequency(e, e.technique.IsNoiseTest() ? TR_KEY("Noise Frequency Min") : TR_KEY("Swept Frequency Min"),
                     &TarvoTechnique::SweptMin, &TarvoTechnique::setSweptMin, {10, 500, 50e3});
}

template <>
Form describe<Type::SweptFreqMax>(const Editing& e)
{
    // The presets are 800 kHz, 1.5 MHz and 3.1 MHz, all above the highest preset of the lower
    // limit.
    return frequency(e, e.technique.IsNoiseTest() ? TR_KEY("Noise Frequency Max") : TR_KEY("Swept Frequency Max"),
                     &TarvoTechnique::SweptMax, &TarvoTechnique::setSweptMax, {800e3, 1.5e6, 3.1e6});
}

template <>
Form describe<Type::NoiseTestIncrement>(const Editing& e)
{
    return frequency(e, TR_KEY("Noise Test Increment"), &TarvoTechnique::NoiseInc, &TarvoTechnique::setNoiseInc,
                     {10e3, 20e3});
}

template <>
Form describe<Type::IsoParams>(const Editing& e)
{
    // The texts for frequency, volts and gain are made from the technique as it is when this menu
    // is described.
    return titled(TR_KEY("ISO Parameters"),
                  Menu{{e.item(TR_KEY("ISO Tests:"), Type::IsoTests),
                        e.item(TR_KEY("Frequency:"), Type::IsoFreq, FreqString(e.technique.IsoFreq())),
                        e.item(TR_KEY("Volts:"), Type::IsoDrive, inUnit(TR_KEY("Volts"))(e.technique.IsoDrive())),
                        e.item(TR_KEY("Gain:"), Type::IsoGain, GainString(e.technique.IsoGain())),
                        e.item(TR_KEY("Input:"), Type::IsoInput)}});
}

template <>
Form describe<Type::IsoTests>(const Editing& e)
{
    std::vector<IsoFunction> tests = Utilities::enumValues<IsoFunction>();
    // Idle stands for no test, so it cannot be picked. The rest comes from the enum itself, and a
    // test added there appears without a change here.
    std::erase(tests, IsoFunction::Idle);
    return titled(TR_KEY("ISO Tests"),
                  oneOf(e.technique.IsoTest(), e.setter(&TarvoTechnique::setIsoTest), tests, AppState::isoTestName));
}

template <>
Form describe<Type::IsoFreq>(const Editing& e)
{
    // One entry per decade, from 10 Hz to 10 MHz.
    return titled(TR_KEY("ISO Frequency"), oneOf(e.technique.IsoFreq(), e.setter(&TarvoTechnique::setIsoFreq),
                                                 {10, 100, 1000, 10'000, 100'000, 1'000'000, 10'000'000}, FreqString));
}

template <>
Form describe<Type::IsoDrive>(const Editing& e)
{
    return titled(TR_KEY("ISO Volts"), oneOf(e.technique.IsoDrive(), e.setter(&TarvoTechnique::setIsoDrive),
                                             {6, 12, 19}, inUnit(TR_KEY("volts"))));
}

template <>
Form describe<Type::IsoGain>(const Editing& e)
{
    // The gains lie 6 apart, from 10 to 52.
    return titled(TR_KEY("ISO Gain"), oneOf(e.technique.IsoGain(), e.setter(&TarvoTechnique::setIsoGain),
                                            {10, 16, 22, 28, 34, 40, 46, 52}, GainString));
}

template <>
Form describe<Type::IsoInput>(const Editing& e)
{
    // Inputs are stored from 0 but shown from 1, so stored 0 reads as "1" and stored 2 as "3".
    return titled(TR_KEY("ISO Input"), oneOf(e.technique.IsoInput(), e.setter(&TarvoTechnique::setIsoInput), {0, 1, 2},
                                             [](int input) { return QString::number(input + 1); }));
}
