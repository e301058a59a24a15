#pragma once

#include "CoreTarvik/Data/ECChannel.h"

class ECData;

/// What part of a data set the operator looks at: the cursor, the stretch around it that the displays show, and the
/// coils of an array that are not masked.
///
/// A *scan* is a revolution of a rotating scanner, and otherwise a slice. End offsets count back from the newest.
/// Transverse positions are fractions of the array's width or of a revolution.
class DataCursor {
public:
    explicit DataCursor(ECData& data) : data(data) {}

    /// Back to the newest slice and the middle coil.
    void reset();

    /// In slices. With the flag, as far back again as the filters lag.
    [[nodiscard]] int GetAxialCursorEndOffset(bool apply_filter_delay_offset = false) const;
    /// Returns what was stored.
    int SetAxialCursorEndOffset(int value);
    [[nodiscard]] int AxialCursorEndScanOffset(bool apply_filter_delay_offset = false) const;
    [[nodiscard]] double TransCursorPctOffset() const;
    void setTransCursorPctOffset(double value);
    void set2dCursor(int end_scan_offset, double trans_pct);
    /// Which of a slice's `width` coils lies under the transverse cursor: the one that the displays draw, that a
    /// double tap centres and that the readouts at the cursor read.
    [[nodiscard]] int coilAtCursor(int width) const { return coilAt(TransCursorPctOffset(), width); }
    /// The coil at a transverse position, rounded as every display rounds it.
    [[nodiscard]] static int coilAt(double pct, int width);

    /// The end offset in slices of a point of a scan; scan 0 is the newest complete one.
    [[nodiscard]] int helicalEndOffset(int end_scan_offset, double pct_offset) const;

    // The stretch that the impedance plane shows
    [[nodiscard]] int requestedLissSlices() const;
    [[nodiscard]] int LissSlices() const;
    [[nodiscard]] int LissScans() const;
    /// False when there are no data, or nothing has changed.
    bool setReviewLissBufferSlices(int amt);
    int review_liss_slices = 121;

    // The coils shown: now, when the data were acquired, and both. 0 and 1 for a probe that is no array.
    [[nodiscard]] ECChannel::CoilRange visibleCoils() const;
    [[nodiscard]] double PreTransArrayHideyPct() const { return visibleCoils().pre; }
    [[nodiscard]] double PostTransArrayHideyPct() const { return visibleCoils().post; }
    [[nodiscard]] double AcqTimePreTransArrayHideyPct() const { return acquiredCoils().pre; }
    [[nodiscard]] double AcqTimePostTransArrayHideyPct() const { return acquiredCoils().post; }
    [[nodiscard]] double InnerPreTransArrayHideyPct() const;
    [[nodiscard]] double InnerPostTransArrayHideyPct() const;
    /// Each leaves at least a tenth of the array.
    void setPreTransArrayHideyPct(double value);
    void setPostTransArrayHideyPct(double value);
    /// Sets both ends at once, so that neither is held back by where the other was.
    void setVisibleCoils(ECChannel::CoilRange range);
    /// The slices that arrive now are masked as the array is now.
    void noteAcquiredCoils() { acq_time_coils = visibleCoils(); }

    /// The width that an array channel covers; none for other probes.
    [[nodiscard]] std::optional<float> plotWidthCm(int chan) const;

    /// Moves the start of a rotating scanner's scan lines by `amt` percent of a revolution.
    void incTrigOffset(int amt);

private:
    [[nodiscard]] ECChannel::CoilRange acquiredCoils() const;
    [[nodiscard]] int limitedToAvailable(int end_offset) const;
    [[nodiscard]] double limitedToInnerCoils(double pct) const;

    ECData& data;
    int axial_cursor_end_offset = 0;
    double trans_cursor_pct_offset = 0.5;
    ECChannel::CoilRange coils;
    ECChannel::CoilRange acq_time_coils;
};
