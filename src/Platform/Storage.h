#pragma once

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace Platform {

/// The fixed places of the unit.
struct Places {
    /// The internal SD card, when there is one, is this folder of `documents`, and holds the marker file.
    static constexpr auto CardFolder = "SDCARD";
    static constexpr auto CardMarker = "tarvo_sd.txt";

    std::filesystem::path documents;
    std::filesystem::path pictures;
    std::filesystem::path local; ///< The application's own data, and its exchange files for the companion.
    std::filesystem::path temporary;
    std::filesystem::path package; ///< Installed beside the program; read-only.

    /// The places under a unit's root folder, made where they are missing. Throws `filesystem_error` when they cannot
    /// be.
    [[nodiscard]] static Places createUnder(const std::filesystem::path& root);
};

struct Drive {
    std::filesystem::path root;
    bool readOnly = false;

    bool operator==(const Drive&) const = default;
};

/// Where files can be kept. The queries are callable from any thread.
class Storage : public QObject {
    Q_OBJECT

public:
    [[nodiscard]] virtual const Places& places() const = 0;
    /// The removable volumes that are plugged in now, by name.
    [[nodiscard]] virtual std::vector<Drive> drives() const = 0;
    /// None when the folder's volume does not say.
    [[nodiscard]] virtual std::optional<std::uint64_t> freeBytes(const std::filesystem::path& folder) const;

signals:
    void driveAdded(const Platform::Drive& drive);
    void driveRemoved(const Platform::Drive& drive);

protected:
    /// Signals the drives that have come or gone since the last call.
    void announceDriveChanges();

private:
    std::vector<Drive> announced;
};

} // namespace Platform
