/*
 * Drives screens, lists, popups and painted rows through the calls that keys and touches would
 * make. Most tests place a widget on the fixture's page with show, act on it, and then read back
 * the soft key texts, the highlighted label, or counters raised by handlers. Menu is the usual
 * subject: its rows open a deeper Menu or a keypad, so one object can build a chain of nested
 * screens. Closing a screen and deleting it are separate steps, so some tests advance the clock by
 * zero before they look for what is left.
 */
#include "Tarvik/Widgets/Look/Theme.h"
#include "Tarvik/Widgets/Pads/KeyPad.h"
#include "Tarvik/Widgets/Screen/PopupControl.h"
#include "Tarvik/Widgets/WidgetTest.h"

#include <QSignalSpy>

namespace {

/// A screen whose rows open a deeper one, or a keypad.
class Menu : public ListScreen {
public:
    explicit Menu(int depth) : depth(depth)
    {
        // The key text carries the depth, so a test can tell which nested screen holds the soft
        // keys.
        setSoftKeys({QString("Level %1").arg(depth), [this] { Cleanup(); }});
    }

    void refresh() override
    {
        // The title is read again at each refresh, which is how a change of language becomes
        // visible in title().
        setTitle(Aapp::LanguageString(Aapp::CurrentLanguage()));
        // The highlight can rest only on Deeper, Shut and Number; it passes over the heading as it
        // does the note.
        showRows({
            {.kind = Row::Kind::Heading, .label = "Channel 1", .value = "500 kHz"},
            {.label = "Deeper", .value = "34 dB", .opens = true, .action = [this] { openChild(new Menu(depth + 1)); }},
            {.kind = Row::Kind::Note, .label = "The highlight passes over a note.", .progress = 0.4},
            {.label = "Shut", .value = "n/a", .opens = true, .enabled = false, .action = [this] { Cleanup(); }},
            {.label = "Number",
             .detail = "Opens the keypad",
             .swatch = Qt::red,
             .mark = "lock",
             .action = [this] { openChild(new KeyPad({.MaxValue = 9}, 1), Cover::Sheet); }},
        });
    }

private:
    int depth;
};

struct Screens : WidgetTest {};

/// A screen that lets a test open its children.
struct Host : Screen {
    using Screen::openChild;
};

} // namespace

// Calls go to the outermost Menu but act on the innermost: select opens level 2 through the
// highlighted Deeper row, and arrowRight, passed on to level 2, opens level 3.
TEST_F(Screens, KeysReachTheInnermostChildAndSoftKeysComeBackInOrder)
{
    // Bound before any screen is shown, so that "Own" must be back once the whole chain has ended.
    softKeys.assign(ButtonType::Btn1, {"Own", [] {}});
    Menu& menu = show(new Menu(1));
    const QSignalSpy done(&menu, &Screen::Done);
    menu.select();
    menu.arrowRight();
    EXPECT_EQ(softKeys.text(ButtonType::Btn1), "Level 3");

    menu.arrowLeft();
    EXPECT_EQ(softKeys.text(ButtonType::Btn1), "Level 2");

    // A QPointer turns null when its widget is deleted, so the child can be checked without
    // touching freed memory.
    const QPointer<QWidget> child = menu.SpecificContent();
    menu.Cleanup();
    // The repeated call must not signal Done again; the count stays at 1.
    menu.Cleanup();
    EXPECT_EQ(done.size(), 1);
    EXPECT_EQ(softKeys.text(ButtonType::Btn1), "Own");
    clock.advance(0ms);
    EXPECT_FALSE(child);
}

TEST_F(Screens, TheHighlightSkipsNotesStopsAtTheEndsAndADisabledRowDoesNothing)
{
    Menu& menu = show(new Menu(1));
    keepPicture(page, "rows");
    // Deeper is the first row that can be highlighted, so moving up leaves it there. Moving down
    // then goes past the note to Shut.
    menu.arrowUpAsync();
    EXPECT_EQ(highlightedLabel(page), "Deeper");
    menu.arrowDownAsync();
    // Shut's action would call Cleanup, so hasEnded() shows whether the disabled row ran it.
    menu.select();
    EXPECT_EQ(highlightedLabel(page), "Shut");
    EXPECT_FALSE(menu.hasEnded());

    tapRow(page, "Number");
    keepPicture(page, "sheet");
    // A row that took this tap could open another Menu over the keypad, and the innermost child
    // would then be no KeyPad.
    tapAt(menu, {200, 80});
    EXPECT_TRUE(qobject_cast<KeyPad*>(menu.innermost())) << "the dimmed rows must not take touches";
}

TEST_F(Screens, AnOpenScreenFollowsTheLanguage)
{
    Menu& menu = show(new Menu(1));
    Aapp::SetLanguage(Aapp::Language::FRENCH);
    // Menu sets its title only in refresh(), so the new title proves that the signal refreshed the
    // open screen.
    emit context.textsChanged();
    EXPECT_EQ(menu.title(), "Français");
}

TEST_F(Screens, ADragScrollsALongListWithoutTappingAndTheHighlightFollowsItsRow)
{
    int taps = 0;
    std::vector<Row> rows;
    for (int number = 0; number < 5000; ++number)
        rows.push_back({.label = QString::number(number), .id = QString::number(number), .action = [&] { ++taps; }});
    RowList& list = show(new RowList);
    list.setRows(rows);

    // The finger moves up from y 400 to y 100, so the content scrolls by 300 pixels.
    drag(list, {100, 400}, {100, 100});
    EXPECT_EQ(list.scrollOffset(), 300);
    EXPECT_EQ(taps, 0);

    tapRow(page, "4000");
    // Row "4000" moves from index 4000 to 3990. A highlight kept by index would now stand on
    // "4010".
    rows.erase(rows.begin(), rows.begin() + 10);
    list.setRows(rows);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(highlightedLabel(page), "4000");
}

TEST_F(Screens, ALongListKeepsItsScrollMarkBesideTheRowsAndAShortOneHasNoneToMakeRoomFor)
{
    RowList& list = show(new RowList);
    list.setRows({{.label = "Connectivity", .opens = true}});
    EXPECT_EQ(list.rowRect(0).width(), list.width());

    // Forty rows are more than the page can show, so the list has to give up some width to the
    // scroll mark.
    list.setRows(std::vector<Row>(40, {.label = "Connectivity", .opens = true}));
    keepPicture(page, "scroll-mark");
    const QImage picture = list.grab().toImage();
    // QRect::right() is the last column inside the row, so one more is the first column of the
    // lane.
    const int lane = list.rowRect(0).right() + 1;
    ASSERT_LT(lane, list.width() - 4);
    bool marked = false;
    // The list is unscrolled, so the mark is near the top of the lane. Its pixels at y 10 are
    // compared with the lane's background ten pixels above the bottom.
    for (int x = lane; x < list.width(); ++x)
        marked = marked || picture.pixelColor(x, 10) != picture.pixelColor(lane, list.height() - 10);
    EXPECT_TRUE(marked) << "the mark shows where the view is, in the lane beside the rows";
}

// Default counts buttons from zero, while SelectedButton() counts from one: Default 2 highlights
// Cancel, and choosing it gives 3. Zero means that no button was chosen.
TEST_F(Screens, APopupRunsTheChosenHandlerOnceAndLeftChoosesNothing)
{
    int runs = 0;
    const PopupSettings settings{.Message = "No USB Device Found.\nResolve the issue and try again.",
                                 .Btn1Text = "Retry",
                                 .Btn3Text = "Cancel",
                                 .Btn3Handler = [&] { ++runs; },
                                 .Default = 2};
    PopupControl& answered = show(new PopupControl(settings));
    keepPicture(page, "popup");
    EXPECT_EQ(highlightedLabel(page), "Cancel");
    // Held as a copy, so the second call still reaches the popup's handler after the first has
    // ended the popup.
    const SoftKeys::Handler third = softKeys.binding(ButtonType::Btn3).handler;
    third();
    third();
    EXPECT_EQ(answered.SelectedButton(), 3);

    PopupControl& left = show(new PopupControl(settings));
    left.arrowLeft();
    EXPECT_TRUE(left.hasEnded());
    EXPECT_EQ(left.SelectedButton(), 0);
    // Both popups share the counter: one run comes from the answered popup and none from the one
    // that was left.
    EXPECT_EQ(runs, 1);
}

// Goes through five ways in which a child can leave its parent. The last callback must run once in
// each; the one before it runs only when the child itself finishes.
TEST_F(Screens, WhatAChildAppliedIsPassedOnOnceHoweverItGoes)
{
    enum Way { ItsDone, ClosedByItsParent, AnotherInItsPlace, ParentDismissed, ParentDone };
    for (const Way way : {ItsDone, ClosedByItsParent, AnotherInItsPlace, ParentDismissed, ParentDone}) {
        Host& host = show(new Host);
        auto* const child = new Menu(1);
        int gone = 0;
        int done = 0;
        host.openChild(
            child, Screen::Cover::Whole, [&] { ++done; }, [&] { ++gone; });
        switch (way) {
        case ItsDone: child->Cleanup(); break;
        case ClosedByItsParent: host.closeChild(); break;
        case AnotherInItsPlace: host.openChild(new Menu(2)); break;
        case ParentDismissed: host.dismiss(); break;
        case ParentDone: host.Cleanup(); break;
        }
        // Closes the replacement Menu where there is one. In the other cases the child has already
        // gone, and this must not report it a second time.
        host.closeChild();
        EXPECT_EQ(gone, 1) << way;
        EXPECT_EQ(done, way == ItsDone ? 1 : 0) << way;
        host.dismiss();
        clock.advance(0ms);
    }
}

TEST_F(Screens, AValueTooLongForItsOneLineRowKeepsToOneLine)
{
    // The value's side of the row; a tile's value stands under its label, on the same side.
    const auto linesOfInk = [](const QImage& picture, int fromX) {
        // Counts bands of inked pixel rows. A band is counted where ink follows a blank row, so
        // blank, ink, ink, blank, ink gives 2.
        int lines = 0;
        bool inLine = false;
        for (int y = 0; y < picture.height(); ++y) {
            bool ink = false;
            // Ink is any pixel that is not fully transparent and whose grey value is above 128, so
            // only light text counts. The scan stops before the right inset.
            for (int x = fromX; x < picture.width() - Theme::textInset && !ink; ++x)
                ink = qAlpha(picture.pixel(x, y)) > 0 && qGray(picture.pixel(x, y)) > 128;
            lines += ink && !inLine;
            inLine = ink;
        }
        return lines;
    };
    const QString value = "3.55 to 100.01 %IACS (3), Aluminum 500 kHz with Alarm";
    // Starting at x 160 leaves out the label on the left, whose own line could otherwise hide or
    // join those of the value.
    for (const auto& [kind, fromX] : {std::pair{Row::Kind::Menu, 160}, std::pair{Row::Kind::Choice, 160}}) {
        const Row row{.kind = kind, .label = "References", .value = value};
        QImage picture(300, row.heightFor(300, false), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it has to be cleared before ink can be told from
        // background.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        row.paint(painter, picture.rect(), false);
        painter.end();
        EXPECT_EQ(linesOfInk(picture, fromX), 1) << static_cast<int>(kind);
    }
    const Row tile{.kind = Row::Kind::Tile, .label = "", .value = value};
    QImage picture(200, tile.heightFor(200, false), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    tile.paint(painter, picture.rect(), false);
    painter.end();
    EXPECT_EQ(linesOfInk(picture, Theme::textInset), 1) << "tile";
}
