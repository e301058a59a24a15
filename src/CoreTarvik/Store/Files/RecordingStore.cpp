#include "CoreTarvik/Store/Files/RecordingStore.h"

#include "Base/Log.h"
#include "Base/SafeFile.h"
#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Data/Files/CsvExport.h"
#include "CoreTarvik/Data/Files/DataFile.h"
#include "CoreTarvik/Store/Files/SettingsStore.h"
#include "CoreTarvik/Store/SystemOptions.h"
#include "Utilities/Text/Aapp.h"
#include "Utilities/Text/FileSize.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QFileInfo>
#include <QImage>
#include <QtConcurrentRun>

namespace {

using Utilities::findFolder;
using Utilities::OptionalPath;
using Utilities::Path;

constexpr Base::Logger Log{"RecordingStore"};
constexpr auto reviewSetupFile = "review_datasetup.xml";
constexpr auto diagnosticsFolder = "diag";

// The room that must be free before writing, in bytes.
constexpr std::uint64_t recordingSpace = 25'000'000;
constexpr std::uint64_t screenshotSpace = 100'000;

QString withoutDataFileExtension(QString name)
{
    while (name.endsWith(".tvk"))
        name.chop(4);
    return name;
}

/// The application and technique whose folders hold a recording: "Data Files"/app/tech/name.tvk, on the unit or the
/// drive. Its export goes beside its copy on the drive.
std::pair<QString, QString> filedUnder(const Path& recording)
{
    const Path tech = recording.parent_path();
    return {Utilities::nameOf(tech.parent_path()), Utilities::nameOf(tech)};
}

OptionalPath reviewFolderOf(const ECData& data)
{
    return data.ReviewPath.empty() ? std::nullopt : OptionalPath(data.ReviewPath.parent_path());
}

QString temporaryNameFor(const QString& fileName)
{
    return Utilities::toText(Base::temporaryNameOf(Utilities::toPath(fileName)));
}

constexpr int mostCopies = 999;

/// What makes the name a new one in a folder: nothing for the first copy, then " (1)" up to " (999)".
QString suffixOf(int copy)
{
    return copy == 0 ? QString() : Utilities::format(" ({0})", copy);
}

/// The first copy from `first` on whose name is free in the folder. A name is taken also by its temporary file: while
/// a file of that name is being written, or when a power cut has left one half written.
std::optional<int> freeCopy(const OptionalPath& folder, const QString& name, const QString& extension, int first = 0)
{
    for (int copy = first; copy <= mostCopies; ++copy) {
        const QString fileName = name + suffixOf(copy) + extension;
        if (!Utilities::findItem(folder, fileName) && !Utilities::findItem(folder, temporaryNameFor(fileName)))
            return copy;
    }
    return std::nullopt;
}

/// A file of the save's own to write, under the first free name. Its `file` is none when the name cannot be a file's.
struct NewFile {
    std::shared_ptr<Base::SafeFile> file;
    int copy = 0;
};

/// None when there are too many copies.
std::optional<NewFile> startNewFile(const Path& folder, const QString& name, const QString& extension)
{
    for (std::optional<int> copy = freeCopy(folder, name, extension); copy;
         copy = freeCopy(folder, name, extension, *copy + 1)) {
        const OptionalPath target = Utilities::placeFor(folder, name + suffixOf(*copy) + extension);
        if (!target)
            return NewFile{nullptr, *copy};
        auto file = std::make_shared<Base::SafeFile>(*target);
        // Another writer may have begun that name since it was looked at.
        if (file->error() != std::errc::device_or_resource_busy)
            return NewFile{std::move(file), *copy};
    }
    return std::nullopt;
}

/// Puts the finished file in place under its chosen name, or, when a file has appeared there since, such as an upload,
/// under the name that it would have been given had that file been there at the start: nothing is ever replaced.
/// Gives the copy under which it was put in place.
std::optional<int> commitAsNew(Base::SafeFile& file, const Path& folder, const QString& name, const QString& extension,
                               int chosen)
{
    for (std::optional<int> copy = chosen; copy; copy = freeCopy(folder, name, extension, *copy + 1)) {
        const OptionalPath target = Utilities::placeFor(folder, name + suffixOf(*copy) + extension);
        const std::error_code failure =
            target ? file.commitAsNew(*target) : std::make_error_code(std::errc::invalid_argument);
        if (failure != std::errc::file_exists)
            return failure ? std::nullopt : copy;
    }
    return std::nullopt;
}

QString noSpaceMessage(bool onUsb)
{
    return Aapp::Translate("Failed to save file.\nThere is not enough space left on the {0} device.",
                           Utilities::FileHandler::DeviceName(onUsb));
}

QString tooManyCopiesMessage(const QString& name)
{
    return Aapp::Translate("Too many copies of {0}.\nPlease try another name.", name);
}

QString savedScreenshotMessage(const QString& app, const QString& tech, const QString& fileName)
{
    const auto level = [](const QString& name) { return name.isEmpty() ? name : name + "/\n"; };
    return Aapp::Translate("Saved screenshot as:\n\n{0}{1}{2}", level(Aapp::Translate(app)),
                           level(tech == "Techniques" ? Aapp::Translate("Techniques") : tech), fileName);
}

/// The content, written into the file. The failure is logged.
bool pour(Base::SafeFile& file, const RecordingStore::Writer& writer, const char* failure)
{
    if (writer([&file](Base::ByteView piece) { return file.write(piece); }) && !file.error())
        return true;
    Log.because(file.error() ? file.error().message() : "the content could not be made").error(failure);
    return false;
}

bool writeStreamed(const OptionalPath& target, const RecordingStore::Writer& writer, const char* failure)
{
    if (!target) {
        Log.because("no such folder, or not a file name").error(failure);
        return false;
    }
    Base::SafeFile file(*target);
    if (!pour(file, writer, failure))
        return false;
    if (file.commit())
        return true;
    Log.because(file.error().message()).error(failure);
    return false;
}

/// Gives the copy under which the recording was put in place.
std::optional<int> writeRecording(const NewFile& started, const Path& folder, const QString& name,
                                  const QString& extension, const RecordingStore::Writer& writer)
{
    constexpr auto failure = "failed to write datafile";
    if (!pour(*started.file, writer, failure))
        return std::nullopt;
    const std::optional<int> copy = commitAsNew(*started.file, folder, name, extension, started.copy);
    if (!copy)
        Log.because(started.file->error() ? started.file->error().message() : "every name is taken").error(failure);
    return copy;
}

/// Encodes the picture into its file, and leaves that only as the finished picture: a failure, or a save given up by
/// `stop` before the picture is in place, removes it with the last hold on the file, which is this one. Gives the copy
/// under which the picture was put in place.
std::optional<int> writeJpeg(QImage image, std::shared_ptr<Base::SafeFile> file, const Path& folder,
                             const QString& name, int chosen, const std::stop_token& stop)
{
    constexpr int dotsPerMetre = 3780; // 96 to the inch
    constexpr int quality = 90;
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QBuffer encoded;
    if (!image.save(&encoded, "JPEG", quality) || !file->write(Base::bytesOf(encoded.data())) || stop.stop_requested())
        return std::nullopt;
    return commitAsNew(*file, folder, name, ".jpg", chosen);
}

/// Each copy's name gains the time of its report, `utcOffset` seconds from UTC.
bool copyReports(const OptionalPath& source, const Path& destination, int utcOffset)
{
    return std::ranges::all_of(Utilities::filesIn(source), [&](const Path& report) {
        if (report.extension() != ".html")
            return true;
        const QDateTime written = QFileInfo(report).lastModified().toOffsetFromUtc(utcOffset);
        const QString name =
            Utilities::format("{0}_{1:yyyy-MM-dd--hh-mm-ss}", Utilities::toText(report.stem()), written);
        const std::optional<int> copy = freeCopy(destination, name, ".html");
        return copy && !Utilities::copyFile(report, destination / Utilities::toPath(name + suffixOf(*copy) + ".html"),
                                            {}, Utilities::IfTaken::Keep);
    });
}

} // namespace

std::optional<QString> RecordingStore::FreeSuffix(const OptionalPath& folder, const QString& name,
                                                  const QString& extension)
{
    const std::optional<int> copy = freeCopy(folder, name, extension);
    return copy ? std::optional(suffixOf(*copy)) : std::nullopt;
}

OptionalPath RecordingStore::availableRecordFolder(bool onUsb, bool pictures)
{
    if (onUsb)
        return files.GetFolder(files.GetUSBRoot(), pictures ? files.PicturesFolderName : files.DataFilesFolderName);
    return pictures ? files.GetFolder(files.PicturesLibrary(), files.ScreenshotsFolderName)
                    : files.GetFolder(files.DatafilesLibrary(), files.DataFilesFolderName);
}

void RecordingStore::revertToInternalStorage(SystemOptions& system)
{
    system.setWriteToUsb(false);
    settings.SaveSystem(system);
}

OptionalPath RecordingStore::GetRecordFolder(SystemOptions& system, bool pictures)
{
    if (!system.WriteToUsb() || files.GetUSBRoot())
        return availableRecordFolder(system.WriteToUsb(), pictures);
    const auto revert = [this, options = QPointer(&system)] {
        if (options)
            revertToInternalStorage(*options);
    };
    files.OperatorPrompt().ask({.Message = Aapp::Translate("No USB Device Found.\nResolve the issue and try again."),
                                .Btn1Text = Aapp::Translate("Cancel"),
                                .Btn3Text = Aapp::Translate("Revert To Internal Storage"),
                                .Btn3Handler = revert,
                                .Default = 2});
    return std::nullopt;
}

QCoro::Task<OptionalPath> RecordingStore::GetRecordFolderAsync(SystemOptions& system, bool pictures)
{
    constexpr int retry = 1;
    constexpr int switchToInternal = 3;
    const PopupSettings question{.Message = Aapp::Translate("No USB Device Found"),
                                 .Btn1Text = Aapp::Translate("Plugged In, Retry"),
                                 .Btn2Text = Aapp::Translate("Cancel"),
                                 .Btn3Text = Aapp::Translate("Switch To Internal Storage"),
                                 .Default = 2};
    const QPointer alive(&system);
    while (system.WriteToUsb() && !files.GetUSBRoot()) {
        const int answer = co_await files.OperatorPrompt().ask(question);
        if (!alive || (answer != retry && answer != switchToInternal))
            co_return std::nullopt;
        if (answer == switchToInternal)
            revertToInternalStorage(system);
    }
    co_return availableRecordFolder(system.WriteToUsb(), pictures);
}

FileOutcome RecordingStore::SaveDataFile(SystemOptions& system, const ECData& data, const QString& name)
{
    const QString bare = withoutDataFileExtension(name);
    const OptionalPath root = bare.isEmpty() ? std::nullopt : GetRecordFolder(system, false);
    const TarvoTechnique& technique = data.Technique();
    return saveRecording({root, system.WriteToUsb(), technique.Application(), technique.Name(), bare, ".tvk"},
                         [&](const ByteSink& sink) {
                             return DataFile::saveTo(data, sink, DataFile::Content::Recording, calendar.localTime());
                         });
}

FileOutcome RecordingStore::SaveCsvDataFile(ECData& data, const Path& recording)
{
    const auto [app, tech] = filedUnder(recording);
    return saveRecording({availableRecordFolder(true, false), true, app, tech,
                          withoutDataFileExtension(Utilities::nameOf(recording)), ".csv"},
                         [&](const ByteSink& sink) { return CsvExport::saveToCsv(data, sink); });
}

FileOutcome RecordingStore::saveRecording(const Destination& to, const Writer& writer)
{
    if (to.name.isEmpty())
        return {false, Aapp::Translate("No file name selected.")};
    if (Base::mayBeTakenForTemporary(Utilities::toPath(to.name + to.extension)))
        return {false, files.TemporaryNameRefusal()};
    if (to.root && !files.CheckDiskSpace(to.root, to.onUsb, recordingSpace))
        return {false, noSpaceMessage(to.onUsb)};
    const QString& app = to.app;
    const QString& tech = to.tech;
    const OptionalPath folder = files.GetFolder(files.GetFolder(to.root, app), tech);
    if (!folder)
        return {false, Aapp::Translate("Unable to access raw data directory.")};
    const std::optional<NewFile> started = startNewFile(*folder, to.name, to.extension);
    if (!started)
        return {false, tooManyCopiesMessage(to.name)};

    const std::optional<int> copy =
        started->file ? writeRecording(*started, *folder, to.name, to.extension, writer) : std::nullopt;
    if (!copy) {
        files.Folders().TryDeleteCachedFolder(*to.root);
        return {false, Aapp::Translate("Unable to create data file:\n{0}{1}{2}", to.name, suffixOf(started->copy),
                                       to.extension)};
    }
    return {true, Aapp::Translate("Saved file as:\n\n{0}/\n{1}/\n{2}{3}{4}", Aapp::Translate(app), tech, to.name,
                                  suffixOf(*copy), to.extension)};
}

bool RecordingStore::CheckCsvExists(const Path& recording) const
{
    const auto [app, tech] = filedUnder(recording);
    const OptionalPath recordings = findFolder(files.GetUSBRoot(), files.DataFilesFolderName);
    const OptionalPath folder = findFolder(findFolder(recordings, app), tech);
    return files.GetFile(folder, withoutDataFileExtension(Utilities::nameOf(recording)) + ".csv").has_value();
}

FileOutcome RecordingStore::LoadDataFile(const OptionalPath& file, ECData& data)
{
    DataFile::Outcome outcome;
    if (const std::optional<Base::Bytes> content = file ? Base::readFile(*file) : std::nullopt)
        outcome = DataFile::readFrom(data, *content, DataFile::Content::Recording);
    if (outcome.loaded) {
        data.ReviewPath = *file;
        return {true};
    }
    Log.because(file.value_or("no file")).error("failed to read datafile");
    return {false, outcome.error.isEmpty()
                       ? Aapp::Translate("Unexpected error encountered attempting to load data file.")
                       : outcome.error};
}

bool RecordingStore::SaveReviewSetup(const ECData& data)
{
    const auto writer = [&](const ByteSink& sink) {
        return DataFile::saveTo(data, sink, DataFile::Content::ReviewSetup, calendar.localTime());
    };
    return writeStreamed(Utilities::placeFor(reviewFolderOf(data), reviewSetupFile), writer,
                         "failed to save review data setup");
}

bool RecordingStore::LoadReviewSetup(ECData& data)
{
    const std::optional<Base::Bytes> content = Utilities::FileHandler::ReadFile(reviewFolderOf(data), reviewSetupFile);
    return content && DataFile::readFrom(data, *content, DataFile::Content::ReviewSetup).loaded;
}

QCoro::Task<QString> RecordingStore::SaveImageToFile(SystemOptions& system, QImage image, QString app, QString tech,
                                                     QString name, std::stop_token stop)
{
    if (name.endsWith(".jpg"))
        name.chop(4);
    if (name.isEmpty())
        co_return Aapp::Translate("Unable to save screenshot without a valid file name.");
    if (Base::mayBeTakenForTemporary(Utilities::toPath(name + ".jpg")))
        co_return files.TemporaryNameRefusal();
    const QPointer alive(&system);
    OptionalPath folder = co_await GetRecordFolderAsync(system, true);
    if (!alive)
        co_return QString();
    folder = app.isEmpty() ? folder : files.GetFolder(folder, app);
    folder = tech.isEmpty() ? folder : files.GetFolder(folder, tech);

    if (!files.CheckDiskSpace(folder, system.WriteToUsb(), screenshotSpace))
        co_return noSpaceMessage(system.WriteToUsb());
    // Its temporary file is made and held at once, so that no other writer can choose the same name meanwhile.
    std::optional<NewFile> started = startNewFile(*folder, name, ".jpg");
    if (!started)
        co_return tooManyCopiesMessage(name);
    if (!started->file || started->file->error())
        co_return Aapp::Translate("Failed to create screenshot file: {0}", name + suffixOf(started->copy) + ".jpg");

    QFuture<std::optional<int>> writing =
        QtConcurrent::run(writeJpeg, image, std::move(started->file), *folder, name, started->copy, stop);
    const std::optional<int> copy = co_await writing;
    const QString fileName = copy ? name + suffixOf(*copy) + ".jpg" : QString();
    if (copy && !stop.stop_requested())
        co_return savedScreenshotMessage(app, tech, fileName);
    // Given up after the worker's last look, the picture that it put in place goes as well.
    if (copy && alive)
        files.DeleteItem(*folder / Utilities::toPath(fileName), false);
    co_return Aapp::Translate("Failed to create screenshot file.");
}

bool RecordingStore::SaveDiagnostics(const QString& content, const QString& name)
{
    return files.CreateTextFile(files.GetFolder(files.DocumentsLibrary(), diagnosticsFolder), name, content);
}

QCoro::Task<QString> RecordingStore::BackupDiagnostics()
{
    const OptionalPath destination = files.GetFolder(files.GetUSBRoot(), "diagnostics");
    if (!destination)
        co_return Aapp::Translate("Failed to access Tarvik/diagnostics folder on USB drive");
    QFuture<bool> copying = QtConcurrent::run(copyReports, findFolder(files.DocumentsLibrary(), diagnosticsFolder),
                                              *destination, calendar.localTime().offsetFromUtc());
    const bool copied = co_await copying;
    co_return copied ? Aapp::Translate("Backup complete") : Aapp::Translate("Failed to copy report to USB");
}

QString RecordingStore::GetSizeString(std::uint64_t bytes)
{
    return Utilities::GetSizeString(bytes, Aapp::Culture());
}
