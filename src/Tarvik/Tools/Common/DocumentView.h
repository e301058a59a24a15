#pragma once

#include "Tarvik/Tools/Common/TextPane.h"
#include "Tarvik/Widgets/Screen/Screen.h"

/// An HTML page to read. Up and Down turn it; the back arrow and the third soft key close it.
class DocumentView : public Screen {
public:
    enum class OtherKeys { DoNothing, Close };

    DocumentView(const QString& title, const QString& html, TextPane::Look look, OtherKeys otherKeys);

private:
    void onUp() override { pane->turnPage(-1); }
    void onDown() override { pane->turnPage(1); }
    void onLeft() override { onSelect(); }
    void onSelect() override;

    TextPane* pane;
    OtherKeys otherKeys;
};
