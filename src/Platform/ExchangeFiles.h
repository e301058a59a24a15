#pragma once

#include "Platform/IdleDimmer.h"

#include <filesystem>

namespace Platform {

/// How the wired link gets its addresses.
struct WiredSetup {
    bool dhcp = true;
    QString profile;
    QString address;
    QString subnetMask;
    QString gateway;

    bool operator==(const WiredSetup&) const = default;
};

/// The companion's side of its exchange files: it reads them twice a second and acts on what has changed.
class ExchangeFiles : public QObject {
    Q_OBJECT

public:
    /// The dimming times go straight to `dimmer`.
    ExchangeFiles(std::filesystem::path folder, Clock& clock, IdleDimmer& dimmer);

    /// Removes a request file.
    void take(const char* request) const;

signals:
    void wiredSetupChanged(const Platform::WiredSetup& setup);
    // A request stays in the folder, and is signalled again, until it is taken.
    void wipeRequested();
    void updateCheckRequested();

private:
    void look();
    /// The file's text when it differs from `known`, which then becomes that text.
    [[nodiscard]] std::optional<QString> readChanged(const char* name, QString& known) const;
    [[nodiscard]] bool holds(const char* name) const;

    std::filesystem::path folder;
    IdleDimmer& dimmer;
    Timer poll;
    QString dimming;
    QString networking;
};

} // namespace Platform
