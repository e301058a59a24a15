#include "Tarvik/Widgets/Pads/KeyPad.h"

#include "Tarvik/Widgets/Look/Paint.h"
#include "Tarvik/Widgets/Screen/ScreenContext.h"
#include "Utilities/Text/Aapp.h"

using Utilities::formatValue;

namespace {

constexpr int columns = 4;
constexpr int remarkHeight = 18;
constexpr int valueWidth = 200; ///< The least that the value needs beside the range.
/// The digit of each key, by `KeyInPath`.
constexpr QStringView digitOfKey = u"  789 456 123 0  ";

/// The language's own, as its readouts write it: a comma in Chinese or Japanese would read as a thousands separator.
QString decimalChar()
{
    return Aapp::Culture().decimalSeparator();
}

/// Where a key lies. The function key is alone in the first row; the others follow in rows of four.
QRectF cellOf(int id)
{
    return id == KeyPad::SFFX ? QRectF(0, 0, 1, 1) : QRectF((id - 1) % columns, (id - 1) / columns + 1, 1, 1);
}

/// A bound as the keypad shows it: no trailing zeros, and no exponent for the digits to be typed after.
QString boundText(double bound)
{
    return formatValue(bound, "0.##########");
}

} // namespace

KeyPad::KeyPad(Setup setup, double value, QWidget* parent) : KeyPanel(parent), rules(std::move(setup))
{
    typed = formatInputValue(value);
    setActiveKey(rules.ExtNavEnabled ? ENT : LU);
}

void KeyPad::setSetup(Setup setup)
{
    rules = std::move(setup);
    update();
}

void KeyPad::setSuffix(const QString& suffix)
{
    rules.Suffix = suffix;
    update();
}

double KeyPad::CurrentValue() const
{
    return std::min(rules.MaxValue, std::max(rules.MinValue, typed.toDouble()));
}

void KeyPad::setCurrentValue(double value)
{
    firstkey = true;
    updateBoxDisplay(formatInputValue(value));
}

QString KeyPad::displayText() const
{
    const QString number = QString(typed).replace(u'.', decimalChar());
    return rules.Suffix.isEmpty() ? number : number + ' ' + rules.Suffix;
}

std::vector<KeyPanel::Key> KeyPad::keys() const
{
    std::vector<Key> shown;
    for (int id = NUM_7; id <= NUM_0; ++id) {
        const int span = id == NUM_0 && rules.ModeIsInt ? 1 : 0;
        if (digitOfKey[id].isDigit())
            shown.push_back({id, cellOf(id).adjusted(0, 0, span, 0), digitOfKey[id]});
    }
    const int taller = rules.ExtNavEnabled ? 0 : 1;
    shown.push_back({LU, cellOf(LU).adjusted(0, -taller, 0, 0), {}, "keyboard_arrow_up"});
    shown.push_back({LD, cellOf(LD).adjusted(0, 0, 0, taller), {}, "keyboard_arrow_down"});
    shown.push_back({DEL, cellOf(DEL), {}, "backspace"});
    if (!rules.ModeIsInt)
        shown.push_back({POINT, cellOf(POINT), decimalChar()});
    if (!rules.FunctionBtnText.isEmpty())
        shown.push_back({SFFX, cellOf(SFFX), rules.FunctionBtnText, {}, Key::Style::Word});
    if (rules.ExtNavEnabled) {
        shown.push_back({ENT, cellOf(ENT), Aapp::Translate("Enter"), {}, Key::Style::Confirm});
        shown.push_back({CAN, cellOf(CAN), Aapp::Translate("Cancel"), {}, Key::Style::Word});
    }
    return shown;
}

void KeyPad::arrowUpAsync()
{
    if (activeKey() == ENT)
        moveTo(SFFX);
    else if (cellOf(activeKey()).top() > 1)
        moveTo(activeKey() - columns);
}

void KeyPad::arrowDownAsync()
{
    if (activeKey() == SFFX)
        moveTo(ENT);
    else if (activeKey() < CAN)
        moveTo(activeKey() + columns);
}

void KeyPad::arrowLeft()
{
    if (cellOf(activeKey()).left() > 0)
        moveTo(activeKey() - 1);
}

void KeyPad::arrowRight()
{
    if (cellOf(activeKey()).right() < columns)
        moveTo(activeKey() + 1);
}

void KeyPad::moveTo(int target)
{
    setActiveKey(mapIndexToKey(target));
}

int KeyPad::mapIndexToKey(int target) const
{
    if (target == SFFX && rules.FunctionBtnText.isEmpty())
        return activeKey();
    if (target == ENT && !rules.ExtNavEnabled)
        return activeKey() == LU ? mapIndexToKey(SFFX) : LU;
    if (target == CAN && !rules.ExtNavEnabled)
        return LD;
    if (target == POINT && rules.ModeIsInt)
        return activeKey() == NUM_0 ? DEL : NUM_0;
    return target;
}

void KeyPad::press(int id)
{
    switch (id) {
    case SFFX: emit FunctionKey(); break;
    case ENT: confirm(); break;
    case CAN: emit Cancel(); break;
    case POINT: typePoint(); break;
    case DEL: deleteLast(); break;
    case LU:
    case LD: step(id, 1); break;
    default: typeDigit(digitOfKey[id]);
    }
}

void KeyPad::hold(int id, int repeat)
{
    if (id == LU || id == LD)
        step(id, repeat + 2);
}

void KeyPad::typeDigit(QChar digit)
{
    const bool anew = std::exchange(firstkey, false) || typed == "0";
    const QString longer = anew ? QString(digit) : typed + digit;
    if (longer.toDouble() > rules.MaxValue)
        updateBoxDisplay(boundText(rules.MaxValue));
    else if (longer.section(u'.', 1).size() <= rules.MaxPrecision)
        updateBoxDisplay(longer);
}

void KeyPad::typePoint()
{
    if (rules.ModeIsInt || rules.MaxPrecision < 1 || (typed.contains(u'.') && !firstkey))
        return;
    updateBoxDisplay(std::exchange(firstkey, false) ? "0." : typed + '.');
}

void KeyPad::deleteLast()
{
    firstkey = false;
    const QString shorter = typed.chopped(1);
    updateBoxDisplay(shorter.isEmpty() || shorter == "-" ? "0" : shorter);
}

void KeyPad::step(int id, int factor)
{
    firstkey = false;
    const double amount = rules.StepValue * std::max(factor, ScreenContext::current().heldKeyRepeats());
    updateBoxDisplay(formatInputValue(typed.toDouble() + (id == LU ? amount : -amount)));
}

void KeyPad::confirm()
{
    // With crossed bounds no value reaches the minimum, and the pad could never be confirmed.
    const double least = std::min(rules.MinValue, rules.MaxValue);
    if (typed.toDouble() < boundText(least).toDouble())
        updateBoxDisplay(boundText(least));
    else
        emit Enter();
}

QString KeyPad::formatInputValue(double value) const
{
    const QString text = formatValue(std::isfinite(value) ? value : 0, "F" + QString::number(rules.MaxPrecision));
    if (text.toDouble() > rules.MaxValue)
        return boundText(rules.MaxValue);
    return text.toDouble() < rules.MinValue ? boundText(rules.MinValue) : text;
}

void KeyPad::updateBoxDisplay(const QString& text)
{
    const double before = std::exchange(typed, text).toDouble();
    update();
    if (before != text.toDouble())
        emit ValueChanged();
}

void KeyPad::paintEntry(QPainter& painter) const
{
    const int first = rules.FunctionBtnText.isEmpty() ? 0 : 1;
    const QRectF area = areaOf(QRectF(first, 0, columns - first, 1));
    paintEntryPlate(painter, area);

    const QString form = "0." + QString(std::max(rules.MaxPrecision, 1), u'#');
    const QString range =
        formatValue(rules.MinValue, form, Aapp::Culture()) + " … " + formatValue(rules.MaxValue, form, Aapp::Culture());
    const QString value = displayText().section(" (", 0, 0);
    QString remark = displayText().mid(value.size() + 1);
    const QColor& quiet = Theme::colors().SecondaryFontColor;

    // What the suffix has in brackets stands under the value; so does the range when it has no room beside it.
    QRectF room = area.adjusted(Theme::textInset, 2, -Theme::textInset, -2);
    if (const qreal rangeWidth = Paint::textSize(range, Theme::helpType).width();
        rangeWidth < room.width() - valueWidth) {
        Paint::text(painter, room, range, Theme::helpType, quiet);
        room.setLeft(room.left() + rangeWidth + Theme::gap);
    } else if (remark.isEmpty()) {
        remark = range;
    }
    if (!remark.isEmpty()) {
        room.setBottom(room.bottom() - remarkHeight);
        Paint::readout(painter, QRectF(room.bottomLeft(), QSizeF(room.width(), remarkHeight)), remark, Theme::helpType,
                       quiet, Paint::right);
    }
    Paint::readout(painter, room, value, Theme::entryType, Theme::colors().SettingsFontColor, Paint::right);
}
