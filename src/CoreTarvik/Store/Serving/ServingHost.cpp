#include "CoreTarvik/Store/Serving/ServingHost.h"

#include "Platform/Network.h"

using namespace PcLink::FileTransfer;
using Utilities::OptionalPath;

namespace {
constexpr auto uploadFolderName = "ReceivedFiles";
}

void ServingHost::disconnect()
{
    const std::lock_guard lock(mutex);
    connected = false;
}

std::vector<std::string> ServingHost::hostNames() const
{
    std::vector<std::string> names;
    for (const QString& address : ask([this] { return unit.network().localAddresses(); }))
        names.push_back(address.toStdString());
    return names;
}

PcLink::Uptime ServingHost::uptime() const
{
    return ask([this] { return unit.clock().now(); });
}

PcLink::LocalTime ServingHost::localTime() const
{
    const QDateTime now = ask([this] { return unit.calendar().localTime(); });
    return PcLink::LocalTime(std::chrono::milliseconds(now.toMSecsSinceEpoch()) +
                             std::chrono::seconds(now.offsetFromUtc()));
}

QTimeZone ServingHost::timeZone() const
{
    return ask([this] { return unit.calendar().localTime().timeZone(); });
}

OptionalPath ServingHost::rootOf(CategoryType category) const
{
    return ask([&]() -> OptionalPath {
        switch (category) {
        case DataFiles: return files.GetFolder(files.DatafilesLibrary(), Utilities::FileHandler::DataFilesFolderName);
        case Screenshots:
            return files.GetFolder(files.PicturesLibrary(), Utilities::FileHandler::ScreenshotsFolderName);
        default: return std::nullopt;
        }
    });
}

OptionalPath ServingHost::uploadFolder() const
{
    return ask([this] { return files.GetFolder(files.Places().temporary, uploadFolderName); });
}

void ServingHost::clearUploadFolder() const
{
    ask([this] { return files.DeleteItem(Utilities::findFolder(files.Places().temporary, uploadFolderName), true); });
}
