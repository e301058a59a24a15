#include "Tarvik/Tools/Files/FileManagementControl.h"

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Tools/Files/FileBrowserControl.h"
#include "Tarvik/Tools/Files/FileErrorControl.h"
#include "Tarvik/Tools/Files/TechManagementControl.h"

#include <array>

using Content = FileTree::Content;
using Place = FileTree::Place;

namespace {

struct PlaceTexts {
    const char* name;
    const char* label; ///< Of its row, and the title of its browser.
    const char* icon;
};

PlaceTexts textsOf(Place place)
{
    constexpr PlaceTexts texts[] = {
        {TR_KEY("Internal"), TR_KEY("Tarvik File Manager"), "folder"},
        {TR_KEY("External"), TR_KEY("USB File Manager"), "usb"},
        {TR_KEY("CSV"), TR_KEY("Export Data as CSV to USB"), "table_chart"},
    };
    return texts[static_cast<int>(place)];
}

} // namespace

FileManagementControl::FileManagementControl(bool straight_to_last_opened)
{
    setSoftKeys();
    follow(system, &SystemOptions::UsbPresenceChanged);
    follow(files.Processor(), &Utilities::BackgroundFileProcessor::changed);
    highlightsFirstRow = !straight_to_last_opened;
    // A drive that goes takes its rows along, and Select must still act.
    firstRowInheritsHighlight = true;
    choicesInTheMiddle = true;
    refresh();
    if (straight_to_last_opened)
        NavigateToLastFileOpened();
    else if (!system.UsbAvailable())
        chooseContent(Place::Internal);
}

void FileManagementControl::refresh()
{
    setTitle(Aapp::Translate("File Management / USB Drive"));
    const auto rowFor = [this](Place place) {
        return opener(textsOf(place).label, textsOf(place).icon, {}, [this, place] { chooseContent(place); });
    };
    std::vector rows{rowFor(Place::Internal)};
    if (system.UsbAvailable()) {
        rows.push_back(rowFor(Place::External));
        rows.push_back(rowFor(Place::Csv));
        rows.push_back(opener(TR_KEY("Technique Manager"), "import_export", {}, [this] { chooseDirection(); }));
    }
    const Utilities::BackgroundFileProcessor& queue = files.Processor();
    if (!queue.Messages().empty()) {
        rows.push_back(opener(TR_KEY("File Management Errors"), "error", QString::number(queue.Messages().size()),
                              [this] { openChild(new FileErrorControl); }));
        rows.back().tone = Row::Tone::Bad;
    }
    if (system.UsbAvailable())
        rows.push_back(command(TR_KEY("Export Logs To USB"), "receipt_long", [this] { ExportLogs(); }));
    if (queue.Total() > 0) {
        const int done = std::max(queue.Total() - queue.Remain(), 0);
        addNote(rows, Aapp::Translate("{0} of {1} files done", done, queue.Total()));
        rows.back().progress = double(done) / queue.Total();
    }
    present(std::move(rows));
}

void FileManagementControl::chooseContent(Place place)
{
    std::vector<Content> contents;
    QStringList labels;
    const auto offer = [&](Content content, const QString& label) {
        contents.push_back(content);
        labels << label;
    };
    if (place != Place::Csv)
        offer(Content::Screenshots, Aapp::Translate("Screenshots"));
    offer(Content::DataFiles, Aapp::Translate("Data Files"));
    if (place == Place::Internal && hasTrainingVideos())
        offer(Content::Videos, Aapp::Translate("Training Videos"));
    pick(Aapp::Translate(textsOf(place).name) + ' ' + Aapp::Translate("Files To Manage"), labels,
         [this, place, contents](int index) { browse(place, contents[index]); });
}

void FileManagementControl::browse(Place place, Content content)
{
    openChild(new FileBrowserControl(textsOf(place).label, place, content));
}

void FileManagementControl::chooseDirection()
{
    pick(Aapp::Translate("Technique Manager"), {Aapp::Translate("Import To Tarvik"), Aapp::Translate("Backup To USB")},
         [this](int index) { openChild(new TechManagementControl(index == 0)); });
}

bool FileManagementControl::hasTrainingVideos() const
{
    return std::ranges::any_of(Utilities::filesIn(files.VideosLibrary()), [](const Utilities::Path& file) {
        return Utilities::nameOf(file).endsWith(".mp4", Qt::CaseInsensitive);
    });
}

void FileManagementControl::NavigateToLastFileOpened()
{
    if (controller.LastFileLoaded().empty())
        return;
    const Place place =
        system.UsbAvailable() && files.IsOnUsb(controller.LastFileLoaded()) ? Place::External : Place::Internal;
    list().setCurrent(list().indexOf(textsOf(place).label));
    browse(place, Content::DataFiles);
}

void FileManagementControl::ExportLogs()
{
    const auto copyFrom = [this](const Utilities::Path& logs, const QString& destinationName) {
        const Utilities::OptionalPath destination = files.GetFolder(files.GetUSBRoot(), destinationName);
        const Utilities::Path onDrive = Utilities::toPath(destinationName);
        files.Processor().QueueCopyToDrive(logs, destination, onDrive, true);
        files.Processor().QueueCopyToDrive(files.GetFolder(files.Places().local, "CrashDump"), destination, onDrive,
                                           true);
    };
    // Each into a folder of its own: the card's and the unit's may each hold a file of the same day, of the same name.
    const std::vector<Utilities::Path> logs = FileHandler::LogFolders(files.Places());
    const std::array destinations{"Logs", "Logs2"};
    for (std::size_t index = 0; index < std::min(logs.size(), destinations.size()); ++index)
        copyFrom(logs[index], destinations[index]);
    files.Processor().Kickoff();
}
