#include "Tarvik/Tools/Connections/IPV4Control.h"

#include "CoreTarvik/Store/SystemOptions.h"
#include "Tarvik/Widgets/Pads/IPAddressPad.h"
#include "Tarvik/Widgets/Screen/Chooser.h"
#include "Utilities/Text/Aapp.h"

namespace {

QString modeName(bool dhcp)
{
    return dhcp ? Aapp::Translate("DHCP") : Aapp::Translate("Static");
}

} // namespace

void IPV4Control::refresh()
{
    setTitle(Aapp::Translate("Wired IPv4 Settings"));
    std::vector rows{opener(TR_KEY("IP Address Provision"), {}, modeName(DHCP), [this] { chooseMode(); })};
    if (!DHCP) {
        rows.push_back(opener(TR_KEY("IP Address"), {}, IP, [this] { CreateKeypad(IP); }));
        rows.push_back(opener(TR_KEY("Subnet Mask"), {}, Subnet, [this] { CreateKeypad(Subnet); }));
        rows.push_back(opener(TR_KEY("Gateway"), {}, Gateway, [this] { CreateKeypad(Gateway); }));
    }
    if (ReadyToConfirm())
        rows.push_back(command(TR_KEY("Apply"), "check", [this] { apply(); }));
    present(std::move(rows));
}

bool IPV4Control::ReadyToConfirm() const
{
    return DHCP || std::ranges::all_of(std::array{IP, Subnet, Gateway}, &IPAddressPad::ValidIPAddress);
}

void IPV4Control::chooseMode()
{
    const auto take = [this](const Chooser& chooser) { DHCP = chooser.list().current() == 1; };
    choose(Aapp::Translate("IP Address Provision"), {modeName(false), modeName(true)}, DHCP, take)->HideBackButton();
}

void IPV4Control::CreateKeypad(QString& entry)
{
    auto* const pad = new IPAddressPad(entry);
    connect(pad, &KeyPanel::Cancel, this, &Screen::closeChild);
    connect(pad, &KeyPanel::Enter, this, [this, pad, &entry] { AcceptText(entry, pad->CurrentValue()); });
    openChild(pad, Cover::Sheet);
}

void IPV4Control::AcceptText(QString& entry, const QString& text)
{
    if (!text.isEmpty())
        entry = text;
    if (&entry == &IP && Gateway.isEmpty() && IPAddressPad::ValidIPAddress(text))
        Gateway = text.section(u'.', 0, 2) + ".1";
    closeChild();
}

void IPV4Control::apply()
{
    system.SetWiredNetworking(DHCP, IP, Subnet, Gateway);
    Cleanup();
}
