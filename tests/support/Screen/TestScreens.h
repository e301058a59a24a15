#pragma once

#include "Tarvik/Widgets/Screen/InstrumentScreens.h"
#include "Tarvik/Widgets/Screen/Screen.h"
#include "support/Instrument/TestInstrument.h"
#include "support/Screen/Touch.h"

/// A whole instrument with a page on which a test opens one screen at a time, as the main page would.
struct TestScreens : TestInstrument {
    InstrumentScreens context{controller};
    QWidget page;

    /// Where an editor or a tools screen opens over a side panel.
    static constexpr QSize panelSize{480, 560};

    template <class Widget>
    Widget& show(Widget* widget, QSize size = panelSize)
    {
        return showOn(page, widget, size);
    }
};
