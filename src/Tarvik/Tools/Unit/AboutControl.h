#pragma once

#include "Tarvik/Tools/Common/ToolsScreen.h"

/// Versions, serial number, run times and temperatures, and the way to the licence notice.
class AboutControl final : public ToolsScreen {
public:
    AboutControl();

    void refresh() override;

private:
    void readBuildDate();
    QCoro::Task<> readInstalledPackages();
    [[nodiscard]] QString readings() const;
    void showLicences();
    void onEnd() override { tick.stop(); }

    Platform::Timer tick;
    QString OSVersion;
    QString SWVersion;
    QString FPGAVersion;
    QString SabrelVersion = "...";
    QString shownReadings;
};
