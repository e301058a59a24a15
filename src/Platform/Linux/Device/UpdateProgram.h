#pragma once

#include "Platform/UnitFile.h"
#include "Platform/UpdateTool.h"

namespace Platform {

/// The installer that "unit.ini" names. No shell sees its arguments, which come from a package on a USB drive.
class UpdateProgram final : public QObject, public UpdateTool {
public:
    UpdateProgram(const UnitFile& settings, Clock& clock) : settings(settings), clock(clock) {}

    [[nodiscard]] QCoro::Task<std::optional<int>> run(QStringList arguments, Output output) override;

private:
    const UnitFile& settings;
    Clock& clock;
};

} // namespace Platform
