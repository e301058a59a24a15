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
};

} // namespace Platform
