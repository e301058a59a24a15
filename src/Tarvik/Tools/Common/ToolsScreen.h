#pragma once

#include "Tarvik/Widgets/Screen/ListScreen.h"
#include "Utilities/Text/Aapp.h"

#include <QCoroTask>

class BusyRing;
class Chooser;
class ECController;
class FileHandler;
class SystemOptions;

/// What the tools screens share: rows that follow the unit's state, a busy ring, pick lists and notices.
/// While no row is highlighted, Up and Down both go to the last.
class ToolsScreen : public ListScreen {
public:
    [[nodiscard]] bool IsBusy() const;

protected:
    ToolsScreen();

    /// Replaces the rows, which need ids. The highlight goes when its row does.
    void present(std::vector<Row> rows);
    /// Refreshes the screen at every emission, until it ends.
    template <class Sender, class Signal>
    void follow(const Sender& sender, Signal signal)
    {
        connect(&sender, signal, this, [this] { refreshIfOpen(); });
    }
    void refreshIfOpen();
    void setBusy(bool busy);

    /// Runs `start` once the opener has taken the screen over, so that it may end the screen.
    void whenOpen(std::function<void()> start);
    /// Opens a pick list over the foot of the screen, or all of it when it is long. `done` runs however it is left.
    Chooser* choose(const QString& title, const QStringList& labels, int current,
                    std::function<void(const Chooser&)> done);
    /// A hub whose rows stay in sight behind its pick lists shows them halfway down instead of at the foot.
    bool choicesInTheMiddle = false;
    /// The same, starting on the first entry; backing out picks nothing.
    void pick(const QString& title, const QStringList& labels, std::function<void(int)> picked);
    /// Opens a screen, and writes the system options when it is done.
    void openAndSave(Screen* screen);
    /// A popup with "Ok".
    QCoro::Task<> tell(QString message);
    QCoro::Task<> tellAndClose(QString message);

    /// A row that opens something. `label` is an English key, and the row's id.
    [[nodiscard]] static Row opener(const char* label, const QString& icon, const QString& value,
                                    std::function<void()> action);
    /// A row that acts at once.
    [[nodiscard]] static Row command(const char* label, const QString& icon, std::function<void()> action);
    [[nodiscard]] static Row heading(const char* label);
    /// Nothing is added for an empty text.
    static void addNote(std::vector<Row>& rows, const QString& text);

    void move(int rows);
    void onUp() override { move(-1); }
    void onDown() override { move(1); }

    ECController& controller;
    SystemOptions& system;
    FileHandler& files;
    /// The first row that `present` is given takes the highlight.
    bool highlightsFirstRow = true;
    /// When the highlighted row goes, the first row takes the highlight; otherwise none has it.
    bool firstRowInheritsHighlight = false;

private:
    BusyRing* ring;
};
