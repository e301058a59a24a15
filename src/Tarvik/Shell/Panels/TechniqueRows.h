#pragma once

#include "Tarvik/Shell/Panels/SettingsPanel.h"

class DisplayOptions;
class TarvoTechnique;

/// Every setting that applies to the technique's probe, under headings. A value that is not saved yet stands out.
[[nodiscard]] std::vector<SettingRow> settingRowsOf(const TarvoTechnique& technique, const DisplayOptions& options);

/// The few settings by which the technique list tells techniques apart.
[[nodiscard]] std::vector<Row::Fact> summaryOf(const TarvoTechnique& technique, const DisplayOptions& options);
