#pragma once

#include "Tarvik/Editors/Shapes/Form.h"
#include "Tarvik/Widgets/Screen/ListScreen.h"

/// Shows one setting, in whichever shape its form has, and applies what the operator picks or types at once.
class SettingScreen : public ListScreen {
    Q_OBJECT

public:
    /// Gives the form for the setting as it is now. It is asked again whenever that may have changed.
    using Describer = std::function<Form()>;

    explicit SettingScreen(Describer describe);

    /// A keypad or the keyboard was cancelled, and the editor ended with it.
    [[nodiscard]] bool Cancelled() const { return cancelled; }
    [[nodiscard]] bool WasClosedWithArrowLeft() const { return backedOut; }

    /// Cancels the typing, also while another screen stands in for the keypad.
    void CancelKeypad();
    /// Ends the editor, keeping what its items applied.
    void accept();
    /// Opens a screen in place of whatever is open. When it is done the editor shows its own shape again, or ends.
    void openNested(Screen* screen, bool endWithIt);
    void openMenuItem(int index);
    /// Goes back to the keypad of a number.
    void showKeypad();

    void refresh() override;

signals:
    /// A value, the highlight or the open child has changed, here or in a nested editor.
    void changed();

protected:
    /// For a derived class whose describer needs it whole: it calls `begin` at the end of its constructor.
    SettingScreen() = default;
    void begin(Describer describer);

private:
    void takeSoftKeys(const Form::SoftKeyRow& keys);
    void showChoices(const Choices& choices);
    void showMenu(const Menu& menu);
    void pick(int index);
    QCoro::Task<> finishAfter(QCoro::Task<> work);
    void step(int direction);

    void openKeypad(NumberEntry number, Action restore);
    /// A pad shows its value to its decimals: while it shows what it opened with, it stands for that value unrounded.
    void noteUntouched(const KeyPad& pad);
    [[nodiscard]] double typedValue(const KeyPad& pad) const;
    void keypad_ValueChanged(KeyPad& pad);
    void keypad_FunctionKey(KeyPad& pad);
    void openKeyboard(const TextEntry& text);
    void timeToBeDone(bool wasCancelled);

    void onUp() override { step(-1); }
    void onDown() override { step(1); }
    void onSelect() override;
    void onLeft() override;
    void onBack() override;
    void onEnd() override;

    Describer describe;
    Form form;
    std::optional<NumberEntry> typing; ///< With the `restore` that a Cancel runs.
    std::optional<double> untouched;   ///< What the pad showed as it opened, while that was the value itself.
    Action giveBack;                   ///< Undoes what the items of a menu applied, unless it is accepted.
    int rowBeforeTyping = RowList::none;
    bool cancelled = false;
    bool backedOut = false;
};
