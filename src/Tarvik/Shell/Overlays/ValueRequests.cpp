/*
 * Opens an editor for each accepted request and hands the typed value to whoever asked. `request`
 * holds the editor, and its `Done` runs `closeRequest` and then the request's callback; a
 * withdrawal runs `closeRequest` alone, so the callback hears nothing. Recordings and pictures
 * each have a name memory that lasts from one request to the next.
 */
#include "Tarvik/Shell/Overlays/ValueRequests.h"

#include "CoreTarvik/Control/ECController.h"
#include "Platform/Unit.h"

ValueRequests::ValueRequests(ECController& controller, QWidget* parent) : ScreenFrame(parent), controller(controller)
{
    connect(&controller, &ECController::mainPageRequestSaveFileName, this, &ValueRequests::requestSaveFileName);
    connect(&controller, &ECController::mainPageRequestCalibrationInput, this, &ValueRequests::requestCalibrationInput);
    connect(&controller, &ECController::mainPageCloseCalibrationInput, this, &ValueRequests::closeCalibrationInput);
    // Whatever replaces the data set has the displays take their channels again.
    connect(&controller, &ECController::mainPageConfigureDisplayChannels, this, &ValueRequests::withdrawSaveFileName);
}

void ValueRequests::requestSaveImageName(NameReceiver receiver)
{
    requestName(TechSettingsControlType::ImageName, pictures, std::move(receiver));
}

void ValueRequests::requestSaveFileName()
{
    requestName(TechSettingsControlType::FileName, recordings,
                [this](const std::optional<QString>& name) { controller.FileNameEntryDone(name); });
}

void ValueRequests::requestCalibrationInput()
{
    // The curve state of the head channel selects both the editor type and the value offered:
    // `lissangle` for `Angle`, `lissvolts` for any other state.
    const bool byAngle = controller.Data().depthCurves().DepthCurveState(controller.State().HeadChan()) ==
                         DepthCurveSettings::CurveState::Angle;
    request(byAngle ? TechSettingsControlType::CalibrationInputAngle : TechSettingsControlType::CalibrationInputVolts,
            byAngle ? controller.lissangle : controller.lissvolts, [this](const TechSettingsControl& editor) {
                controller.CalibrationEntryDone(editor.Cancelled() ? std::nullopt
                                                                   : std::optional(editor.enteredNumber()));
            });
}

void ValueRequests::closeCalibrationInput()
{
    if (asks({TechSettingsControlType::CalibrationInputAngle, TechSettingsControlType::CalibrationInputVolts}))
        closeRequest();
}

void ValueRequests::withdrawSaveFileName()
{
    // The signal alone does not close the editor; it stays while the controller says that the
    // request still stands.
    if (asks({TechSettingsControlType::FileName}) && !controller.FileNameRequestStands())
        closeRequest();
}

bool ValueRequests::asks(std::initializer_list<TechSettingsControlType> types) const
{
    const auto* const editor = qobject_cast<const TechSettingsControl*>(screen());
    return editor && std::ranges::find(types, editor->type()) != types.end();
}

void ValueRequests::requestName(TechSettingsControlType type, NameMemory& memory, NameReceiver receiver)
{
    // The stamp is taken once and captured, so the typed name is compared with the text that was
    // offered and not with the time of finishing.
    const QString stamp = Utilities::formatValue(controller.Unit().calendar().localTime(), "yyyy-MM-dd HH_mm_ss");
    request(type, memory.last_used_timestamp ? stamp : memory.last_name,
            [&memory, stamp, receiver](const TechSettingsControl& editor) {
                if (editor.Cancelled())
                    return receiver(std::nullopt);
                const QString name = editor.enteredText();
                // If the stamp S was offered, "S left" contains it and the next request offers a
                // new stamp, whereas "weld 7" is offered again. An empty name also returns to the
                // stamp. Cancelling has returned above and leaves the memory as it was.
                memory = {name, name.isEmpty() || name.contains(stamp)};
                receiver(name.isEmpty() ? std::nullopt : std::optional(name));
            });
}

void ValueRequests::request(TechSettingsControlType type, TechSettingsControl::Subject offered,
                            std::function<void(const TechSettingsControl&)> whenDone)
{
    // A second request is dropped while one is open, and its callback is never called.
    if (screen())
        return;
    controller.State().setShowingFilenameSetter(true);
    auto* const editor = new TechSettingsControl(type, std::move(offered));
    connect(editor, &Screen::Done, this, [this, editor, whenDone = std::move(whenDone)] {
        // Closing first leaves the frame empty for the callback, which may then lead to another
        // request.
        closeRequest();
        whenDone(*editor);
    });
    hold(editor);
}

void ValueRequests::closeRequest()
{
    clear();
    controller.State().setShowingFilenameSetter(false);
    controller.Refresh();
}
