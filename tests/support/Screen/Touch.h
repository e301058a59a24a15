#pragma once

#include "Tarvik/Widgets/Pads/KeyPanel.h"
#include "Tarvik/Widgets/Screen/RowList.h"

#include <QPointer>

#include <typeinfo>

// A finger on the screen. Whatever it cannot find fails the test.

/// The events go to the innermost visible widget at the point, as a real touch would.
void pressAt(QWidget& widget, QPoint point);
void moveTo(QWidget& widget, QPoint point);
void releaseAt(QWidget& widget, QPoint point);
void tapAt(QWidget& widget, QPoint point);
void drag(QWidget& widget, QPoint from, QPoint to);
/// Turns the mouse wheel under the pointer, away from the operator for more than 0 notches.
void turnWheelAt(QWidget& widget, QPoint point, double notches);

[[noreturn]] void noneInFront(const std::type_info& widget);

/// The visible widget of that class that is `root` or lies inside it; of several, the one opened last.
template <class Widget>
[[nodiscard]] Widget* visible(QWidget& root)
{
    Widget* found = root.isVisible() ? dynamic_cast<Widget*>(&root) : nullptr;
    for (QWidget* child : root.findChildren<QWidget*>()) {
        if (auto* candidate = dynamic_cast<Widget*>(child); candidate && child->isVisible())
            found = candidate;
    }
    return found;
}

/// The same, for a test that goes on to use it. When there is none, the test ends there, failed, and the next one runs.
template <class Widget>
[[nodiscard]] Widget& inFront(QWidget& root)
{
    if (Widget* const found = visible<Widget>(root))
        return *found;
    noneInFront(typeid(Widget));
}

/// A screen that the test opened and goes on working. Used after it has gone, it ends the test, failed, as `inFront`
/// does, where a bare pointer would end the test program.
template <class Widget>
class Opened {
public:
    Opened& operator=(Widget* widget)
    {
        held = widget;
        return *this;
    }
    [[nodiscard]] Widget& operator*() const
    {
        if (!held)
            noneInFront(typeid(Widget));
        return *held;
    }
    [[nodiscard]] Widget* operator->() const { return &**this; }
    /// Null once it has gone.
    operator Widget*() const { return held.data(); }

private:
    QPointer<Widget> held;
};

/// Shows a widget alone on a page of that size, which takes it over.
template <class Widget>
Widget& showOn(QWidget& page, Widget* widget, QSize size)
{
    widget->setParent(&page);
    widget->resize(size);
    page.resize(size);
    widget->show();
    page.show();
    return *widget;
}

/// The labels of the rows that can be highlighted, in the list that is in front.
[[nodiscard]] QStringList rowLabels(QWidget& root);
/// The label of that list's highlighted row; empty when there is none.
[[nodiscard]] QString highlightedLabel(QWidget& root);
/// The row whose label is `label` or, failing that, begins with it; `RowList::none` when there is none.
[[nodiscard]] int findRow(const RowList& list, const QString& label);
/// Scrolls to a row of the list in front and taps it.
void tapRow(QWidget& root, const QString& label);

/// Where the key with that label or icon lies on a pad or the keyboard.
[[nodiscard]] QPoint keyPosition(const KeyPanel& panel, const QString& label);
/// Taps a key of the pad or keyboard in front, by its label or icon.
void tapKey(QWidget& root, const QString& label);
/// Taps one key for each character.
void typeOnPad(QWidget& root, const QString& characters);

/// With TARVIK_TEST_PICTURES set to a folder, saves what the widget shows there, for a person to look at.
void keepPicture(QWidget& widget, const QString& name);
