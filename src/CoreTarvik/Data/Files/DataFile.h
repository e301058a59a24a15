#pragma once

#include "CoreTarvik/Data/Files/ByteSink.h"

#include <QDateTime>
#include <QString>

class ECData;

/// A recording (".tvk"), and the review set-up, which is its head without the samples. See docs/file-formats.md.
namespace DataFile {

constexpr int TARVIK_DFILE_VERSION5_COMPATIBLE_MODE = 5;
constexpr int TARVIK_DFILE_VERSION = 6;

enum class Content { Recording, ReviewSetup };

/// While the display is zoomed, only the stretch that it shows is saved. False when the sink fails.
[[nodiscard]] bool saveTo(const ECData& data, const ByteSink& sink, Content content, const QDateTime& savedAt);

struct Outcome {
    bool loaded = false;
    /// For the operator, when the file is of another kind or a newer version. Empty for a damaged file.
    QString error;
};

/// A recording replaces everything in the data set; a file that fails leaves all of it as it was.
/// As a `ReviewSetup`, either kind of file gives only its settings.
[[nodiscard]] Outcome readFrom(ECData& data, Base::ByteView file, Content content);

} // namespace DataFile
