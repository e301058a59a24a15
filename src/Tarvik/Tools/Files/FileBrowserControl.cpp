#include "Tarvik/Tools/Files/FileBrowserControl.h"

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Tools/Files/BrowserBars.h"
#include "Tarvik/Tools/Media/ImageViewer.h"
#include "Tarvik/Tools/Media/PictureView.h"
#include "Tarvik/Tools/Media/VideoPlayer.h"

#include <QBoxLayout>
#include <QTimeZone>

using namespace std::chrono_literals;
using Utilities::Path;
using Content = FileTree::Content;
using Place = FileTree::Place;

namespace {

constexpr int rowHeight = 65;

Row rowFor(const FileTree::Entry& entry, Content content, const QTimeZone& zone)
{
    Row row{.label = entry.label, .icon = "folder", .height = rowHeight, .id = Utilities::toText(entry.path)};
    if (entry.modified)
        row.icon = content == Content::DataFiles ? "show_chart" : content == Content::Videos ? "movie" : "image";
    if (entry.modified && content == Content::DataFiles)
        row.detail = Utilities::formatValue(entry.modified->toTimeZone(zone), "G", Aapp::Culture());
    return row;
}

} // namespace

FileBrowserControl::FileBrowserControl(const char* title, Place place, Content content)
    : titleKey(title), tree(files, controller.Technique(), place, content),
      pathBar(new PathBar([this](int level) { goUpTo(level); })), diskSpace(new DiskSpaceBar)
{
    controller.State().setWatchingVideo(content == Content::Videos);
    body().insertWidget(0, pathBar);
    body().addWidget(diskSpace);
    list().setTapHandler(
        [this](int index, bool) { index == list().current() ? list().activate(index) : list().setCurrent(index); });
    connect(&list(), &RowList::currentChanged, this, &FileBrowserControl::showActionOfSelected);
    connect(&list(), &RowList::viewChanged, this, &FileBrowserControl::loadThumbnailsInView);
    connect(&system, &SystemOptions::UsbPresenceChanged, this, &FileBrowserControl::usbPresenceChanged);
    connect(&files.Processor(), &Utilities::BackgroundFileProcessor::changed, this, [this] {
        if (files.Processor().Remain() == 0 && std::exchange(deletingFolder, false))
            Populate();
    });
    Populate();
}

void FileBrowserControl::refresh()
{
    setTitle(Aapp::Translate(titleKey));
    UpdateButtons();
}

void FileBrowserControl::onEnd()
{
    question.request_stop();
    controller.State().setWatchingVideo(false);
}

void FileBrowserControl::Populate()
{
    list().setRows({});
    rowWithAction = RowList::none;
    thumbnailsAsked.clear();
    entries = tree.entries();
    pathBar->setPath(tree.pathLabels());

    const QTimeZone zone(controller.Unit().calendar().timeZone().toUtf8());
    std::vector<Row> rows;
    for (const FileTree::Entry& entry : entries) {
        rows.push_back(rowFor(entry, tree.content, zone.isValid() ? zone : QTimeZone::utc()));
        rows.back().action = [this] { open(*selected()); };
    }
    if (entries.empty())
        addNote(rows, tree.CurrentFolder() ? Aapp::Translate("No Files Found")
                                           : Aapp::Translate("Could not find root directory"));
    list().setRows(std::move(rows));
    highlight(controller.LastFileLoaded());
    if (tree.CurrentFolder())
        diskSpace->setSpace(files.GetAvailableDiskSpace(*tree.CurrentFolder()));
}

/// The first row, when the file is not listed.
void FileBrowserControl::highlight(const Path& file)
{
    list().setCurrent(std::max(list().indexOf(Utilities::toText(file)), 0));
}

void FileBrowserControl::goUpTo(int level)
{
    if (level < 0)
        return;
    tree.NavigateUpTo(level);
    Populate();
}

const FileTree::Entry* FileBrowserControl::selected() const
{
    return list().currentRow() ? &entries.at(list().current()) : nullptr;
}

bool FileBrowserControl::awaitsExport(const FileTree::Entry& entry) const
{
    return tree.place == Place::Csv && entry.modified && !controller.CheckCsvExists(entry.path);
}

void FileBrowserControl::showActionOfSelected()
{
    const auto setAction = [this](int index, const QString& text) {
        Row row = list().rows().at(index);
        row.value = text;
        row.opens = !text.isEmpty();
        list().setRow(index, std::move(row));
    };
    if (const int before = std::exchange(rowWithAction, list().current()); before != RowList::none)
        setAction(before, {});
    if (const FileTree::Entry* const entry = selected()) {
        const bool exports = tree.place == Place::Csv && entry->modified;
        setAction(rowWithAction, !exports               ? Aapp::Translate("Open")
                                 : awaitsExport(*entry) ? Aapp::Translate("Export")
                                                        : Aapp::Translate("Exported"));
    }
}

void FileBrowserControl::loadThumbnailsInView()
{
    if (tree.content == Content::DataFiles)
        return;
    const auto [first, end] = list().rowsInView();
    for (int index = first; index < std::min(end, int(entries.size())); ++index) {
        if (entries[index].modified && thumbnailsAsked.insert(index).second)
            tree.content == Content::Videos ? loadFirstFrame(entries[index].path)
                                            : void(loadThumbnail(entries[index].path));
    }
}

QCoro::Task<> FileBrowserControl::loadThumbnail(Path file)
{
    const QPointer self(this);
    const QImage picture = co_await decodePicture(file, rowHeight);
    if (self)
        showThumbnail(file, picture);
}

void FileBrowserControl::loadFirstFrame(const Path& file)
{
    auto* const player = new VideoPlayer(clock(), 0);
    player->setParent(this);
    connect(
        player, &VideoPlayer::frameReady, this,
        [this, player, file](const QImage& frame) {
            showThumbnail(file, frame.scaledToHeight(rowHeight, Qt::SmoothTransformation));
            player->deleteLater();
        },
        Qt::SingleShotConnection);
    player->open(file);
}

void FileBrowserControl::showThumbnail(const Path& file, const QImage& picture)
{
    const int index = list().indexOf(Utilities::toText(file));
    if (index == RowList::none)
        return;
    Row row = list().rows()[index];
    row.picture = picture;
    list().setRow(index, std::move(row));
}

void FileBrowserControl::open(FileTree::Entry entry)
{
    if (!entry.modified) {
        tree.enter(entry.path);
        Populate();
    } else if (awaitsExport(entry)) {
        exportCsv(entry.path);
    } else if (FileTree::isDataFile(entry.path)) {
        review(entry.path);
    } else {
        view(entry.path);
    }
}

void FileBrowserControl::review(const Path& file)
{
    controller.cached_filepaths().clear();
    for (const FileTree::Entry& entry : entries)
        controller.cached_filepaths().push_back(entry.path);
    controller.SelectStoredDataFile(file);
    refreshIfOpen();
}

void FileBrowserControl::view(const Path& file)
{
    std::vector<ImageViewer::Item> items;
    for (const Row& row : list().rows())
        items.push_back({Utilities::toPath(row.id), row.picture});
    viewer = new ImageViewer(std::move(items), file, tree.content == Content::Videos, tree.place == Place::Internal);
    connect(viewer, &ImageViewer::deleteRequested, this, [this](const Path& item) { askAndDelete(item); });
    openChild(viewer, Cover::Whole, [this] { highlight(viewer->CurrentFile()); });
}

void FileBrowserControl::exportCsv(const Path& file)
{
    if (IsBusy())
        return;
    setBusy(true);
    // The wait lets the ring be drawn. The export is the operator's, and is carried out even when the screen has been
    // taken away meanwhile, as a lost link or a start of acquisition takes the tools away.
    clock().after(20ms, &controller, [self = QPointer(this), &controller = controller, file] {
        controller.SaveCSVDataFile(file);
        if (!self || self->hasEnded())
            return;
        self->Populate();
        self->highlight(file);
        self->setBusy(false);
    });
}

void FileBrowserControl::UpdateButtons()
{
    if (SpecificContent() || asking || unplugged)
        return;
    if (tree.content == Content::Videos)
        return setSoftKeys();
    const auto deleteSelected = [this] {
        if (selected())
            askAndDelete(selected()->path);
    };
    const bool copies = tree.place == Place::Internal && system.UsbAvailable();
    setSoftKeys(copies ? SoftKey{Aapp::Translate("Copy To USB"), [this] { copySelected(); }} : SoftKey{},
                {Aapp::Translate("Delete"), deleteSelected},
                {Aapp::Translate("Up One Level"), [this] { goUpTo(int(tree.pathLabels().size()) - 2); }});
}

void FileBrowserControl::copySelected()
{
    if (!selected())
        return;
    setBusy(true);
    Utilities::BackgroundFileProcessor& queue = files.Processor();
    clock().after(2500ms, &queue, [&queue, self = QPointer(this), item = selected()->path] {
        queue.Export(item, true, false);
        if (self)
            self->setBusy(false);
    });
}

QCoro::Task<> FileBrowserControl::askAndDelete(Path item)
{
    if (std::exchange(asking, true))
        co_return;
    const QPointer self(this);
    question = {};
    const bool confirmed = co_await files.Processor().AskDeleteItem(item, question.get_token());
    // A drive that went meanwhile took the question along, even if it was answered just before: whatever holds that
    // path now may be another drive.
    if (!self || hasEnded() || question.stop_requested())
        co_return;
    asking = false;
    if (confirmed)
        deleteItem(item);
    usbPresenceChanged();
}

void FileBrowserControl::deleteItem(const Path& item)
{
    if (Utilities::isFolder(item)) {
        files.Folders().TryDeleteCachedFolder(item);
        files.Processor().Delete(item, true, true);
        deletingFolder = true;
        return Populate();
    }
    if (std::error_code failure; !std::filesystem::remove(item, failure) && failure) {
        const QString reason = QString::fromStdString(failure.message());
        return files.Processor().AddMessage(
            {Aapp::Translate("Cannot delete {0}:\n{1}", Utilities::nameOf(item), reason), false, item});
    }
    controller.ForgetStoredDataFile(item);
    Populate();
    if (viewer && !viewer->hasEnded())
        viewer->forget(item);
}

bool FileBrowserControl::driveIsGone() const
{
    switch (tree.place) {
    case Place::Internal: return false;
    case Place::Csv: return !system.UsbAvailable();
    case Place::External: return !system.IsOnDriveInUse(tree.Root());
    }
    return true;
}

void FileBrowserControl::usbPresenceChanged()
{
    if (hasEnded() || unplugged)
        return;
    if (!driveIsGone()) {
        if (!asking)
            viewer && !viewer->hasEnded() ? viewer->refresh() : UpdateButtons();
        showActionOfSelected(); // Whether a recording has been exported is a question of the drive in use.
        return;
    }
    unplugged = true;
    question.request_stop();
    closeChild();
    tellAndClose(Aapp::Translate("External Storage Device unplugged"));
}

int FileBrowserControl::CheckSkip()
{
    if (!controller.State().IsHeld()) {
        skip_amount = slowestSkip;
        skipped = 0;
        return 1;
    }
    if (++skipped < skip_amount)
        return 0;
    skipped = 0;
    skip_amount = std::max(skip_amount - 1, fastestSkip);
    return skip_amount == fastestSkip ? 2 : 1;
}

void FileBrowserControl::MoveSelected(int amount)
{
    if (amount != 0)
        move(amount);
}
