#pragma once

#include "CoreTarvik/Data/Info/InfoChannel.h"

/// How a rotating scanner's revolutions are laid out as rows. All 0 when there are none.
struct RevolutionShape {
    static constexpr int maxWidth = 100;

    int expected_scanlen = 0; ///< slices in a revolution at the nominal speed
    int width = 0;            ///< values in a row
    int rows = 0;             ///< with room for a scanner that runs half as fast again

    [[nodiscard]] static RevolutionShape of(double slicesPerSecond, double bufferSeconds, int rpm);
    /// One for each trigger held, as far as there is room; the oldest trigger ends no revolution held.
    [[nodiscard]] int rowsHeld(const InfoChannel& info) const { return std::min(info.NumTrigs(), rows); }

    bool operator==(const RevolutionShape&) const = default;
};

/// A ring with one row of fixed width for each offset trigger, showing the revolution that ends there.
/// The oldest trigger ends no complete revolution, so the oldest row is only a margin.
class RevolutionRows {
public:
    void reshape(const RevolutionShape& wanted);
    /// Every row is redone by the next `update`.
    void invalidate() { seenTrigs.reset(); }

    [[nodiscard]] const RevolutionShape& Shape() const { return shape; }
    explicit operator bool() const { return shape.width > 0; }

    struct Row {
        int nth;        ///< revolutions before the newest complete one
        int firstEntry; ///< the same in all rings of this shape
        std::span<float> horz;
        std::span<float> vert;

        void set(int column, PlanePoint point) const
        {
            horz[column] = point.h;
            vert[column] = point.v;
        }
    };

    /// Has `fill(Row)` write the rows that are new or reach into the newest `staleSlices`, and `extraRows` before them.
    void update(const InfoChannel& info, int staleSlices, int extraRows, const auto& fill)
    {
        const RingLayout held = layout(info);
        const int stale = takeStaleRows(info, staleSlices);
        for (int nth = 0; stale > 0 && nth < std::min(stale + extraRows, held.length); ++nth) {
            const int first = held.index(held.length - 1 - nth);
            const Row row{nth, first, std::span(rings.horz).subspan(first, shape.width),
                          std::span(rings.vert).subspan(first, shape.width)};
            if (nth < info.NumTrigs() - 1) {
                fill(row);
            } else {
                std::ranges::fill(row.horz, 0);
                std::ranges::fill(row.vert, 0);
            }
            changes.wrote(first, shape.width);
        }
    }

    /// The rows, turned so that the point `trans_pct` of the way round lies in their middle.
    [[nodiscard]] PreparedWindow window(const InfoChannel& info, double trans_pct, bool withNewestRow) const;

    /// The slot of a revolution that column `column` of its row shows.
    [[nodiscard]] int slotOf(const RingLayout& revolution, int column) const;

private:
    [[nodiscard]] RingLayout layout(const InfoChannel& info) const;
    [[nodiscard]] int takeStaleRows(const InfoChannel& info, int staleSlices);

    RevolutionShape shape;
    PlaneRings rings;
    RingChanges changes;
    std::optional<std::int64_t> seenTrigs;
};
