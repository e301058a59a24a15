#pragma once

#include "Tarvik/Tools/Common/ToolsScreen.h"
#include "Utilities/Storage/Paths.h"

/// Imports techniques from the USB drive, or backs them up to it. It lists those that a copy would add or change, and
/// imports a technique only under a name that the unit keeps.
class TechManagementControl final : public ToolsScreen {
public:
    explicit TechManagementControl(bool Importing);

    void refresh() override;

private:
    /// `Unreadable`: the source does not read as a technique, and is copied by no row.
    enum class Verdict { New, Newer, Older, Unreadable };
    struct TechStatus {
        Utilities::Path Source;
        QString App;
        QString Tech;
        Verdict verdict;

        /// By the row of `only`; none is the row of all.
        [[nodiscard]] bool isCopiedBy(std::optional<Verdict> only) const;
    };

    void compare(const QString& app, const Utilities::Path& techniqueFolder);
    [[nodiscard]] QString Description(Verdict verdict) const;
    /// `only` none is every listed technique.
    void offer(std::vector<Row>& rows, std::optional<Verdict> only, const char* importLabel, const char* backupLabel);
    void copy(std::optional<Verdict> only);
    [[nodiscard]] std::ptrdiff_t copiedBy(std::optional<Verdict> only) const;
    /// Closes, once the operator has been told, when the drive goes.
    void usbPresenceChanged();

    const bool Importing;
    Utilities::OptionalPath drive; ///< Its techniques, compared with the unit's.
    Utilities::OptionalPath dest;
    std::vector<TechStatus> Techs;
    int NumSkipped = 0;
    int NumUnkeptNames = 0;   ///< Of techniques on the drive whose names the unit would change.
    int NumLastUsedNames = 0; ///< Of techniques on the drive named as the unit's copy of the last one used.
    bool unplugged = false;
};
