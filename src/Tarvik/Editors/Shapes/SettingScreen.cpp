/*
 * Runs one editor from the form that its describer gives, as rows, a keypad, a keyboard, a slider
 * or a nested screen. begin() sets up the shape; keys and taps then lead through step(),
 * onSelect() and pick() to the closures in the form, which do the storing. `typing` is set from
 * the opening of a keypad until its cancel, and holds what undoes it. Endings go through
 * timeToBeDone(), where the first outcome stands.
 */
#include "Tarvik/Editors/Shapes/SettingScreen.h"

#include "Tarvik/Editors/Shapes/SliderPanel.h"
#include "Tarvik/Widgets/Pads/KeyBoard.h"

#include <QVBoxLayout>

namespace {

constexpr int longestName = 64;

/// A name that every drive can hold, and that can only mean a file or folder of its own.
QString asFileName(const QString& typed)
{
    // " a/b. " becomes "a_b._" and ".." becomes "_.._". An empty name stays empty, which
    // openKeyboard() tests for.
    QString name = typed.trimmed();
    for (QChar& letter : name) {
        if (letter < u' ' || QStringView(u"<>:\"/\\|?*").contains(letter))
            letter = u'_';
    }
    if (name.startsWith(u'.'))
        name.prepend(u'_');
    return name.endsWith(u'.') ? name + '_' : name;
}

} // namespace

SettingScreen::SettingScreen(Describer describe)
{
    begin(std::move(describe));
}

void SettingScreen::begin(Describer describer)
{
    describe = std::move(describer);
    // Comes after `describe` is set, since it calls it, and before the connection below, so that
    // laying out the first rows does not reach `highlighted`.
    refresh();
    list().setTapHandler([this](int index, bool) { pick(index); });
    connect(&list(), &RowList::currentChanged, this, [this](int index) {
        if (const auto* menu = std::get_if<Menu>(&form.shape); menu && menu->highlighted)
            menu->highlighted(index);
        emit changed();
    });

    if (const auto* menu = std::get_if<Menu>(&form.shape)) {
        list().setCurrent(menu->first);
        if (menu->snapshot)
            giveBack = menu->snapshot();
    } else if (const auto* text = std::get_if<TextEntry>(&form.shape)) {
        openKeyboard(*text);
    } else if (const auto* slider = std::get_if<Slider>(&form.shape)) {
        list().hide();
        body().addWidget(new SliderPanel(*slider), 1);
    } else if (const auto* view = std::get_if<HostedView>(&form.shape)) {
        openNested(view->opens(), true);
    } else {
        showKeypad();
    }
}

void SettingScreen::refresh()
{
    form = describe();
    setTitle(form.title);
    // In this case the form and title are new, but rows and soft keys stay and changed() is not
    // emitted.
    if (SpecificContent())
        return;
    takeSoftKeys(form.softKeys);
    if (const auto* choices = std::get_if<Choices>(&form.shape)) {
        showChoices(*choices);
        list().setCurrent(choices->current);
        // The label of the custom row depends on the highlight, and the highlight needs rows to
        // land on, so the rows are laid out before and after it is set.
        showChoices(*choices);
    } else if (const auto* menu = std::get_if<Menu>(&form.shape)) {
        showMenu(*menu);
    }
    emit changed();
}

void SettingScreen::takeSoftKeys(const Form::SoftKeyRow& keys)
{
    for (const ButtonType key : softKeyTypes) {
        if (const auto& softKey = keys.at(static_cast<std::size_t>(key)))
            setSoftKey(key, *softKey);
    }
}

void SettingScreen::showChoices(const Choices& choices)
{
    std::vector<Row> rows;
    for (const Choice& choice : choices.rows) {
        QString label = choice.label;
        if (choice.custom) {
            // The number of rows so far is the index of this one. Highlighted, it reads "Custom (7
            // mm)" for a label of "7 mm"; during typing it is plain, as the pad shows the value.
            const bool current = int(rows.size()) == list().current() && !typing;
            label =
                current ? Utilities::format("{0} ({1})", Aapp::Translate("Custom"), label) : Aapp::Translate("Custom");
        }
        rows.push_back({.kind = Row::Kind::Choice,
                        .label = label,
                        .detail = choice.custom && typing ? QString() : choice.detail,
                        .swatch = choice.swatch,
                        .opens = choice.custom || choice.opens,
                        .height = form.rowHeight});
    }
    if (!choices.note.isEmpty())
        rows.push_back({.kind = Row::Kind::Note, .label = choices.note});
    list().setRows(std::move(rows));
}

void SettingScreen::showMenu(const Menu& menu)
{
    std::vector<Row> rows;
    for (const MenuItem& item : menu.items) {
        rows.push_back({.label = item.label,
                        .value = item.value,
                        .detail = item.detail,
                        .swatch = item.swatch,
                        .opens = true,
                        .height = form.rowHeight});
    }
    list().setRows(std::move(rows));
}

void SettingScreen::pick(int index)
{
    if (std::holds_alternative<Menu>(form.shape))
        return openMenuItem(index);

    // A copy, because a refresh() set off by the calls below would replace the form and the rows
    // in it.
    const Choices choices = std::get<Choices>(form.shape);
    const Choice& choice = choices.rows.at(index);
    // Noted before the highlight moves, for CancelKeypad() to go back to.
    rowBeforeTyping = list().current();
    list().setCurrent(index);
    // The snapshot is taken before any digit is stored. A list with a custom row must have one, as
    // calling an empty function throws. The rows follow, because their labels depend on `typing`.
    if (choice.custom)
        openKeypad(*choice.custom, choices.snapshot());
    showChoices(choices);
    if (choice.custom)
        return;
    if (choice.work)
        return void(finishAfter(choice.work()));

    choice.apply();
    if (Screen* const next = choice.opens ? choice.opens() : nullptr)
        openNested(next, true);
    else
        timeToBeDone(false);
}

QCoro::Task<> SettingScreen::finishAfter(QCoro::Task<> work)
{
    // The editor may be deleted while the work runs, so `this` is used only if the pointer still
    // holds.
    const QPointer<SettingScreen> self = this;
    co_await std::move(work);
    if (self)
        timeToBeDone(false);
}

void SettingScreen::openMenuItem(int index)
{
    closeChild();
    list().setCurrent(index);
    // A copy, since a refresh() during the call would destroy the function in the form while it
    // runs.
    const Opener opens = std::get<Menu>(form.shape).items.at(index).opens;
    if (Screen* const next = opens())
        openNested(next, false);
}

void SettingScreen::openNested(Screen* screen, bool endWithIt)
{
    if (auto* nested = qobject_cast<SettingScreen*>(screen))
        connect(nested, &SettingScreen::changed, this, &SettingScreen::changed);
    // Looks the menu up when it is called, as the form may have been replaced since the screen
    // opened.
    const auto afterItem = [this] {
        if (const auto* menu = std::get_if<Menu>(&form.shape); menu && menu->afterItem)
            menu->afterItem();
    };
    openChild(
        screen, Cover::Whole,
        [this, endWithIt] {
            if (endWithIt)
                timeToBeDone(false);
        },
        afterItem);
    emit changed();
}

void SettingScreen::step(int direction)
{
    if (const auto* slider = std::get_if<Slider>(&form.shape)) {
        // Up arrives as -1 and is subtracted: from 40 it stores 41, and at the maximum the value
        // stays.
        slider->store(std::clamp(slider->value() - direction, slider->min, slider->max));
        return update();
    }
    if (std::holds_alternative<Menu>(form.shape) && !list().currentRow())
        return list().setCurrent(list().count() - 1);
    if (!list().moveCurrent(direction) || !std::holds_alternative<Choices>(form.shape))
        return;

    // The row is noted before it is applied, because a refresh() on the way could move the
    // highlight.
    const Choices choices = std::get<Choices>(form.shape);
    const int reached = list().current();
    // Unlike pick(), this does not wait for the work to end the editor, so the operator can step
    // on.
    if (const Choice& choice = choices.rows[reached]; choices.instantApply)
        choice.work ? void(choice.work()) : choice.apply();
    if (hasEnded())
        return;
    // The rows stay as they are, so that the highlight can pass a row whose value another row has too.
    list().setCurrent(reached);
    showChoices(std::get<Choices>(form.shape));
    // Only the soft keys are taken from the new description. Its rows might not match those on
    // screen.
    takeSoftKeys(describe().softKeys);
    emit changed();
}

void SettingScreen::onSelect()
{
    const int current = list().current();
    const auto* choices = std::get_if<Choices>(&form.shape);
    if (std::holds_alternative<Menu>(form.shape)) {
        if (list().currentRow())
            openMenuItem(current);
    } else if (choices && list().currentRow() && (list().currentRow()->opens || !choices->instantApply)) {
        // The arrows have already applied an ordinary row, so Select just ends the editor there. A
        // row that opens something, or one awaiting confirmation, still has to be picked.
        pick(current);
    } else {
        timeToBeDone(false);
    }
}

void SettingScreen::onLeft()
{
    if (const auto* menu = std::get_if<Menu>(&form.shape); !menu || menu->leftCloses)
        onBack();
}

void SettingScreen::onBack()
{
    // Backing out of a name or a value that someone is waiting for must not pass for an answer.
    backedOut = true;
    // Other shapes end as not cancelled: what they stored stays, except where onEnd() gives a
    // menu's setting back.
    timeToBeDone(std::holds_alternative<TextEntry>(form.shape) || (typing && typing->isAnswer));
}

void SettingScreen::accept()
{
    // Dropped first, or onEnd() would undo what is being accepted.
    giveBack = {};
    timeToBeDone(false);
}

void SettingScreen::onEnd()
{
    // Emptied before it runs, so it cannot run twice.
    if (giveBack)
        std::exchange(giveBack, {})();
}

void SettingScreen::showKeypad()
{
    const auto* const number = std::get_if<NumberEntry>(&form.shape);
    if (!number)
        return;
    const Action storeAgain = [store = number->store, value = number->value] { store(value); };
    // On a return to the keypad the first `restore` is kept, so that Cancel undoes all the typing
    // and not just the latest part.
    openKeypad(*number, typing ? typing->restore : number->restore ? number->restore : storeAgain);
}

void SettingScreen::openKeypad(NumberEntry number, Action restore)
{
    auto* const pad = new KeyPad(number.keypad.setup, number.keypad.toShown(number.value));
    if (number.keypad.suffix)
        pad->setSuffix(number.keypad.suffix(number.value));
    typing = std::move(number);
    // `restore` has to come by value: showKeypad() may pass the one in `typing`, which the line
    // above overwrites.
    typing->restore = std::move(restore);
    noteUntouched(*pad);

    connect(pad, &KeyPad::ValueChanged, this, [this, pad] { keypad_ValueChanged(*pad); });
    connect(pad, &KeyPad::FunctionKey, this, [this, pad] { keypad_FunctionKey(*pad); });
    connect(pad, &KeyPad::Cancel, this, &SettingScreen::CancelKeypad);
    connect(pad, &KeyPad::Enter, this, [this, pad] {
        // Stores whether or not the entry is live; for one that is not, this is the only store.
        typing->store(typedValue(*pad));
        timeToBeDone(false);
    });
    openChild(pad, Cover::Sheet);
    for (const ButtonType key : softKeyTypes) {
        if (form.blankWhileTyping.at(static_cast<std::size_t>(key)))
            setSoftKey(key);
    }
}

void SettingScreen::noteUntouched(const KeyPad& pad)
{
    const KeyPad::Setup& bounds = pad.setup();
    const double shown = typing->keypad.toShown(typing->value);
    // The bounds may come in either order, as they can when a unit runs the other way.
    const bool within =
        shown >= std::min(bounds.MinValue, bounds.MaxValue) && shown <= std::max(bounds.MinValue, bounds.MaxValue);
    // With two decimals 1.23456 shows as 1.23, and Enter on the untouched pad stores 1.23456
    // again. For a value outside the bounds nothing is noted, so the pad's own number counts.
    untouched = within ? std::optional(pad.CurrentValue()) : std::nullopt;
}

double SettingScreen::typedValue(const KeyPad& pad) const
{
    const double shown = pad.CurrentValue();
    // An empty `untouched` equals no number, so the shown value is then converted.
    return shown == untouched ? typing->value : typing->keypad.toStored(shown);
}

void SettingScreen::keypad_ValueChanged(KeyPad& pad)
{
    const double value = typedValue(pad);
    if (typing->live)
        typing->store(value);
    if (typing->keypad.suffix)
        pad.setSuffix(typing->keypad.suffix(value));
    emit changed();
}

void SettingScreen::keypad_FunctionKey(KeyPad& pad)
{
    if (!typing->keypad.nextUnit)
        return pad.setCurrentValue(-pad.CurrentValue());
    // The stored value links the two units, so it is read before the keypad is replaced. A stored
    // 0.5 that showed as 50 becomes 5 under a factor of 10.
    typing->value = typedValue(pad);
    const auto nextUnit = typing->keypad.nextUnit;
    typing->keypad = nextUnit();
    pad.setSetup(typing->keypad.setup);
    pad.setCurrentValue(typing->keypad.toShown(typing->value));
    // The number noted in the old unit would no longer match what the pad shows.
    noteUntouched(pad);
}

void SettingScreen::CancelKeypad()
{
    if (!typing)
        return;
    // `typing` is emptied before the undo runs, so a cancel arriving meanwhile does nothing.
    std::exchange(typing, std::nullopt)->restore();
    emit changed();
    if (!std::holds_alternative<Choices>(form.shape))
        return timeToBeDone(true);
    closeChild();
    // Brings back the keys that openKeypad() blanked.
    takeSoftKeys(form.softKeys);
    list().setCurrent(rowBeforeTyping);
    showChoices(std::get<Choices>(form.shape));
}

void SettingScreen::openKeyboard(const TextEntry& text)
{
    auto* const keyboard = new KeyBoard(text.text, longestName);
    connect(keyboard, &KeyBoard::Cancel, this, [this] { timeToBeDone(true); });
    // The entry is captured as a copy, because the form may be replaced while the keyboard is
    // open.
    connect(keyboard, &KeyBoard::Enter, this, [this, keyboard, text] {
        const QString name = asFileName(keyboard->CurrentInputText());
        // A name of spaces trims to nothing; Enter then leaves the keyboard open.
        if (name.isEmpty() && !text.allowBlank)
            return;
        text.store(name);
        timeToBeDone(false);
    });
    openChild(keyboard, Cover::Sheet);
}

void SettingScreen::timeToBeDone(bool wasCancelled)
{
    if (hasEnded())
        return;
    // Set before the ending starts, so that whoever it notifies can already ask Cancelled().
    cancelled = wasCancelled;
    Cleanup();
}
