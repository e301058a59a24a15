#pragma once

#include "Platform/Clock.h"
#include "Platform/Hardware.h"
#include "Platform/UnitFile.h"
#include "Platform/UpdateTool.h"

namespace Platform {

/// Stages any item that exists, commits what is staged and then restarts the unit. It installs nothing on the host.
class SimulatedUpdateTool final : public QObject, public UpdateTool {
public:
    SimulatedUpdateTool(const UnitFile& settings, Clock& clock, Power& power);

    [[nodiscard]] QCoro::Task<std::optional<int>> run(QStringList arguments, Output output) override;

private:
    [[nodiscard]] QCoro::Task<int> stage(QString path, Output output);
    [[nodiscard]] QCoro::Task<int> commit(Output output);

    const UnitFile& settings;
    Clock& clock;
    Power& power;
    QStringList staged;
};

} // namespace Platform
