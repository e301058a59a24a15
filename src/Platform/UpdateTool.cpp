#include "Platform/UpdateTool.h"

namespace Platform {

QCoro::Task<std::optional<QString>> UpdateTool::installedPackages()
{
    QString listing;
    const QStringList arguments{"-getinstalledpackages"};
    const Output collect = [&listing](const QString& text) { listing += text; };
    const std::optional<int> exitCode = co_await run(arguments, collect);
    co_return exitCode ? std::optional(listing) : std::nullopt;
}

} // namespace Platform
