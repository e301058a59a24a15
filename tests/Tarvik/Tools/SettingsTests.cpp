/*
 * Works the tools settings screens by arrows, taps and soft keys and checks what reaches the
 * options. A test opens a screen by its kind, and open() first dismisses one still held, so
 * several can follow each other within a test. Stored values are read back from options and
 * highlights from the page, while the soft key texts show whether a screen has given the opener
 * its keys back.
 */
#include "ToolsTest.h"

using ToolsSettings = ToolsTest;

TEST_F(ToolsSettings, EveryKindOpensAndGivesTheSoftKeysBack)
{
    const QStringList before = softKeyTexts();
    for (int kind = 0; kind <= static_cast<int>(Kind::IPV4); ++kind) {
        open(static_cast<Kind>(kind));
        picture("kind" + QString::number(kind));
        // A screen may have ended by itself, as the update screen does when it finds no package.
        if (screen)
            screen->Cleanup();
        EXPECT_EQ(softKeyTexts(), before) << kind;
    }
}

TEST_F(ToolsSettings, ArrowsApplyAtOnceAndLeftKeepsTheValue)
{
    open(Kind::LengthUnit);
    EXPECT_THAT(rowLabels(page), ElementsAre("cm", "mm", "in"));
    // Only from the last row, in, does one step up reach mm, so inches must be the unit in use at
    // the start.
    screen->arrowUpAsync();
    EXPECT_EQ(options.LengthUnit(), LengthUnit::MM);
    screen->arrowLeft();
    EXPECT_TRUE(closed());
    EXPECT_EQ(options.LengthUnit(), LengthUnit::MM);
}

TEST_F(ToolsSettings, HundredthsAreCutFromTheDecimalValue)
{
    open(Kind::AcqLissCm2d);
    EXPECT_EQ(highlightedLabel(page), "10 in");

    open(Kind::AcqLissSec2d);
    tapRow(page, "Custom");
    typeOnPad(page, "2.3");
    tapKey(page, "Enter");
    EXPECT_FLOAT_EQ(options.AcqCscanSec(), 2.3f);
    open(Kind::AcqLissSec2d);
    // The float nearest 2.3 lies just below it, at about 2.29999995, so hundredths cut from the
    // binary value would read 2.29.
    EXPECT_EQ(highlightedLabel(page), "Custom (2.3 sec)");
}

TEST_F(ToolsSettings, TheFirstSoftKeySwitchesBetweenPersistenceAndErase)
{
    open(Kind::AcqLissClearing);
    EXPECT_THAT(rowLabels(page), ElementsAre("0.5 sec", "1 sec", "2 sec", "Custom"));
    press("To Erase");
    EXPECT_EQ(screen->title(), "Lissajous Erase");
    EXPECT_EQ(softKeyTexts()[0], "To Persistence");
    tapRow(page, "Never");
    EXPECT_FALSE(options.AcqLissPersistence());
    EXPECT_EQ(options.AcqLissEraseSec(), 0);
}

TEST_F(ToolsSettings, TheSwitchIsBlankWhileACustomTimeIsTyped)
{
    const QStringList openersKeys = softKeyTexts();
    const float erase = options.AcqLissEraseSec();
    open(Kind::AcqLissClearing);
    tapRow(page, "Custom");
    EXPECT_EQ(softKeyTexts()[0], "");
    tapKey(page, "Cancel");
    EXPECT_EQ(softKeyTexts()[0], "To Erase");
    EXPECT_TRUE(options.AcqLissPersistence());
    EXPECT_EQ(options.AcqLissEraseSec(), erase);

    tapRow(page, "Custom");
    typeOnPad(page, "3");
    tapKey(page, "Enter");
    EXPECT_TRUE(closed());
    EXPECT_FLOAT_EQ(options.AcqLissPersistSec(), 3);
    EXPECT_EQ(softKeyTexts(), openersKeys);
}

TEST_F(ToolsSettings, ARotatingScannerSweepsUntilATimeIsChosen)
{
    selectTechnique("Bolt Holes", "Aluminum 500 kHz");
    open(Kind::AcqLissClearing);
    EXPECT_EQ(highlightedLabel(page), "Sweep");
    tapRow(page, "Custom");
    // Opening the pad is enough to leave the sweep, which Cancel then has to bring back.
    EXPECT_FALSE(options.AcqLissPersistence());
    tapKey(page, "Cancel");
    EXPECT_TRUE(options.AcqLissPersistence());
    tapRow(page, "2 sec");
    EXPECT_FALSE(options.AcqLissPersistence());
    EXPECT_EQ(options.AcqLissEraseSec(), 2);
}

TEST_F(ToolsSettings, AFactoryResetWaitsForSelect)
{
    options.setLengthUnit(LengthUnit::CM);
    open(Kind::FactoryReset);
    EXPECT_EQ(highlightedLabel(page), "Cancel");
    // Unlike in the unit list, an arrow only moves the highlight here. Had it started the reset,
    // CM would have turned to INCH.
    screen->arrowDownAsync();
    runFor(3s);
    EXPECT_EQ(options.LengthUnit(), LengthUnit::CM);
    screen->select();
    EXPECT_TRUE(runUntil([&] { return options.LengthUnit() == LengthUnit::INCH && !system.IsResetting(); }, 20s));
}
