/*
 * Fixture that gives a widget test its own soft keys, screen context and page, on top of what
 * TestUnit provides.
 */
#pragma once

#include "Tarvik/Widgets/Screen/ScreenContext.h"
#include "support/Screen/Touch.h"
#include "support/Unit/TestUnit.h"

/// Widgets on their own, with no instrument behind them.
struct WidgetTest : testing::Test, TestUnit {
    SoftKeys softKeys;
    int heldKeyRepeats = 1;
    // Declared after softKeys, which it takes. The lambda reads heldKeyRepeats at each call, so a
    // test may change it later.
    ScreenContext context{clock, softKeys, [this] { return heldKeyRepeats; }};
    QWidget page;

    template <class Widget>
    Widget& show(Widget* widget, QSize size = {480, 560})
    {
        return showOn(page, widget, size);
    }
};
