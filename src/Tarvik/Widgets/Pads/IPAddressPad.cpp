#include "Tarvik/Widgets/Pads/IPAddressPad.h"

#include "Tarvik/Widgets/Look/Paint.h"
#include "Utilities/Text/Aapp.h"

#include <QRegularExpression>

namespace {

constexpr int columns = 3;
constexpr QStringView characterOfKey = u"7894561230.";

QRectF cellOf(int id)
{
    return QRectF(id % columns, id / columns + 1, id == IPAddressPad::CAN ? 2 : 1, 1);
}

} // namespace

IPAddressPad::IPAddressPad(QString offered, QWidget* parent) : KeyPanel(parent), typed(std::move(offered))
{
    moveTo(ENT);
}

bool IPAddressPad::ValidIPAddress(const QString& text)
{
    const QString octet = "(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)";
    return QRegularExpression(QRegularExpression::anchoredPattern("(?:" + octet + "\\.){3}" + octet))
        .match(text)
        .hasMatch();
}

std::vector<KeyPanel::Key> IPAddressPad::keys() const
{
    std::vector<Key> shown;
    for (int id = NUM_7; id <= POINT; ++id)
        shown.push_back({id, cellOf(id), characterOfKey[id]});
    shown.push_back({DEL, cellOf(DEL), {}, "backspace"});
    if (ValidIPAddress(typed))
        shown.push_back({ENT, cellOf(ENT), Aapp::Translate("Enter"), {}, Key::Style::Confirm});
    shown.push_back({CAN, cellOf(CAN), Aapp::Translate("Cancel"), {}, Key::Style::Word});
    return shown;
}

void IPAddressPad::arrowUpAsync()
{
    if (activeKey() >= columns)
        moveTo(activeKey() == CAN ? DEL : activeKey() - columns);
}

void IPAddressPad::arrowDownAsync()
{
    if (activeKey() != DEL)
        moveTo(activeKey() + columns);
}

void IPAddressPad::arrowLeft()
{
    if (cellOf(activeKey()).left() > 0)
        moveTo(activeKey() - 1);
}

void IPAddressPad::arrowRight()
{
    if (cellOf(activeKey()).right() < columns)
        moveTo(activeKey() + 1);
}

void IPAddressPad::moveTo(int target)
{
    setActiveKey(target > CAN || (target == ENT && !ValidIPAddress(typed)) ? CAN : target);
}

void IPAddressPad::press(int id)
{
    switch (id) {
    case ENT: emit Enter(); break;
    case CAN: emit Cancel(); break;
    case DEL:
        firstkey = false;
        updateBoxDisplay(typed.left(typed.size() - 1));
        break;
    case POINT:
        if (!firstkey && !typed.isEmpty() && !typed.endsWith(u'.'))
            updateBoxDisplay(typed + '.');
        break;
    default: updateBoxDisplay((std::exchange(firstkey, false) ? QString() : typed) + characterOfKey[id]);
    }
}

void IPAddressPad::updateBoxDisplay(const QString& text)
{
    if (std::exchange(typed, text) == text)
        return;
    update();
    emit ValueChanged();
}

void IPAddressPad::paintEntry(QPainter& painter) const
{
    const QRectF area = areaOf(QRectF(0, 0, columns, 1));
    paintEntryPlate(painter, area);
    Paint::text(painter, area.adjusted(Theme::textInset, 0, -Theme::textInset, 0), typed, Theme::entryType,
                Theme::colors().SettingsFontColor, Paint::right);
}
