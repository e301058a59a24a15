#pragma once

#include "Base/SafeFile.h"
#include "Platform/Hardware.h"
#include "Tarvik/Tools/Common/ToolsScreen.h"
#include "Utilities/Storage/Paths.h"

#include <stop_token>

class TextPane;

/// Installs an update from the USB drive, or runs the operating system's update check, and shows how it goes.
class UpdateControl final : public ToolsScreen {
public:
    enum class Subject { Software, OperatingSystem };

    explicit UpdateControl(Subject subject);

    void refresh() override;

private:
    /// The companion has the first claim to a software update.
    QCoro::Task<> offerToCompanion();
    void PickAnUpdate();
    /// `chosen` identifies the package as it was when the operator chose it.
    QCoro::Task<> PromptAndDoIt(Utilities::Path cab, std::optional<Base::FileIdentity> chosen);
    void InstallCab(Utilities::Path cab, std::optional<Base::FileIdentity> chosen);
    /// Shows the software update under way, from its start, and offers closing once it has committed or failed.
    void followSoftwareUpdate();
    /// Ends the choice of a package, and the question before its installation, when the drive goes.
    void usbPresenceChanged();
    void CheckWindowsUpdate();
    void watchOutput();
    void AppendOutput(const QString& text);
    void showOutput(const QString& text);
    void offerClosing();
    void toggleReboot();
    void restartRefused(Platform::PowerRequest request);
    void offerRestartAgain(Platform::PowerRequest refused);

    void onBack() override;
    void onEnd() override { disconnect(watching); }

    const Subject subject;
    TextPane* output;
    QMetaObject::Connection watching;
    bool closable = false;
    bool rebootOffered = false;
    bool rebooting = false;
    Utilities::OptionalPath updatesFolder; ///< On the drive whose packages are offered.
    bool choosing = false;                 ///< From the list of the drive's packages until one is being installed.
    bool following = false;                ///< A software update is shown, whichever form the screen has.
    std::stop_source question;
};
