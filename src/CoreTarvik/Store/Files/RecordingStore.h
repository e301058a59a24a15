#pragma once

#include "CoreTarvik/Data/Files/ByteSink.h"
#include "Platform/Clock.h"
#include "Utilities/Storage/FileHandler.h"

#include <QCoroTask>

#include <stop_token>

class ECData;
class QImage;
class SettingsStore;
class SystemOptions;
class TarvoTechnique;

/// How a save or a load went, with the translated message for the operator when there is one.
struct FileOutcome {
    bool succeeded = false;
    QString message;
};

/// What an inspection produces: data files, their CSV exports and review set-ups, screenshots and diagnostics reports.
/// Recordings go where `SystemOptions::WriteToUsb` says, and never over an earlier one: a second "run" is "run (1)",
/// and so is a "run" that finds another "run" being written, or appearing before it is in place.
class RecordingStore {
public:
    /// Pours a file's content into the sink. False when it could not.
    using Writer = std::function<bool(const ByteSink&)>;

    RecordingStore(Utilities::FileHandler& files, SettingsStore& settings, const Platform::Calendar& calendar)
        : files(files), settings(settings), calendar(calendar)
    {
    }

    /// When the USB drive is wanted and missing, it tells the operator and gives none without waiting for the answer.
    [[nodiscard]] Utilities::OptionalPath GetRecordFolder(SystemOptions& system, bool pictures);
    /// In that case this one asks until there is a drive, or the operator cancels or turns to internal storage.
    [[nodiscard]] QCoro::Task<Utilities::OptionalPath> GetRecordFolderAsync(SystemOptions& system, bool pictures);

    [[nodiscard]] FileOutcome SaveDataFile(SystemOptions& system, const ECData& data, const QString& name);
    [[nodiscard]] static FileOutcome LoadDataFile(const Utilities::OptionalPath& file, ECData& data);

    /// The CSV export of the `recording` that `data` holds. Always to the USB drive, into the folders of the
    /// application and technique that the recording is filed under, whichever technique is live.
    [[nodiscard]] FileOutcome SaveCsvDataFile(ECData& data, const Utilities::Path& recording);
    /// Whether the `recording` has its export in those folders on the drive.
    [[nodiscard]] bool CheckCsvExists(const Utilities::Path& recording) const;

    /// The review set-up lies beside the data file that is under review.
    bool SaveReviewSetup(const ECData& data);
    static bool LoadReviewSetup(ECData& data);

    /// Saves a JPEG, on a worker, and gives the message for the operator. `app` and `tech` may be empty. Once `stop` is
    /// requested, whenever that is before the message, no file of the picture is left, under either of its names.
    [[nodiscard]] QCoro::Task<QString> SaveImageToFile(SystemOptions& system, QImage image, QString app, QString tech,
                                                       QString name, std::stop_token stop = {});

    bool SaveDiagnostics(const QString& content, const QString& name);
    /// Copies the reports to the USB drive, on a worker, and gives the message for the operator.
    [[nodiscard]] QCoro::Task<QString> BackupDiagnostics();

    /// What makes `name` followed by `extension` new in the folder: nothing, or " (1)" up to " (999)". None when every
    /// one of them is taken.
    [[nodiscard]] static std::optional<QString> FreeSuffix(const Utilities::OptionalPath& folder, const QString& name,
                                                           const QString& extension);

    /// "1.5 KiB", in the interface language's culture.
    [[nodiscard]] static QString GetSizeString(std::uint64_t bytes);

private:
    struct Destination {
        Utilities::OptionalPath root;
        bool onUsb;
        QString app;
        QString tech;
        QString name;
        QString extension;
    };

    [[nodiscard]] FileOutcome saveRecording(const Destination& to, const Writer& writer);
    [[nodiscard]] Utilities::OptionalPath availableRecordFolder(bool onUsb, bool pictures);
    void revertToInternalStorage(SystemOptions& system);

    Utilities::FileHandler& files;
    SettingsStore& settings;
    const Platform::Calendar& calendar;
};
