/*
 * Shows one settings editor at a time on a test instrument and works it by taps on rows and keys.
 * choose() and openKeypad() both go through open(), which closes the editor before it and builds a
 * new one from the type, its subject and the current size. Tests share the editor, the size and
 * the channel number, so a change to the last two takes effect at the next open().
 */
#pragma once

#include "Tarvik/Editors/TechSettingsControl.h"
#include "Tarvik/Widgets/Look/Theme.h"
#include "support/Screen/TestScreens.h"
#include "support/Support.h"

#include <QCoreApplication>

using Type = TechSettingsControlType;

/// A whole instrument on which one editor at a time is opened, with the subject that the main page would give it.
struct EditorTest : testing::Test, TestScreens {
    Opened<TechSettingsControl> editor;
    QSize size = panelSize;
    int chan = 0; ///< The one that is edited.

    ~EditorTest() override { close(); }

    [[nodiscard]] TechSettingsControl::Subject subjectOf(Type type) const
    {
        switch (type) {
        case Type::CalibrationInputVolts:
        case Type::CalibrationInputAngle: return 4.0f;
        case Type::FileName:
        case Type::ImageName: return QString("wing skin 04");
        case Type::ColorPicker: return CustomPalette::Zone::PosOuterBeg;
        default: return technique.GetChan(chan);
        }
    }

    void close()
    {
        if (editor)
            editor->dismiss();
        // Objects handed to deleteLater() go only when this event is delivered, so it is sent here
        // and not left to an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TechSettingsControl& open(Type type, TechSettingsControl::Options how = {})
    {
        close();
        // Follows from the size alone and overrides what the caller put into this option.
        how.standalone = size.width() < panelSize.width();
        editor = &show(new TechSettingsControl(type, subjectOf(type), how), size);
        return *editor;
    }

    void choose(Type type, const QString& row)
    {
        open(type);
        tapRow(page, row);
    }

    /// Opens the editor's keypad, through the custom row where it has rows.
    void openKeypad(Type type)
    {
        open(type);
        if (!pad())
            tapRow(page, "Custom");
    }

    void enter(const QString& digits)
    {
        typeOnPad(page, digits);
        tapKey(page, "Enter");
    }

    [[nodiscard]] KeyPad* pad() { return visible<KeyPad>(page); }
    [[nodiscard]] QString shown() { return pad() ? pad()->displayText() : "no keypad"; }
    // Defaults to channel 0 and not to `chan`, so a test that edits another channel must pass its
    // index. filters() reads channel 0 too.
    [[nodiscard]] TarvoTechChannel& channel(int index = 0) const { return *technique.GetChan(index); }
    [[nodiscard]] const FilterSettings& filters() const { return channel().Filters(); }

    void useScanner() { selectTechnique("Bolt Holes", "Aluminum 500 kHz"); }
    void useArray() { selectTechnique("Surface Array", "Cracks and Corrosion"); }
    void useConductivity() { selectTechnique("Conductivity and Coating Thickness", "Alloy Sorting 60 kHz"); }
};
