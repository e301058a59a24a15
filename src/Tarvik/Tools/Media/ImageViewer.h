#pragma once

#include "Tarvik/Widgets/Screen/Screen.h"
#include "Utilities/Storage/Paths.h"

#include <QCoroTask>

class BusyRing;
class PictureView;
class VideoPlayer;

/// Shows one screenshot or plays one training video, and steps through its neighbours. Deleting, and a drive that is
/// pulled, are left to the browser that opened it.
class ImageViewer final : public Screen {
    Q_OBJECT

public:
    struct Item {
        Utilities::Path file;
        QImage preview; ///< Stands in while the picture is decoded.
    };

    ImageViewer(std::vector<Item> items, const Utilities::Path& first, bool videos, bool ShowingInternal);

    /// Empty once the last one has been deleted.
    [[nodiscard]] Utilities::Path CurrentFile() const
    {
        return items.empty() ? Utilities::Path() : items[current].file;
    }
    /// Moves on from a file that has been deleted, and closes after the last.
    void forget(const Utilities::Path& file);
    void refresh() override;

signals:
    void deleteRequested(const std::filesystem::path& file);

private:
    class Controls;

    [[nodiscard]] bool has(int index) const { return index >= 0 && index < std::ssize(items); }
    void Move(int amount);
    void Load();
    QCoro::Task<> loadPicture();

    void onUp() override { Move(-1); }
    void onDown() override { Move(1); }
    void onLeft() override;
    void onRight() override;
    void onSelect() override;
    void onEnd() override;

    std::vector<Item> items;
    int current;
    const bool ShowingInternal;
    PictureView* view;
    Controls* controls;
    BusyRing* ring;
    VideoPlayer* video = nullptr; ///< Null for pictures.
};
