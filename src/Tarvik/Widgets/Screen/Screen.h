#pragma once

#include "Tarvik/Widgets/Screen/IArrowKey.h"
#include "Tarvik/Widgets/Screen/ScreenContext.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class TitleBar;

/// A screen: a title with a back arrow, a body, and at most one child open over them, which then takes the keys.
///
/// A screen ends once, by `Cleanup` (it is done, and says so) or by `dismiss` (its opener takes it away). Either way
/// its child ends first, the soft keys go back, and it is deleted when control returns to the event loop, so it may end
/// inside its own handlers. Whoever connects to the model does so with the screen as the receiver.
class Screen : public QWidget, public IArrowKey {
    Q_OBJECT

public:
    /// How much of its parent a child hides.
    enum class Cover {
        Whole,
        Body,
        Sheet,  ///< As much of the body's foot as it asks for; the rest is dimmed.
        Middle, ///< As much of the body as it asks for, halfway down it, over the dimmed body.
    };

    /// A soft key's translated text and its action. Left empty, the key is blank.
    struct SoftKey {
        QString text;
        std::function<void()> action;
    };

    explicit Screen(QWidget* parent = nullptr);

    /// Ends the screen and raises `Done`.
    void Cleanup();
    /// Ends the screen without a word.
    void dismiss();
    [[nodiscard]] bool hasEnded() const { return ended; }

    [[nodiscard]] QString title() const;
    void HideBackButton();

    /// The open child: a screen, a pad or a keyboard. Null when there is none.
    [[nodiscard]] QWidget* SpecificContent() const { return specifics; }
    void closeChild();
    /// The screen or pad at the end of the chain of open children, which is the one that the keys reach.
    [[nodiscard]] QWidget* innermost();

    /// Takes back the soft keys that a refresh of the key table has taken from it, as after a suspension.
    void takeSoftKeysAgain();

    /// Makes the texts and rows again from the model. It runs when the screen is shown, when a child has closed, and
    /// when the language or a unit changes.
    virtual void refresh() {}

    void arrowUpAsync() final { route(&IArrowKey::arrowUpAsync, &Screen::onUp); }
    void arrowDownAsync() final { route(&IArrowKey::arrowDownAsync, &Screen::onDown); }
    void arrowRight() final { route(&IArrowKey::arrowRight, &Screen::onRight); }
    void arrowLeft() final { route(&IArrowKey::arrowLeft, &Screen::onLeft); }
    void select() final { route(&IArrowKey::select, &Screen::onSelect); }
    [[nodiscard]] bool onKeypadArrowKey() const override;

    /// The height that shows everything without scrolling.
    [[nodiscard]] QSize sizeHint() const override;

signals:
    void Done();

protected:
    // The keys, while no child is open.
    virtual void onUp() {}
    virtual void onDown() {}
    virtual void onSelect() {}
    virtual void onRight() { onSelect(); }
    virtual void onLeft() { onBack(); }
    /// The back arrow, and by default the Left key.
    virtual void onBack() { Cleanup(); }
    /// Runs once as the screen ends, either way, before `Done`: stop here whatever must not outlive it.
    virtual void onEnd() {}

    /// A child has opened or gone here or further in, so that the keys reach another screen or pad.
    virtual void innermostChanged() {}

    /// The band from `top` to `bottom` of this screen, widened to take in whole every row of the body that it cuts.
    [[nodiscard]] virtual std::pair<int, int> withWholeRows(int top, int bottom) const { return {top, bottom}; }

    /// A screen whose title is empty has no title row.
    void setTitle(const QString& text);
    [[nodiscard]] QVBoxLayout& body() { return *bodyLayout; }

    /// Opens a child in place of the present one. Construct it only after `closeChild`, if it borrows soft keys.
    /// A `Screen` closes here by its `Done`, after which `whenDone` runs; a pad's opener calls `closeChild` itself.
    /// `whenGone` runs however the child goes: by its `Done` (before `whenDone`), by `closeChild`, by another child in
    /// its place, or by the end of this screen. What the child has applied is passed on there.
    void openChild(QWidget* child, Cover cover = Cover::Whole, std::function<void()> whenDone = {},
                   std::function<void()> whenGone = {});

    /// Takes a soft key until the screen ends. Taking it again replaces what the screen put there.
    void setSoftKey(ButtonType key, SoftKey softKey = {});
    void setSoftKeys(SoftKey first = {}, SoftKey second = {}, SoftKey third = {});
    void returnSoftKey(ButtonType key);

    [[nodiscard]] static Platform::Clock& clock() { return ScreenContext::current().clock; }

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void route(void (IArrowKey::*childKey)(), void (Screen::*ownKey)());
    void tellInnermostChanged();
    [[nodiscard]] bool end();
    void removeChild();
    void arrange();

    TitleBar* titleBar;
    QWidget* bodyArea;
    QVBoxLayout* bodyLayout;
    QWidget* veil;
    QPointer<QWidget> specifics;
    std::function<void()> childGone;
    Cover childCover = Cover::Whole;
    std::array<bool, softKeyTypes.size()> borrowed{};
    /// What it put on each key, until it gives the key back: a refresh of the key table may have taken it meanwhile.
    std::array<std::optional<SoftKey>, softKeyTypes.size()> lent;
    bool ended = false;
};
