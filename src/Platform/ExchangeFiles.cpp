/*
 * Polls the folder every 500 ms. Two files count only when their text differs from the last one
 * read, while the request files count by being there, so take must remove them to end the signals.
 */
#include "Platform/ExchangeFiles.h"

#include "Base/SafeFile.h"
#include "Platform/Companion.h"

namespace Platform {
namespace {

// The text "static|A|B|x|y|z" gives the profile "A|B", the address x, the mask y and the gateway
// z.
std::optional<WiredSetup> parseWiredSetup(const QString& line)
{
    // An unchanged or missing file arrives here as empty text, and so gives none.
    if (line.count('|') < 4)
        return std::nullopt;
    // The profile's name may itself hold a bar, so the addresses are counted from the end.
    return WiredSetup{.dhcp = !line.startsWith("static|"),
                      .profile = line.section('|', 1, -4),
                      .address = line.section('|', -3, -3),
                      .subnetMask = line.section('|', -2, -2),
                      .gateway = line.section('|', -1)};
}

} // namespace

ExchangeFiles::ExchangeFiles(std::filesystem::path folder, Clock& clock, IdleDimmer& dimmer)
    : folder(std::move(folder)), dimmer(dimmer), poll(clock, 500ms)
{
    connect(&poll, &Timer::timeout, this, &ExchangeFiles::look);
    poll.start();
}

void ExchangeFiles::take(const char* request) const
{
    std::error_code alreadyGone;
    std::filesystem::remove(folder / request, alreadyGone);
}

void ExchangeFiles::look()
{
    // The text "300 600" dims after 300 seconds and goes dark after 600. A part that is no number
    // becomes 0, which is never.
    if (const std::optional<QString> times = readChanged(Companion::DimmingFile, dimming)) {
        dimmer.setTimeouts(std::chrono::seconds(times->section(' ', 0, 0).toInt()),
                           std::chrono::seconds(times->section(' ', 1, 1).toInt()));
    }
    if (const std::optional<WiredSetup> setup =
            parseWiredSetup(readChanged(Companion::NetworkingFile, networking).value_or("")))
        emit wiredSetupChanged(*setup);
    if (holds(Companion::WipeRequestFile))
        emit wipeRequested();
    if (holds(Companion::UpdateCheckRequestFile))
        emit updateCheckRequested();
}

std::optional<QString> ExchangeFiles::readChanged(const char* name, QString& known) const
{
    const std::optional<Base::Bytes> content = Base::readFile(folder / name);
    // A file that can't be read leaves the known text alone, so its return with the same text is
    // no change.
    if (!content)
        return std::nullopt;
    const QString text = QString::fromUtf8(Base::textOf(*content));
    return std::exchange(known, text) == text ? std::nullopt : std::optional(text);
}

bool ExchangeFiles::holds(const char* name) const
{
    std::error_code unreadable;
    return std::filesystem::exists(folder / name, unreadable);
}

} // namespace Platform
