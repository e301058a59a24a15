/*
 * Asks the installer for its package list and picks single versions out of that text. The two
 * version lookups read only the text they are given, so one listing can serve both.
 */
#include "Platform/UpdateTool.h"

#include <QRegularExpression>

namespace Platform {
namespace {

/// What follows `prefix` on its line of the package list.
std::optional<QString> versionAfter(const QString& prefix, const QString& packages)
{
    // The prefix is escaped so that its dots match literally. An unescaped `.` stops at the line's
    // end, so the capture never runs into the next package.
    const QRegularExpressionMatch match =
        QRegularExpression(QRegularExpression::escape(prefix) + "(.*)").match(packages);
    return match.hasMatch() ? std::optional(match.captured(1).trimmed()) : std::nullopt;
}

} // namespace

std::optional<QString> UpdateTool::imageVersion(const QString& packages)
{
    const std::optional<QString> version = versionAfter("Custom.SMBIOS,PLAT,10.", packages);
    // A line ending in "PLAT,10.4.7" leaves "4.7" after the prefix and comes out as "1.4.7".
    return version ? std::optional<QString>("1." + *version) : std::nullopt;
}

std::optional<QString> UpdateTool::companionVersion(const QString& packages)
{
    return versionAfter("Sabrel,MainOS,", packages);
}

QCoro::Task<std::optional<QString>> UpdateTool::installedPackages()
{
    QString listing;
    const QStringList arguments{"-getinstalledpackages"};
    // The reference stays good across the wait, because `listing` lives in the coroutine's frame
    // until the tool has ended.
    const Output collect = [&listing](const QString& text) { listing += text; };
    const std::optional<int> exitCode = co_await run(arguments, collect);
    co_return exitCode ? std::optional(listing) : std::nullopt;
}

} // namespace Platform
