#include "Tarvik/Widgets/Screen/PopupControl.h"

#include "Tarvik/Widgets/Screen/Label.h"

#include <QVBoxLayout>

PopupControl::PopupControl(PopupSettings given, QWidget* parent) : ListScreen(parent), settings(std::move(given))
{
    auto* message = new Label(Theme::titleType);
    message->setContentsMargins(Theme::textInset, Theme::textInset, Theme::textInset, Theme::textInset);
    message->setText(settings.Message);
    body().insertWidget(0, message, 1);
    body().setStretchFactor(&list(), 0);
    list().setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    const SoftKey buttons[] = {{settings.Btn1Text, settings.Btn1Handler},
                               {settings.Btn2Text, settings.Btn2Handler},
                               {settings.Btn3Text, settings.Btn3Handler}};
    std::vector<Row> rows;
    for (int index = 0; const auto& [text, handler] : buttons) {
        const std::function<void()> action = [this, button = index + 1, handler = handler] { choose(button, handler); };
        setSoftKey(softKeyTypes[index], {text, text.isEmpty() ? nullptr : action});
        if (!text.isEmpty())
            rows.push_back({.kind = Row::Kind::Choice, .label = text, .id = QString::number(index), .action = action});
        ++index;
    }
    list().setRows(std::move(rows));
    list().setCurrent(list().indexOf(QString::number(settings.Default)));
}

void PopupControl::choose(int button, const std::function<void()>& handler)
{
    selected = button;
    if (handler)
        handler();
    Cleanup();
}
