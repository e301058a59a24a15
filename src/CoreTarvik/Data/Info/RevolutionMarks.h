#pragma once

#include <cstdint>
#include <vector>

/// The once-per-revolution triggers among the slices held, and the offset triggers that follow from them. An offset
/// trigger starts a scan line; it lies a chosen share of a revolution before each trigger but the oldest.
///
/// Slices are numbered from the last clear, so that a position stays true while the rings turn.
class RevolutionMarks {
public:
    using Slice = std::int64_t;

    /// Makes room for a trigger in every slice; 0 for a probe that does not rotate.
    void resize(int slices);
    void clear();

    /// Forgets any trigger at `slice`, which is leaving the buffer.
    void expire(Slice slice);

    /// Returns whether the trigger adds an offset trigger.
    bool add(Slice slice);

    [[nodiscard]] int offsetPercent() const { return percent; }
    void setOffsetPercent(int value) { percent = value; }

    /// Offset triggers held, and since the last clear.
    [[nodiscard]] int count() const { return held > 0 ? held - 1 : 0; }
    [[nodiscard]] std::int64_t total() const { return added > 0 ? added - 1 : 0; }

    /// Where offset trigger `index` lies; 0 is the oldest.
    [[nodiscard]] Slice at(int index) const;

    /// How many offset triggers lie at or before `slice`.
    [[nodiscard]] int countUpTo(Slice slice) const;

    /// The last trigger at or before `slice`, held or not; -1 when there has been none.
    [[nodiscard]] Slice triggerUpTo(Slice slice) const;

private:
    [[nodiscard]] Slice trigger(int index) const;

    std::vector<Slice> triggers; // a ring
    std::int64_t added = 0;
    int held = 0;
    Slice lastExpired = -1;
    int percent = 0;
};
