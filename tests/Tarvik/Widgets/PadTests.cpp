/*
 * Types on the number pad, the address pad and the keyboard, by taps, by arrows and by physical
 * keys, and checks both the text shown and the value behind it. The two can differ while something
 * is being typed, so many tests read them separately. Language and the shift lock outlast a single
 * pad: a pad built later starts with what was set before. Held keys are timed by moving the clock
 * between press and release.
 */
#include "Tarvik/Widgets/Pads/IPAddressPad.h"
#include "Tarvik/Widgets/Pads/KeyBoard.h"
#include "Tarvik/Widgets/Pads/KeyPad.h"
#include "Tarvik/Widgets/WidgetTest.h"

#include <QSignalSpy>
#include <QTest>

namespace {

struct Pads : WidgetTest {
    /// Presses arrows and Select, written as the letters u, d, l, r and s.
    static void steer(IArrowKey& pad, std::string_view moves)
    {
        // The pointers go through IArrowKey, so one helper steers every kind of pad. A letter
        // outside the map makes at() throw.
        const std::map<char, void (IArrowKey::*)()> keys{{'u', &IArrowKey::arrowUpAsync},
                                                         {'d', &IArrowKey::arrowDownAsync},
                                                         {'l', &IArrowKey::arrowLeft},
                                                         {'r', &IArrowKey::arrowRight},
                                                         {'s', &IArrowKey::select}};
        for (const char move : moves)
            (pad.*keys.at(move))();
    }
};

} // namespace

TEST_F(Pads, TheKeypadKeepsWhatIsTypedWithinItsDecimalsAndBounds)
{
    KeyPad& pad =
        show(new KeyPad({.MinValue = 10, .MaxValue = 100, .MaxPrecision = 2, .Suffix = "dB", .FunctionBtnText = "+/-"},
                        12.5),
             {480, 310});
    const QSignalSpy entered(&pad, &KeyPad::Enter);
    const QSignalSpy changed(&pad, &KeyPad::ValueChanged);
    EXPECT_EQ(pad.displayText(), "12.50 dB");
    keepPicture(page, "keypad");

    // The 7 replaces the initial 12.50. The second point is dropped, and so is the 3, a third
    // decimal where two are allowed.
    typeOnPad(page, "7..253");
    EXPECT_EQ(pad.displayText(), "7.25 dB");
    EXPECT_EQ(changed.size(), 3);
    // The display keeps what was typed, while the value is already held at the minimum.
    EXPECT_EQ(pad.CurrentValue(), 10);

    tapKey(page, "Enter");
    // The first Enter only puts the bound on display, so that the operator sees the corrected
    // number before a second one accepts it.
    EXPECT_EQ(entered.size(), 0);
    EXPECT_EQ(pad.displayText(), "10 dB");
    tapKey(page, "Enter");
    EXPECT_EQ(entered.size(), 1);

    typeOnPad(page, "9");
    // The 9 is added to the 10 shown, and 109 is cut to the maximum at once, whereas a number that
    // is too small stays visible until Enter.
    EXPECT_EQ(pad.displayText(), "100 dB");
}

TEST_F(Pads, TheKeypadUsesTheDecimalCommaAndNeverLeavesALoneSign)
{
    Aapp::SetLanguage(Aapp::Language::GERMAN);
    KeyPad& pad = show(new KeyPad({.MinValue = -9, .MaxValue = 9, .MaxPrecision = 1}, -5));
    EXPECT_EQ(pad.displayText(), "-5,0");
    for (int key = 0; key < 3; ++key)
        tapKey(page, "backspace");
    // The three backspaces take 0, the comma and 5 from -5,0, and the sign has to go with the last
    // digit. Left behind, it would make this -0.5, which the bounds allow.
    typeOnPad(page, ",5");
    EXPECT_EQ(pad.CurrentValue(), 0.5);
}

TEST_F(Pads, TheKeypadWritesTheDecimalSignOfItsLanguageAsTheRowsDo)
{
    using enum Aapp::Language;
    // Where a comma separates thousands, as in Chinese and Japanese, a decimal comma reads as another number.
    const std::pair<Aapp::Language, QString> signs[] = {{ENGLISH, "."},    {FRENCH, ","},  {GERMAN, ","},
                                                        {SPANISH, ","},    {CHINESE, "."}, {JAPANESE, "."},
                                                        {PORTUGUESE, ","}, {RUSSIAN, ","}};
    for (const auto& [language, sign] : signs) {
        Aapp::SetLanguage(language);
        KeyPad& pad = show(new KeyPad({.MinValue = 0.1, .MaxValue = 10, .MaxPrecision = 1, .Suffix = "MHz"}, 1.5));
        EXPECT_EQ(pad.displayText(), "1" + sign + "5 MHz") << Aapp::LanguageString(language).toStdString();
        // Rows use this formatter, so the pad and the row it edits must agree.
        EXPECT_EQ(pad.displayText(), Utilities::formatValue(1.5, "0.0", Aapp::Culture()) + " MHz");
        typeOnPad(page, "2" + sign + "5");
        EXPECT_EQ(pad.CurrentValue(), 2.5) << Aapp::LanguageString(language).toStdString();
    }
}

TEST_F(Pads, AHeldStepKeyAccelerates)
{
    KeyPad& pad = show(new KeyPad({.MaxValue = 1000, .ModeIsInt = true}, 0));
    const QPoint up = keyPosition(pad, "keyboard_arrow_up");
    pressAt(pad, up);
    clock.advance(540ms);
    releaseAt(pad, up);
    // Nothing may be added after the release, however long the wait.
    clock.advance(1s);
    // Four steps fall within the 540 ms, each larger by one than the last.
    EXPECT_EQ(pad.CurrentValue(), 1 + 2 + 3 + 4);

    // With the highlight on a step key, Select moves by the repeats of the held key: 10 + 7 = 17.
    heldKeyRepeats = 7;
    ASSERT_TRUE(pad.onKeypadArrowKey());
    pad.select();
    EXPECT_EQ(pad.CurrentValue(), 17);
}

TEST_F(Pads, TheKeypadsHighlightPassesOverHiddenKeys)
{
    // A function key without text is hidden, so one step up reaches ENT, while with kHz on it the
    // same step stops at SFFX.
    const struct {
        KeyPad::Setup setup;
        const char* moves;
        KeyPad::KeyInPath reached;
    } cases[] = {
        {{}, "u", KeyPad::ENT},
        {{.FunctionBtnText = "kHz"}, "u", KeyPad::SFFX},
        {{.FunctionBtnText = "kHz"}, "uud", KeyPad::ENT},
        {{}, "rrrrddddd", KeyPad::DEL},
        {{.ModeIsInt = true}, "dddrr", KeyPad::DEL},
        {{.ModeIsInt = true}, "rrddd", KeyPad::NUM_0},
        {{.ExtNavEnabled = false}, "rul", KeyPad::LU},
        {{.ExtNavEnabled = false}, "ddd", KeyPad::LD},
    };
    for (const auto& each : cases) {
        KeyPad pad(each.setup, 0);
        steer(pad, each.moves);
        EXPECT_EQ(pad.activeKey(), each.reached) << each.moves;
    }
}

TEST_F(Pads, TheAddressPadOffersEnterOnlyForAnAddress)
{
    for (const char* bad : {"256.1.1.1", "1.1.1", "1.1.1.1.", "1.1.1.1\n", ""})
        EXPECT_FALSE(IPAddressPad::ValidIPAddress(bad)) << bad;

    IPAddressPad& pad = show(new IPAddressPad("255.255.255.0"));
    EXPECT_EQ(pad.activeKey(), IPAddressPad::ENT);
    // The leading point and the doubled one are dropped, which leaves 010.1.0. Three parts are no
    // address, so the arrows must end on Cancel and cannot reach Enter.
    typeOnPad(page, ".010..1.0");
    steer(pad, "dl");
    EXPECT_EQ(pad.activeKey(), IPAddressPad::CAN);
    typeOnPad(page, ".1");
    steer(pad, "dd");
    EXPECT_EQ(pad.activeKey(), IPAddressPad::ENT);
    // The fourth part completes the address and brings Enter back. The leading zero stays as
    // typed.
    EXPECT_EQ(pad.CurrentValue(), "010.1.0.1");
}

TEST_F(Pads, ShiftHoldsForOneCharacterOrLocksEvenIntoTheNextKeyboard)
{
    KeyBoard& first = show(new KeyBoard("", 4), {480, 372});
    // One tap shifts the A alone, and the b is small again. Two taps in a row lock the shift for C
    // and D, of which D no longer fits into the four characters.
    tapKey(page, "arrow_upward");
    typeOnPad(page, "Ab");
    tapKey(page, "arrow_upward");
    tapKey(page, "arrow_upward");
    typeOnPad(page, "@CD");
    EXPECT_EQ(first.CurrentInputText(), "Ab@C");
    keepPicture(page, "keyboard");

    KeyBoard& second = show(new KeyBoard("", 4));
    // No shift key was tapped on this board, so the capital shows that the lock was carried over.
    typeOnPad(page, "E");
    EXPECT_EQ(second.CurrentInputText(), "E");
}

TEST_F(Pads, TheKeyboardEditsWholeCharactersAtTheCaret)
{
    Aapp::SetLanguage(Aapp::Language::RUSSIAN);
    KeyBoard& board = show(new KeyBoard("я𠮷z", 64));
    tapKey(page, "chevron_left");
    // The character before the caret takes two UTF-16 units, and one backspace must remove both.
    // Half of it left over would be invalid text.
    tapKey(page, "backspace");
    typeOnPad(page, "ё");
    EXPECT_EQ(board.CurrentInputText(), "яёz");

    // A tap at the left edge puts the caret before the first character, where the held key then
    // inserts three times.
    tapAt(board, {12, 20});
    EXPECT_EQ(board.caret(), 0);
    pressAt(board, keyPosition(board, "ю"));
    clock.advance(540ms);
    EXPECT_EQ(board.CurrentInputText(), "юююяёz");
}

TEST_F(Pads, TheKeyboardWorksByArrowsAloneOrByThePhysicalKeyboard)
{
    KeyBoard& board = show(new KeyBoard("", 64));
    const QSignalSpy entered(&board, &KeyBoard::Enter);
    // Every s types one character: the first line gives l and 0, the second the space, the third
    // n.
    steer(board, "uusuuus"
                 "ddddlls"
                 "us");
    EXPECT_EQ(board.CurrentInputText(), "l0 n");

    tapKey(page, "keyboard_hide");
    // Hiding the keys on the screen must not stop the board from taking physical ones.
    QTest::keyClicks(&board, "ok");
    QTest::keyClick(&board, Qt::Key_Return);
    EXPECT_EQ(board.CurrentInputText(), "l0 nok");
    EXPECT_EQ(entered.size(), 1);
}

TEST(KeyboardLayouts, CarryEachLanguagesOwnCharacters)
{
    using enum Aapp::Language;
    // Row 0 holds the digits, so row 1 starts with a where the French layout has it.
    EXPECT_EQ(KeyboardLayout::of(FRENCH).label(1, 0, false, false), "a");
    EXPECT_EQ(KeyboardLayout::of(GERMAN).label(0, 2, true, false), "~");
    EXPECT_EQ(KeyboardLayout::of(GERMAN).label(2, 1, true, true), "ß");
    EXPECT_EQ(KeyboardLayout::of(SPANISH).label(2, 9, true, false), "Ñ");
    EXPECT_EQ(KeyboardLayout::of(PORTUGUESE).label(2, 8, false, true), "õ");
    EXPECT_EQ(KeyboardLayout::of(RUSSIAN).label(0, 3, true, true), "№");
    // A place without a character in the chosen set has an empty label.
    EXPECT_EQ(KeyboardLayout::of(JAPANESE).label(1, 1, false, true), "");
}
