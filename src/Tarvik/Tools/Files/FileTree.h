#pragma once

#include "Utilities/Storage/Paths.h"

#include <QDateTime>

class FileHandler;
class TarvoTechnique;

/// One storage tree, root / application / technique / file, and the place in it where the operator is.
class FileTree {
public:
    /// `Csv` is internal storage, seen in order to export from it.
    enum class Place { Internal, External, Csv };
    enum class Content { Screenshots, DataFiles, Videos };

    struct Entry {
        Utilities::Path path;
        QString label;
        std::optional<QDateTime> modified; ///< None for a folder.
    };

    /// Starts in the technique's folder or, among data files, in the one last visited.
    FileTree(FileHandler& files, const TarvoTechnique& technique, Place place, Content content);

    const Place place;
    const Content content;

    /// None when the root could not be found.
    [[nodiscard]] Utilities::OptionalPath Root() const;
    [[nodiscard]] Utilities::OptionalPath CurrentFolder() const;
    /// From the root to the current folder, as the operator reads them.
    [[nodiscard]] QStringList pathLabels() const;
    /// The current folder's sub-folders by name, or its files, oldest first.
    [[nodiscard]] std::vector<Entry> entries() const;

    void enter(const Utilities::Path& folder);
    /// The root is level 0.
    void NavigateUpTo(int level);

    [[nodiscard]] static bool isDataFile(const Utilities::Path& file);

private:
    [[nodiscard]] Utilities::OptionalPath rootIn(FileHandler& files) const;
    [[nodiscard]] bool listsFolders() const;
    [[nodiscard]] QString labelOf(const Utilities::Path& folder, std::size_t level) const;
    void rememberFolder() const;

    std::vector<Utilities::Path> Folders;
};
