/*
 * Runs the screen that installs a software package from the USB drive or makes the Windows update
 * check, and shows the output as it arrives. Once open, it follows a software update already under
 * way, whatever subject it was opened for. Otherwise the software path leads from the companion to
 * the list of packages, the warning and the installation. Output reaches the pane through
 * showOutput, which also decides whether a reboot is offered. The command rows depend on closable,
 * rebootOffered and rebooting, so a change to these has to be followed by refresh.
 */
#include "Tarvik/Tools/Unit/UpdateControl.h"

#include "Base/Log.h"
#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Tools/Common/TextPane.h"
#include "Tarvik/Widgets/Look/Theme.h"
#include "Tarvik/Widgets/Screen/Chooser.h"

#include <QBoxLayout>

using namespace std::chrono_literals;

namespace {

constexpr Base::Logger Log{"UpdateControl"};

// Matched without regard to case, and cut from the names offered: "Unit5.INSTALL" is listed as
// "Unit5".
constexpr QLatin1String packageExtension(".install");

/// What the update tools say that has a translation, in the order of replacing.
constexpr const char* phrases[] = {
    TR_KEY("Initialising and Checking for Updates at"),
    TR_KEY("Starting Windows Update Check"),
    TR_KEY("Windows Update Check Complete"),
    TR_KEY("Please wait ..."),
    TR_KEY("Warning"),
    TR_KEY("There are no updates."),
    TR_KEY("List of Updates"),
    TR_KEY("You may exit and check on results later."),
    TR_KEY("Initialising Download of Updates at"),
    TR_KEY("Downloading Update"),
    TR_KEY("Download Status"),
    TR_KEY("SUCCESS"),
    TR_KEY("FAILED With Error at"),
    TR_KEY("Installation of Updates at"),
    TR_KEY("Installing Update"),
    TR_KEY("Update Installation Status"),
    TR_KEY("You may need to reboot to finish installing updates"),
};

} // namespace

UpdateControl::UpdateControl(Subject subject) : subject(subject), output(new TextPane)
{
    body().insertWidget(0, output, 1);
    // The screen stays busy until PickAnUpdate has its list or offerClosing is reached.
    setBusy(true);
    connect(&system, &SystemOptions::UsbPresenceChanged, this, &UpdateControl::usbPresenceChanged);
    connect(&controller.Unit().power(), &Platform::Power::refused, this, &UpdateControl::restartRefused);
    whenOpen([this, subject] {
        if (system.IsUpdating())
            followSoftwareUpdate();
        else
            subject == Subject::Software ? void(offerToCompanion()) : CheckWindowsUpdate();
    });
}

void UpdateControl::refresh()
{
    // A screen opened for Windows Update bears the software title while it follows a software
    // update.
    const bool software = subject == Subject::Software || following;
    setTitle(software ? Aapp::Translate("Software Update") : Aapp::Translate("Windows Update"));
    std::vector<Row> rows;
    // A restart before the commit has ended would leave half an update installed.
    if (rebootOffered && system.SoftwareUpdateState() != Updater::State::Installing) {
        // Placed ahead of Close, so the selection that offerClosing puts on row 0 falls on Reboot
        // when both are offered.
        rows.push_back(
            command(rebooting ? TR_KEY("Cancel Reboot") : TR_KEY("Reboot"), "restart_alt", [this] { toggleReboot(); }));
        rows.back().id = "Reboot";
    }
    if (closable)
        rows.push_back(command(TR_KEY("Close"), "close", [this] { Cleanup(); }));
    // The height needs the row count, so it must be set before the rows are moved away. No rows
    // give a height of 0.
    list().setFixedHeight(int(rows.size()) * Theme::SelectedMenuItemHeight);
    list().setRows(std::move(rows));
}

QCoro::Task<> UpdateControl::offerToCompanion()
{
    // The screen and the controller can both be destroyed while the launch is awaited. Afterwards
    // the controller is reached through `owner`, because the member would be read through a screen
    // that may be gone.
    const QPointer self(this);
    const QPointer owner(&controller);
    const QString uri = Platform::Companion::SoftwareUpdateUri;
    owner->ClosePowerPin();
    const bool accepted = co_await owner->Unit().companion().launch(uri);
    if (!owner)
        co_return;

    // The controller is brought into its new state even if the screen has gone; just the last step
    // needs the screen.
    if (accepted) {
        owner->State().ExitReviewMode();
        owner->HaltAcquisition();
        owner->State().setActivePanel(PanelFunction::Technique);
        owner->State().setTechniqueState(TechFunction::AppList);
    } else {
        owner->NeverMindReopenPowerPin();
    }
    if (self && !hasEnded())
        accepted ? Cleanup() : PickAnUpdate();
}

void UpdateControl::PickAnUpdate()
{
    std::vector<Utilities::Path> packages;
    QStringList names;
    // Kept in a member so that usbPresenceChanged can tell whether the drive of these packages is
    // still there.
    updatesFolder = files.GetFolder(files.GetUSBRoot(), "Updates");
    for (const Utilities::Path& file : Utilities::filesIn(updatesFolder)) {
        if (const QString name = Utilities::nameOf(file); name.endsWith(packageExtension, Qt::CaseInsensitive)) {
            packages.push_back(file);
            names << name.chopped(packageExtension.size());
        }
    }
    setBusy(false);
    // Stays false for an empty list, so unplugging the drive adds no second message to the one
    // below.
    choosing = !packages.empty();
    if (packages.empty())
        return void(tellAndClose(Aapp::Translate(
            "Did not find Tarvik update files in the Tarvik\\Updates folder on the USB device.\nThese can be found on the Corvane website.")));
    // `packages` and `names` are filled in step, so the chosen index fits both. The list is
    // captured by copy because the callback can outlive this call.
    choose(Aapp::Translate("Choose An Update To Apply"), names, 0, [this, packages](const Chooser& chooser) {
        if (!chooser.chosen())
            return Cleanup();
        const Utilities::Path& package = packages[*chooser.chosen()];
        PromptAndDoIt(package, Base::identityOf(package));
    });
}

QCoro::Task<> UpdateControl::PromptAndDoIt(Utilities::Path cab, std::optional<Base::FileIdentity> chosen)
{
    const QPointer self(this);
    // A stop source cannot be reset once stopped, so the question gets a new one.
    question = {};
    const PopupSettings warning{
        .Message =
            Aapp::Translate("Once the update process starts, you will need to let it finish without interruption"),
        .Btn1Text = Aapp::Translate("Ok"),
        .Btn3Text = Aapp::Translate("Cancel"),
        .Withdrawal = question.get_token()};
    const int answer = co_await controller.State().PopupHandler(warning);
    // Answer 1 installs and other answers close the screen. After a withdrawal nothing is done
    // here, as usbPresenceChanged does the closing.
    if (self && !hasEnded() && !question.stop_requested())
        answer == 1 ? InstallCab(cab, chosen) : Cleanup();
}

// The order of the conditions matters: `choosing` is cleared only when the drive is gone and the
// screen is still open, so the message comes once and other USB changes leave the choice alone.
void UpdateControl::usbPresenceChanged()
{
    // Until it is unpacked, the chosen package is a file of that drive, and another drive in its place may hold
    // another under the same name.
    if (system.IsOnDriveInUse(updatesFolder) || hasEnded() || !std::exchange(choosing, false))
        return;
    question.request_stop();
    tellAndClose(Aapp::Translate("External Storage Device unplugged"));
}

void UpdateControl::InstallCab(Utilities::Path cab, std::optional<Base::FileIdentity> chosen)
{
    choosing = false;
    output->setText({});
    // Connects the signals before the update starts, so that its first output is not missed.
    followSoftwareUpdate();
    // It goes on if this screen is taken away; the screen that opens next shows it.
    system.PerformSoftwareUpdate(std::move(cab), chosen);
}

void UpdateControl::followSoftwareUpdate()
{
    following = true;
    setBusy(true);
    // Earlier output comes first and live output is appended to it. Going through showOutput keeps
    // the transcript out of the log that AppendOutput writes.
    if (system.IsUpdating())
        showOutput(system.SoftwareUpdateTranscript());
    watchOutput();
    if (const std::optional<Platform::PowerRequest> refusal = system.SoftwareUpdateRefusal())
        offerRestartAgain(*refusal);
    // An update that has already committed offers closing at once, without waiting for the end
    // signal.
    if (system.SoftwareUpdateState() == Updater::State::Committed)
        return offerClosing();
    connect(&system, &SystemOptions::SoftwareUpdateEnded, this, [this] {
        if (!hasEnded())
            offerClosing();
    });
}

void UpdateControl::CheckWindowsUpdate()
{
    // Offered first, so the operator can leave while the check runs or when there is no internet
    // access.
    offerClosing();
    if (!system.HasInternetAccess())
        return output->setText(Aapp::Translate("You need to be connected to the internet to perform Windows Update"));
    watchOutput();
    system.PerformWindowsUpdate(false);
}

void UpdateControl::watchOutput()
{
    // The connection is kept for onEnd, which cuts it.
    watching = connect(&system, &SystemOptions::Output, this, &UpdateControl::AppendOutput);
}

void UpdateControl::AppendOutput(const QString& text)
{
    Log.info(text);
    showOutput(text);
}

void UpdateControl::showOutput(const QString& text)
{
    QString translated = text;
    for (const char* phrase : phrases)
        translated.replace(phrase, Aapp::Translate(phrase));
    output->append(translated);
    // Searches the untranslated text, so the language in use makes no difference. Once set, the
    // flag survives later output.
    rebootOffered |= text.contains("reboot");
    refresh();
}

void UpdateControl::offerClosing()
{
    setBusy(false);
    closable = true;
    // The rows must be rebuilt before the first of them is made current.
    refresh();
    list().setCurrent(0);
    body().activate();
    output->append({});
}

void UpdateControl::toggleReboot()
{
    Platform::Power& power = controller.Unit().power();
    // Flipped first, since the request, the message and the row's label all follow from it.
    rebooting = !rebooting;
    rebooting ? power.restart(10s) : power.cancelShutdown();
    output->setText(rebooting ? Aapp::Translate("Restarting in 10 seconds") : Aapp::Translate("Canceled Restart"));
    refresh();
}

void UpdateControl::restartRefused(Platform::PowerRequest request)
{
    // A refused shutdown never reaches std::exchange and leaves a pending restart marked as such.
    if (request == Platform::PowerRequest::Restart && std::exchange(rebooting, false)) {
        output->setText(Aapp::Translate("The system refused to restart."));
        refresh();
    } else if (following && system.SoftwareUpdateRefusal()) {
        offerRestartAgain(request);
    }
}

void UpdateControl::offerRestartAgain(Platform::PowerRequest refused)
{
    // The unit stayed up after the commit: nothing asks for the restart that installs the update but the operator.
    output->append((refused == Platform::PowerRequest::Restart ? Aapp::Translate("The system refused to restart.")
                                                               : Aapp::Translate("The system refused to shut down.")) +
                   '\n');
    // Brings up the Reboot row even if the output never mentioned a reboot.
    rebootOffered = true;
    refresh();
}

// Back has no effect until offerClosing has run, so an update in progress cannot be left this way.
void UpdateControl::onBack()
{
    if (closable)
        Cleanup();
}
