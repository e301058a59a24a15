/*
 * Keeps the display options, the system options and the run times in files of their own. The
 * options classes make and parse their own documents, kept in the cache folder, while the run
 * times are packed here as two 32-bit integers. A missing file means something different to each
 * load.
 */
#include "CoreTarvik/Store/Files/SettingsStore.h"

#include "Base/Log.h"
#include "CoreTarvik/Model/DisplayOptions.h"
#include "CoreTarvik/Store/SystemOptions.h"

namespace {

constexpr Base::Logger Log{"SettingsStore"};
constexpr auto displayOptionsFile = "display_options.xml";
constexpr auto systemOptionsFile = "system_options.xml";
constexpr auto runTimesFile = "runtimes.dat";

} // namespace

bool SettingsStore::SaveOptions(const DisplayOptions& options)
{
    return files.WriteFile(files.CacheFolder(), displayOptionsFile, Base::bytesOf(options.saveOptions()),
                           "failed to write display_options");
}

bool SettingsStore::LoadOptions(DisplayOptions& options) const
{
    // With no file, this gives false and logs nothing here; only a rejected document is logged.
    const std::optional<Base::Bytes> document = files.ReadFile(files.CacheFolder(), displayOptionsFile);
    if (!document)
        return false;
    const bool loaded = options.loadOptions(*document);
    if (!loaded)
        Log.error("failed to read display_options");
    return loaded;
}

bool SettingsStore::SaveSystem(const SystemOptions& options)
{
    return files.WriteFile(files.CacheFolder(), systemOptionsFile, Base::bytesOf(options.SaveOptions()),
                           "failed to write system_options");
}

QCoro::Task<bool> SettingsStore::LoadSystem(SystemOptions& options) const
{
    const std::optional<Base::Bytes> document = files.ReadFile(files.CacheFolder(), systemOptionsFile);
    // An absent file is passed on as none, for the options to handle. The bytes are copied because
    // `document` is gone once this returns, when the task may still be unfinished.
    return options.LoadOptions(document ? std::optional(QByteArrayView(*document).toByteArray()) : std::nullopt);
}

bool SettingsStore::SaveRunTimes(const RunTimes& times)
{
    Base::ByteWriter content;
    // The order must match `LoadRunTimes`, as nothing in the file labels the values. Longer times
    // are stored as 2147483647 seconds.
    for (const std::chrono::seconds time : {times.run, times.acquisition})
        content.write(
            static_cast<std::int32_t>(std::min<std::int64_t>(time.count(), std::numeric_limits<std::int32_t>::max())));
    return files.WriteFile(files.GetFolder(files.DocumentsLibrary(), files.InfoFolderName), runTimesFile,
                           content.view(), "unable to write runtimes.dat");
}

bool SettingsStore::LoadRunTimes(RunTimes& times) const
{
    // Clears earlier values first, so a missing file succeeds with the defaults.
    times = {};
    const std::optional<Base::Bytes> content =
        files.ReadFile(Utilities::findFolder(files.DocumentsLibrary(), files.InfoFolderName), runTimesFile);
    if (!content)
        return true;
    Base::ByteReader reader(*content);
    for (std::chrono::seconds* time : {&times.run, &times.acquisition}) {
        // A file of 4 bytes sets `run`, then fails here with `acquisition` still at its default.
        if (reader.remaining() < sizeof(std::int32_t))
            return false;
        *time = std::chrono::seconds(reader.read<std::int32_t>());
    }
    return true;
}
