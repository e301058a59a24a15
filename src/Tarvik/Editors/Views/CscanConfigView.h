#pragma once

#include "Tarvik/Editors/TechSettingsControl.h"

/// The C-scan's shading settings beside a bar of the colours that they give. While the custom palette is being built,
/// the bar marks the zone that is edited, and a tap on it goes to another zone.
class CscanConfigView : public Screen {
    Q_OBJECT

public:
    CscanConfigView(const SettingScreen::Describer& rows, bool withSpectrum);

    [[nodiscard]] bool onKeypadArrowKey() const override { return menu->onKeypadArrowKey(); }

    /// The zone that a signal of so many divisions falls in.
    [[nodiscard]] static CustomPalette::Zone zoneOf(double divisions, const TarvoTechnique& technique);

private:
    class Spectrum;

    /// Null unless the palette builder is open.
    [[nodiscard]] TechSettingsControl* paletteBuilder() const;

    void onUp() override { menu->arrowUpAsync(); }
    void onDown() override { menu->arrowDownAsync(); }
    void onLeft() override { menu->arrowLeft(); }
    void onRight() override { menu->arrowRight(); }
    void onSelect() override { menu->select(); }
    void onEnd() override { menu->dismiss(); }

    SettingScreen* menu;
};
