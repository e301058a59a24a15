#pragma once

#include <QString>

#include <cstdint>

/// What the instrument is, and what is plugged into it, as the parts' identity chips tell it.
struct Inquiry {
    QString FPGAVersion;

    bool FlexArrayPresent = false;
    QString FlexArrayPartNumber;
    QString FlexArrayName;
    QString FlexArraySerialNumber;
    std::int64_t FlexArrayDistance = 0; ///< Encoder counts scanned with this array.
    int FlexArraySeconds = 0;
    int ElectronicModuleSeconds = 0;

    bool DruvaPresent = false; ///< The rotating scanner.
    QString DruvaPartNumber;
    QString DruvaName;
    QString DruvaSerialNumber;

    bool CarrierBoardPresent = false;
    QString CarrierBoardPartNumber;

    /// The part numbers of the second-generation carrier board.
    static constexpr const char* LaterCarrierBoards[] = {"TV-CB-200", "TV-CB-210"};

    [[nodiscard]] bool isFirstGenerationCarrier() const
    {
        return CarrierBoardPartNumber != LaterCarrierBoards[0] && CarrierBoardPartNumber != LaterCarrierBoards[1];
    }
};

/// How a unit introduces itself to a remote viewer.
struct RemoteTarvikInfo {
    QString OSVersion;
    QString SWVersion;
    QString ImageVersion;
    QString SabrelVersion;
    QString FPGAVersion;
    QString SerialNumber;
};
