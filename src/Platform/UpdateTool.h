#pragma once

#include <QCoroTask>
#include <QStringList>

#include <functional>
#include <optional>

namespace Platform {

/// The operating system's installer. It knows "-stage" with a path, "-commit" and "-getinstalledpackages".
class UpdateTool {
public:
    using Output = std::function<void(const QString& text)>;

    virtual ~UpdateTool() = default;

    /// Gives the exit code, or none when the tool cannot be started. `output` gets its standard output as it comes.
    [[nodiscard]] virtual QCoro::Task<std::optional<int>> run(QStringList arguments, Output output) = 0;

    /// The tool's list of packages, one a line as name, partition and version; none when it cannot be started.
    [[nodiscard]] QCoro::Task<std::optional<QString>> installedPackages();
    /// From that list: the system image's version as the operator knows it, and the companion's as it is listed.
    [[nodiscard]] static std::optional<QString> imageVersion(const QString& packages);
    [[nodiscard]] static std::optional<QString> companionVersion(const QString& packages);
};

} // namespace Platform
