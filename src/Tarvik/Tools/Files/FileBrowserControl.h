#pragma once

#include "Tarvik/Tools/Common/ToolsScreen.h"
#include "Tarvik/Tools/Files/FileTree.h"

#include <set>
#include <stop_token>

class DiskSpaceBar;
class ImageViewer;
class PathBar;

/// Walks one storage tree, and opens, exports, copies and deletes what is in it. A first tap highlights a row and a
/// second acts on it.
class FileBrowserControl final : public ToolsScreen {
public:
    /// `title` is an English key.
    FileBrowserControl(const char* title, FileTree::Place place, FileTree::Content content);

    void refresh() override;

private:
    void Populate();
    void goUpTo(int level);
    [[nodiscard]] const FileTree::Entry* selected() const;
    [[nodiscard]] bool awaitsExport(const FileTree::Entry& entry) const;
    void showActionOfSelected();
    void loadThumbnailsInView();
    QCoro::Task<> loadThumbnail(Utilities::Path file);
    void loadFirstFrame(const Utilities::Path& file);
    void showThumbnail(const Utilities::Path& file, const QImage& picture);

    void open(FileTree::Entry entry);
    void review(const Utilities::Path& file);
    void view(const Utilities::Path& file);
    void highlight(const Utilities::Path& file);
    void exportCsv(const Utilities::Path& file);

    void UpdateButtons();
    void copySelected();
    QCoro::Task<> askAndDelete(Utilities::Path item);
    void deleteItem(const Utilities::Path& item);
    [[nodiscard]] bool driveIsGone() const;
    void usbPresenceChanged();

    /// How many rows a press moves: none at first while a key is held, then ever more often one, and at last two.
    [[nodiscard]] int CheckSkip();
    void onUp() override { MoveSelected(-CheckSkip()); }
    void onDown() override { MoveSelected(CheckSkip()); }
    void MoveSelected(int amount);
    void onEnd() override;

    static constexpr int slowestSkip = 10;
    static constexpr int fastestSkip = 2;

    const char* const titleKey;
    FileTree tree;
    std::vector<FileTree::Entry> entries; ///< One for each row.
    std::set<int> thumbnailsAsked;
    int rowWithAction = RowList::none;
    PathBar* pathBar;
    DiskSpaceBar* diskSpace;
    QPointer<ImageViewer> viewer;
    bool asking = false;       ///< A popup of this screen is open, and there can be only one.
    std::stop_source question; ///< Withdraws the open question, when the drive that it is about goes.
    bool unplugged = false;    ///< The drive has gone, and the screen is closing.
    bool deletingFolder = false;
    int skip_amount = slowestSkip;
    int skipped = 0;
};
