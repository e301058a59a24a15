#pragma once

#include "CoreTarvik/Data/Files/ByteSink.h"

class ECData;

/// A recording as comma-separated text for a PC. See docs/file-formats.md.
namespace CsvExport {

/// Streams the text, in UTF-8. False when the sink fails.
[[nodiscard]] bool saveToCsv(ECData& data, const ByteSink& sink);

} // namespace CsvExport
