/*
 * Turns an operator's actions into key events, touches and changed settings, and lets simulated
 * time pass after them so that the application can react and paint. switchOn() comes first, since
 * the other calls reach into the optional application. The higher steps are built from lower ones:
 * rows are reached through presses, presses through hold(), and hold() through sendKey().
 */
#include "support/App/TestApp.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

/// Long enough for a frame and for the screens' short timers.
constexpr auto moment = 40ms;

int functionKeyOf(ButtonType key)
{
    using enum ButtonType;
    // The position picks the key: Btn1 is F1, Select, at index 7, is F8, and RightHold is F10.
    // Reordering the array moves the keys.
    constexpr std::array inOrder{Btn1, Btn2, Btn3, Up, Right, Down, Left, Select, LeftHold, RightHold};
    return Qt::Key_F1 + int(std::ranges::find(inOrder, key) - inOrder.begin());
}

[[noreturn]] void notFound(const QString& wanted, const QStringList& present)
{
    throw std::runtime_error(QString("no \"%1\" among: %2").arg(wanted, present.join(" | ")).toStdString());
}

} // namespace

void TestApp::switchOn(std::optional<QSize> desktop)
{
    hasEnded = false;
    // The application takes the instrument by reference, so the instrument is made first and, in
    // switchOff(), destroyed last.
    instrument.emplace(unit);
    app.emplace(unit, *instrument, true);
    QObject::connect(&*app, &App::finished, [this] { hasEnded = true; });
    if (desktop)
        app->show(*desktop);
    else
        window().show();
    // page() dereferences this pointer, so nothing may ask for the page until it has opened.
    if (!runUntil([this] { return app->page() != nullptr; }, 5s))
        throw std::runtime_error("the main page did not open");
    wait(moment);
}

void TestApp::switchOff()
{
    app->Boom(App::quitUri);
    app.reset();
    instrument.reset();
}

QStringList TestApp::softKeyTexts()
{
    QStringList texts;
    for (const ButtonType key : softKeyTypes)
        texts << state().Keys().text(key);
    return texts;
}

void TestApp::press(ButtonType key, int times)
{
    for (int count = 0; count < times; ++count)
        hold(key, 0ms);
}

void TestApp::hold(ButtonType key, std::chrono::milliseconds time)
{
    sendKey(QEvent::KeyPress, functionKeyOf(key));
    wait(time);
    sendKey(QEvent::KeyRelease, functionKeyOf(key));
    wait(moment);
}

void TestApp::press(const QString& label)
{
    // softKeyTexts() follows the order of softKeyTypes, so an index into one fits the other. Of
    // two equal labels the first is pressed.
    const qsizetype index = softKeyTexts().indexOf(label);
    if (index < 0)
        notFound(label, softKeyTexts());
    press(softKeyTypes.at(index));
}

void TestApp::type(Qt::Key key)
{
    sendKey(QEvent::KeyPress, key);
    sendKey(QEvent::KeyRelease, key);
    wait(moment);
}

void TestApp::goToRow(const QString& label)
{
    // The list is looked for anew after each key, which may have rebuilt it.
    for (int presses = 0; presses < 100; ++presses) {
        const RowList* const list = visible<RowList>(window());
        const int wanted = list ? findRow(*list, label) : RowList::none;
        if (wanted == RowList::none)
            break;
        if (wanted == list->current())
            return;
        // With row 2 wanted and row 5 current, the key is Up. The limit of 100 presses ends the
        // search when the list does not get there.
        press(wanted < list->current() ? ButtonType::Up : ButtonType::Down);
    }
    notFound(label, rowLabels(window()));
}

void TestApp::chooseRow(const QString& label)
{
    goToRow(label);
    press(ButtonType::Select);
}

void TestApp::change(const QString& row, const QString& choice)
{
    chooseRow(row);
    chooseRow(choice);
}

void TestApp::enter(const QString& text)
{
    typeOnPad(window(), text);
    tapKey(window(), "Enter");
    wait(moment);
}

void TestApp::holdPowerButton(std::chrono::milliseconds time)
{
    unit.settings().set("power/button", "true");
    wait(time);
    unit.settings().set("power/button", "false");
}

void TestApp::pushScannerButton(const QString& button)
{
    unit.settings().set("instrument/" + button, "true");
    unit.settings().set("instrument/" + button, "false");
    wait(100ms);
}

void TestApp::openPanel(PanelFunction panel)
{
    MainButtonPanel* const bar = visible<MainButtonPanel>(window());
    if (!bar || bar->areaOf(panel).isEmpty())
        throw std::runtime_error("that panel has no button");
    tapAt(*bar, bar->areaOf(panel).center());
    wait(moment);
}

void TestApp::chooseTechnique(const QString& application, const QString& name)
{
    // One touch of the panel's button may not lead back to the application list, so it is touched
    // until both conditions are met.
    while (state().ActivePanel() != PanelFunction::Technique || state().TechniqueState() != TechFunction::AppList)
        openPanel(PanelFunction::Technique);
    chooseRow(application);
    chooseRow(name);
}

void TestApp::editCustomEncoderResolution()
{
    // An empty list of faults is the sign that the probe fits the technique; up to 20 keys are
    // tried for it.
    for (int probes = 0; probes < 20 && !faults().isEmpty(); ++probes)
        type(Qt::Key_F12);
    openPanel(PanelFunction::ProbeInfo);
    press("Edit");
    change("Encoder Type", "Custom");
    chooseRow("Encoder Resolution");
}

void TestApp::sendKey(QEvent::Type type, int key)
{
    // The event is handled before sendEvent() returns, so it can live on the stack. Without a
    // focused widget the window gets it.
    QKeyEvent event(type, key, Qt::NoModifier);
    QApplication::sendEvent(window().focusWidget() ? window().focusWidget() : &window(), &event);
}
