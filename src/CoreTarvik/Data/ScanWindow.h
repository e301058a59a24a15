#pragma once

#include "CoreTarvik/Data/RingWindow.h"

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
