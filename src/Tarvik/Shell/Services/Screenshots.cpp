#include "Tarvik/Shell/Services/Screenshots.h"

#include "CoreTarvik/Control/ECController.h"
#include "Platform/Unit.h"
#include "Tarvik/Shell/Overlays/ValueRequests.h"
#include "Utilities/Text/EnumNames.h"

#include <stop_token>

using namespace std::chrono_literals;

namespace {

constexpr auto flashTime = 250ms;
constexpr auto longestSave = 10s;

/// A picture of a technique's signals goes with that technique; one of a panel goes under the panel's name.
std::pair<QString, QString> foldersFor(const AppState& state)
{
    const TarvoTechnique& technique = state.Technique();
    const auto shows = [&](PanelFunction panel) { return !state.IsAcquiring() && state.ActivePanel() == panel; };
    if (shows(PanelFunction::Technique) && state.TechniqueState() == TechFunction::TechList)
        return {technique.Application(), "Techniques"};
    if (shows(PanelFunction::Technique) && state.TechniqueState() == TechFunction::AppList)
        return {"Applications", {}};
    if (shows(PanelFunction::ProbeInfo))
        return {"ProbeInfo", {}};
    if (shows(PanelFunction::Tools) && state.ToolsState() == ToolsFunction::ToolsEdit)
        return {"Tools", {}};
    return {technique.Application(), technique.Name()};
}

} // namespace

Screenshots::Screenshots(ECController& controller, QWidget& page, ValueRequests& requests)
    : controller(controller), page(page), requests(requests)
{
    connect(&controller.State(), &AppState::takeScreenshot, this, &Screenshots::takeScreenshot);
}

void Screenshots::takeScreenshot()
{
    const Shot shot = capture();
    if (shot.image.isNull())
        return controller.ShowFault(Aapp::Translate("Failed to create screenshot file."));
    controller.Beep();
    emit flash(true);
    controller.Unit().clock().after(flashTime, this, [this, shot] {
        emit flash(false);
        nameAndSave(shot);
    });
}

Screenshots::Shot Screenshots::capture() const
{
    AppState& state = controller.State();
    const QString saved_help_text = state.HelpText();
    state.setHelpText({});
    QImage image(page.size(), QImage::Format_RGB32);
    page.render(&image);
    state.setHelpText(saved_help_text);

    const auto [folder, subfolder] = foldersFor(state);
    return {image, folder, subfolder};
}

void Screenshots::nameAndSave(const Shot& shot)
{
    // These two folders collect one picture of each display mode, named after it.
    if (shot.folder.endsWith("DispModes")) {
        const AppState& state = controller.State();
        save(shot, shot.folder.contains("Review") ? Utilities::enumName(state.reviewDisplayMode())
                                                  : Utilities::enumName(state.acquireDisplayMode()));
        return;
    }
    requests.requestSaveImageName([this, shot](const std::optional<QString>& name) {
        if (name)
            save(shot, *name);
    });
}

QCoro::Task<> Screenshots::save(Shot shot, QString name)
{
    FileHandler& files = controller.Files();
    if (controller.System().WriteToUsb() && !files.GetUSBRoot()) {
        controller.ShowFault(Aapp::Translate("No USB Device Found.\nResolve the issue and try again."));
        co_return;
    }

    // One answer per picture, and a true one, from whichever of the save and its time-out claims it first. The
    // time-out gives the save up, so that it leaves no file of the picture. A save that has answered silences a
    // time-out that falls due in the same turn of the event loop, before `saving` is deleted.
    const QPointer<QObject> saving = new QObject(this);
    std::stop_source answered;
    controller.Unit().clock().after(longestSave, saving, [this, answered]() mutable {
        if (answered.request_stop())
            controller.ShowFault(Aapp::Translate("Timed out trying to create screenshot file"));
    });
    const QString outcome = co_await files.SaveImageToFile(controller.System(), shot.image, shot.folder, shot.subfolder,
                                                           name, answered.get_token());
    if (!saving)
        co_return;
    saving->deleteLater();
    if (answered.request_stop())
        controller.ShowFault(outcome);
}
