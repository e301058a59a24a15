#pragma once

#include "CoreTarvik/Data/ScanWindow.h"

#include <QVarLengthArray>

class ECController;
class InfoChannel;

/// What a view with a scan axis shows, and the part of that which the impedance plane shows.
struct ScanWindows {
    ScanWindow shown;
    ScanWindow liss;
    int cursor = 0;

    /// For the waterfall and the ruler, whose buffer holds `held` scans.
    [[nodiscard]] static ScanWindows ofMap(ECController& controller, int held);

    // The plane's part, in fractions of the scan axis from its newest end.
    [[nodiscard]] double lissStart() const { return double(liss.offset - shown.offset) / std::max(1, shown.length); }
    [[nodiscard]] double lissExtent() const { return double(liss.length) / std::max(1, shown.length); }
};

/// The whole revolutions of a rotating scanner that a frame shows: in review the one at the cursor, and while acquiring
/// those that the last packet completed. There are none before the first is complete.
struct Revolutions {
    static constexpr int most = 100;

    Revolutions(const InfoChannel& info, int endOffset, bool acquiring);

    /// All of them as one stretch of `buffer`.
    [[nodiscard]] ScanWindow within(const RingLayout& buffer) const;

    QVarLengthArray<RingLayout, most> each; ///< newest first
};
