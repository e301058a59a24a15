#pragma once

#include "CoreTarvik/Data/RingWindow.h"

#include <QVarLengthArray>

class ECController;
class InfoChannel;

/// A stretch of a buffer, in scans. Offsets count back from the newest scan, which is 0.
struct ScanWindow {
    int length = 0;
    int offset = 0; ///< of the window's own newest scan

    /// `wanted` of the `held` scans: ending at the cursor while acquiring, centred on it in review, and never reaching
    /// beyond the buffer.
    [[nodiscard]] static ScanWindow around(int cursor, int wanted, int held, bool acquiring);
    /// The same, but while acquiring it shortens rather than take in scans newer than the cursor, which the filters
    /// have not finished.
    [[nodiscard]] static ScanWindow settled(int cursor, int wanted, int held, bool acquiring);

    [[nodiscard]] RingLayout within(const RingLayout& buffer) const
    {
        return buffer.part(buffer.length - offset - length, length);
    }

    /// Where a scan lies: 0 at the window's newest scan and 1 at its oldest.
    [[nodiscard]] double fractionOf(double endOffset) const { return (endOffset - offset) / std::max(1, length - 1); }

    bool operator==(const ScanWindow&) const = default;
};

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
