/*
 * Turns a test's touches and wheel turns into Qt mouse events, and finds rows and keys by their
 * labels. A press picks the innermost widget and keeps it in `touched`; moves and the release go
 * there until the release clears it, so a press must come first. Points are in the coordinates of
 * the widget passed in, wherever the receiver lies.
 */
#include "support/Screen/Touch.h"

#include "support/Support.h"

#include <QApplication>
#include <QMouseEvent>

#include <cxxabi.h>
#include <memory>

namespace {

/// A finger stays with the widget that it came down on.
QPointer<QWidget> touched;

void layOut()
{
    // One layout may ask its parent for another, so the requests are sent several times over.
    // Other posted events stay queued.
    for (int depth = 0; depth < 4; ++depth)
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void send(QEvent::Type type, QWidget& widget, QPoint point)
{
    // Null before a press, and also when the touched widget has been deleted, as when a press
    // closes its screen. The rest of the gesture is then dropped.
    if (!touched)
        return;
    // With the touched child at (20, 10) inside `widget`, the point (30, 40) reaches it as (10,
    // 30).
    const QPoint global = widget.mapToGlobal(point);
    QMouseEvent event(type, touched->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(touched, &event);
}

QWidget& innermostAt(QWidget& widget, QPoint point)
{
    layOut();
    // The search starts at the window, so that something lying over `widget` without being its
    // child gets the touch, as on a real screen.
    QWidget* const window = widget.window();
    QWidget* const innermost = window->childAt(widget.mapTo(window, point));
    return innermost ? *innermost : *window;
}

} // namespace

void pressAt(QWidget& widget, QPoint point)
{
    touched = &innermostAt(widget, point);
    send(QEvent::MouseButtonPress, widget, point);
}

void moveTo(QWidget& widget, QPoint point)
{
    send(QEvent::MouseMove, widget, point);
}

void releaseAt(QWidget& widget, QPoint point)
{
    // Sent before `touched` is cleared, since `send` does nothing without it.
    send(QEvent::MouseButtonRelease, widget, point);
    touched = nullptr;
}

void tapAt(QWidget& widget, QPoint point)
{
    pressAt(widget, point);
    releaseAt(widget, point);
}

void drag(QWidget& widget, QPoint from, QPoint to)
{
    pressAt(widget, from);
    moveTo(widget, (from + to) / 2);
    moveTo(widget, to);
    releaseAt(widget, to);
}

void turnWheelAt(QWidget& widget, QPoint point, double notches)
{
    // One notch is 15 degrees, so 1.5 notches give 180 and -1 gives -120.
    constexpr double perNotch = 120; // eighths of a degree
    QWidget& under = innermostAt(widget, point);
    const QPoint global = widget.mapToGlobal(point);
    QWheelEvent event(under.mapFromGlobal(global), global, {}, {0, qRound(notches * perNotch)}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&under, &event);
}

void noneInFront(const std::type_info& widget)
{
    // The demangled name is allocated with malloc, hence `std::free`. It is null on failure, and
    // the raw name is given instead.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(widget.name(), nullptr, nullptr, nullptr), &std::free);
    // Thrown rather than asserted, so that it ends the test from inside any helper.
    throw std::runtime_error(std::string("no ") + (name ? name.get() : widget.name()) + " is shown");
}

QStringList rowLabels(QWidget& root)
{
    QStringList labels;
    if (const RowList* list = visible<RowList>(root)) {
        for (const Row& row : list->rows()) {
            if (row.isSelectable())
                labels << row.label;
        }
    }
    return labels;
}

QString highlightedLabel(QWidget& root)
{
    const RowList* const list = visible<RowList>(root);
    return list && list->currentRow() ? list->currentRow()->label : QString();
}

int findRow(const RowList& list, const QString& label)
{
    // Goes from the bottom up, so the topmost match wins, but a prefix never replaces an exact
    // match. Among "Filter low", "Filter" and "Filter high", "Filter" finds the second and "Filt"
    // the first.
    int found = RowList::none;
    for (int index = list.count() - 1; index >= 0; --index) {
        const Row& row = list.rows()[index];
        const bool exactAlready = found != RowList::none && list.rows()[found].label == label;
        if (row.isSelectable() && (row.label == label || (!exactAlready && row.label.startsWith(label))))
            found = index;
    }
    return found;
}

void tapRow(QWidget& root, const QString& label)
{
    layOut();
    RowList* const list = visible<RowList>(root);
    ASSERT_TRUE(list) << "no list for " << label.toStdString();
    const int index = findRow(*list, label);
    ASSERT_NE(index, RowList::none) << label.toStdString() << " is not among "
                                    << rowLabels(root).join(", ").toStdString();
    // Brings the row's centre to the middle of the list: a centre at 700 in a list 400 high
    // scrolls by 500. The tap asks for the rectangle again, because the row has moved.
    list->scrollBy(list->rowRect(index).center().y() - list->height() / 2);
    tapAt(*list, list->rowRect(index).center());
}

QPoint keyPosition(const KeyPanel& panel, const QString& label)
{
    // A missing key marks the test failed without ending it, and the caller gets (0, 0).
    for (const KeyPanel::Key& key : panel.keys()) {
        if (key.label == label || key.icon == label)
            return panel.areaOf(key.cell).center().toPoint();
    }
    ADD_FAILURE() << "no key " << label.toStdString();
    return {};
}

void tapKey(QWidget& root, const QString& label)
{
    layOut();
    KeyPanel* const panel = visible<KeyPanel>(root);
    ASSERT_TRUE(panel) << "no pad for " << label.toStdString();
    tapAt(*panel, keyPosition(*panel, label));
}

void typeOnPad(QWidget& root, const QString& characters)
{
    // The pad is looked up anew for each character, so typing goes on when a key brings up another
    // pad.
    for (const QChar character : characters)
        tapKey(root, character == u' ' ? QString("space_bar") : QString(character));
}

void keepPicture(QWidget& widget, const QString& name)
{
    layOut();
    if (const QString folder = qEnvironmentVariable("TARVIK_TEST_PICTURES"); !folder.isEmpty())
        widget.grab().save(folder + '/' + name + ".png");
}
