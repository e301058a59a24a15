#include "Tarvik/Tools/Common/DocumentView.h"

#include "Utilities/Text/Aapp.h"

#include <QBoxLayout>

DocumentView::DocumentView(const QString& title, const QString& html, TextPane::Look look, OtherKeys otherKeys)
    : pane(new TextPane(look)), otherKeys(otherKeys)
{
    setTitle(title);
    pane->setHtml(html);
    body().addWidget(pane, 1);
    setSoftKey(ButtonType::Btn3, {Aapp::Translate("Close"), [this] { Cleanup(); }});
}

void DocumentView::onSelect()
{
    if (otherKeys == OtherKeys::Close)
        Cleanup();
}
