#include "Tarvik/Widgets/Pads/KeyBoard.h"

#include "Tarvik/Widgets/Look/Paint.h"
#include "Tarvik/Widgets/Screen/ScreenContext.h"

#include <QMouseEvent>

#include <ranges>

namespace {

constexpr int firstCharacterId = 100;
constexpr int idsPerRow = 20;
constexpr int bottomRow = KeyboardLayout::rows + 1;
constexpr int keysBesideSpace = 6;
constexpr int smallestEntryType = 9;

/// A keyboard opens as the last one was left.
struct Modifiers {
    enum class Shifted { Off, Once, Locked } shifted = Shifted::Off;
    bool auxiliary = false;
};

Modifiers& modifiers()
{
    return ScreenContext::current().memory<Modifiers>();
}

std::optional<QColor> shiftTint()
{
    switch (modifiers().shifted) {
    case Modifiers::Shifted::Once: return Theme::colors().SelectedSettingFrameColor;
    case Modifiers::Shifted::Locked: return Theme::colors().BadColor;
    case Modifiers::Shifted::Off: break;
    }
    return std::nullopt;
}

} // namespace

KeyBoard::KeyBoard(const QString& text, int maxLength, QWidget* parent) : KeyPanel(parent), line(text, maxLength)
{
    UpdateOSKMode();
}

QSizeF KeyBoard::grid() const
{
    return QSizeF(columns(), bottomRow + 1);
}

std::vector<KeyPanel::Key> KeyBoard::keys() const
{
    const qreal last = columns() - 1;
    if (use_osk) {
        return {{CancelKey, QRectF(0, 0, 1, 1), {}, "close"},
                {EnterKey, QRectF(last, 0, 1, 1), {}, "keyboard_return", Key::Style::Confirm},
                {InputSwitch, QRectF(last, 1, 1, 1), {}, "keyboard"}};
    }
    std::vector<Key> shown{{InputSwitch, QRectF(last, 0, 1, 1), {}, "keyboard_hide"}};
    addCharacterKeys(shown);
    addSpecialKeys(shown);
    return shown;
}

void KeyBoard::addCharacterKeys(std::vector<Key>& shown) const
{
    for (int row = 0; row < KeyboardLayout::rows; ++row) {
        const int count = int(layout.plain[row].size());
        const qreal indent = (columns() - count) / 2.0;
        for (int column = 0; column < count; ++column) {
            const int id = firstCharacterId + row * idsPerRow + column;
            shown.push_back({id, QRectF(indent + column, row + 1, 1, 1), labelOf(id)});
        }
    }
}

void KeyBoard::addSpecialKeys(std::vector<Key>& shown) const
{
    const qreal end = columns();
    const bool locked = modifiers().shifted == Modifiers::Shifted::Locked;
    const auto bottom = [](qreal left, qreal width) { return QRectF(left, bottomRow, width, 1); };
    const std::initializer_list<Key> special{
        {Shift, QRectF(0, bottomRow - 1, 1.5, 1), {}, locked ? "keyboard_capslock" : "arrow_upward", {}, shiftTint()},
        {Backspace, QRectF(end - 1.5, bottomRow - 1, 1.5, 1), {}, "backspace"},
        {CancelKey, bottom(0, 1), {}, "close"},
        {Symbols, bottom(1, 1), modifiers().auxiliary ? "ABC" : "#-+", {}, Key::Style::Word},
        {Left, bottom(2, 1), {}, "chevron_left"},
        {Space, bottom(3, end - keysBesideSpace), {}, "space_bar"},
        {Right, bottom(end - 3, 1), {}, "chevron_right"},
        {EnterKey, bottom(end - 2, 2), Aapp::Translate("Enter"), {}, Key::Style::Confirm},
    };
    shown.insert(shown.end(), special);
}

QString KeyBoard::labelOf(int id) const
{
    const int index = id - firstCharacterId;
    return layout.label(index / idsPerRow, index % idsPerRow, modifiers().shifted != Modifiers::Shifted::Off,
                        modifiers().auxiliary);
}

void KeyBoard::press(int id)
{
    using enum Modifiers::Shifted;
    Modifiers& state = modifiers();
    switch (id) {
    case EnterKey: emit Enter(); break;
    case CancelKey: emit Cancel(); break;
    case Shift: state.shifted = state.shifted == Off ? Once : state.shifted == Once ? Locked : Off; break;
    case Symbols: state.auxiliary = !state.auxiliary; break;
    case InputSwitch:
        use_osk = !use_osk;
        UpdateOSKMode();
        break;
    default:
        edit(id);
        if (id >= firstCharacterId && !labelOf(id).isEmpty() && state.shifted == Once)
            state.shifted = Off;
    }
}

void KeyBoard::hold(int id, int repeat)
{
    if (repeat > 0)
        edit(id);
}

void KeyBoard::edit(int id)
{
    if (id == Left || id == Right)
        line.setCaret(line.caret() + (id == Left ? -1 : 1));
    else if (id == Backspace)
        announceIf(line.backspace());
    else if (id == Space || id >= firstCharacterId)
        announceIf(line.insert(id == Space ? " " : labelOf(id)));
    update();
}

void KeyBoard::announceIf(bool changed)
{
    update();
    if (changed)
        emit InputTextChanged();
}

void KeyBoard::UpdateOSKMode()
{
    setAttribute(Qt::WA_InputMethodEnabled, use_osk);
    if (use_osk)
        setFocus();
    else
        clearFocus();
    line.setCaret(line.length());
    const Cells grid = cells();
    moveTo(grid, QPoint(int(grid.back().size()) - 1, int(grid.size()) - 1));
}

KeyBoard::Cells KeyBoard::cells() const
{
    if (use_osk)
        return {{CancelKey, EnterKey}};

    std::vector<Key> shown = keys();
    std::ranges::sort(shown, {}, [](const Key& key) { return key.cell.left(); });
    Cells grid(bottomRow);
    for (const Key& key : shown) {
        if (key.id == InputSwitch)
            continue;
        const int spaceCells = columns() > 10 ? 5 : 4;
        std::vector<int>& row = grid[int(key.cell.top()) - 1];
        row.insert(row.end(), key.id == Space ? spaceCells : key.id == EnterKey ? 2 : 1, key.id);
    }
    for (std::vector<int>& row : grid)
        row.resize(columns(), int(row.back()));
    return grid;
}

QPoint KeyBoard::activeCell(const Cells& grid) const
{
    if (grid[lastCell.y()][lastCell.x()] == activeKey())
        return lastCell;
    for (int row = 0; row < int(grid.size()); ++row) {
        if (const auto found = std::ranges::find(grid[row], activeKey()); found != grid[row].end())
            return {int(found - grid[row].begin()), row};
    }
    return lastCell;
}

void KeyBoard::moveSideways(int direction)
{
    const Cells grid = cells();
    QPoint cell = activeCell(grid);
    const std::vector<int>& row = grid[cell.y()];
    for (; cell.x() >= 0 && cell.x() < int(row.size()); cell.rx() += direction) {
        if (row[cell.x()] != activeKey())
            return moveTo(grid, cell);
    }
}

void KeyBoard::moveVertically(int direction)
{
    const Cells grid = cells();
    const QPoint cell = activeCell(grid) + QPoint(0, direction);
    if (cell.y() >= 0 && cell.y() < int(grid.size()))
        moveTo(grid, cell);
}

void KeyBoard::moveTo(const Cells& grid, QPoint cell)
{
    lastCell = cell;
    setActiveKey(grid[cell.y()][cell.x()]);
}

void KeyBoard::mousePressEvent(QMouseEvent* event)
{
    if (!placeCaretAt(event->position()))
        KeyPanel::mousePressEvent(event);
}

void KeyBoard::mouseMoveEvent(QMouseEvent* event)
{
    placeCaretAt(event->position());
    KeyPanel::mouseMoveEvent(event);
}

void KeyBoard::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: emit Enter(); break;
    case Qt::Key_Backspace: edit(Backspace); break;
    case Qt::Key_Left: edit(Left); break;
    case Qt::Key_Right: edit(Right); break;
    default:
        if (event->text().isEmpty() || event->text().front().category() == QChar::Other_Control)
            event->ignore();
        else
            announceIf(line.insert(event->text()));
    }
}

void KeyBoard::inputMethodEvent(QInputMethodEvent* event)
{
    announceIf(line.insert(event->commitString()));
}

QRectF KeyBoard::entryArea() const
{
    const int first = use_osk ? 1 : 0;
    return areaOf(QRectF(first, 0, columns() - 1 - first, 1));
}

QString KeyBoard::shownBefore(int position) const
{
    return masked ? QString(position, QChar(u'•')) : line.before(position);
}

QFont KeyBoard::entryFont() const
{
    const qreal room = entryArea().width() - 2 * Theme::textInset;
    Theme::Type type = Theme::keyType;
    while (type.size > smallestEntryType &&
           QFontMetricsF(type.font()).horizontalAdvance(shownBefore(line.length())) > room)
        --type.size;
    return type.font();
}

qreal KeyBoard::xOf(int position) const
{
    // A text too long even for the smallest type slides, so that the caret stays in view.
    const QFontMetricsF metrics(entryFont());
    const qreal room = entryArea().width() - 2 * Theme::textInset;
    const qreal slide = std::max(metrics.horizontalAdvance(shownBefore(line.caret())) - room, 0.0);
    return entryArea().left() + Theme::textInset + metrics.horizontalAdvance(shownBefore(position)) - slide;
}

bool KeyBoard::placeCaretAt(const QPointF& point)
{
    if (!entryArea().contains(point))
        return false;
    const auto positions = std::views::iota(0, line.length());
    const auto passed = [&](int position) { return (xOf(position) + xOf(position + 1)) / 2 < point.x(); };
    line.setCaret(int(std::ranges::partition_point(positions, passed) - positions.begin()));
    update();
    return true;
}

void KeyBoard::paintEntry(QPainter& painter) const
{
    const QRectF area = entryArea();
    paintEntryPlate(painter, area);
    painter.save();
    painter.setClipRect(area.adjusted(Theme::gap, 0, -Theme::gap, 0));
    painter.setFont(entryFont());
    painter.setPen(Theme::colors().SettingsFontColor);
    painter.drawText(QRectF(xOf(0), area.top(), 0, area.height()),
                     int(Paint::left) | Qt::TextDontClip | Qt::TextSingleLine, shownBefore(line.length()));
    painter.fillRect(QRectF(xOf(line.caret()) - 1, area.center().y() - 14, 2, 28),
                     Theme::colors().SelectedSettingFrameColor);
    painter.restore();
}
