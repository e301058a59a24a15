#pragma once

#include "Tarvik/Tools/Common/ToolsScreen.h"

/// The wired address: DHCP, or a typed address, mask and gateway. It starts afresh and does not read the adapter.
class IPV4Control final : public ToolsScreen {
public:
    void refresh() override;

private:
    [[nodiscard]] bool ReadyToConfirm() const;
    void chooseMode();
    void CreateKeypad(QString& entry);
    void AcceptText(QString& entry, const QString& text);
    void apply();

    bool DHCP = false;
    QString IP;
    QString Subnet = "255.255.255.0";
    QString Gateway;
};
