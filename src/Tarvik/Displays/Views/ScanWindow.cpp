/*
 * Works out which stretch of the scan axis a view shows. For the waterfall and the ruler it lies
 * around the cursor, or around the measurement while one is made; for a rotating scanner it covers
 * the whole revolutions that a frame takes in.
 */
#include "Tarvik/Displays/Views/ScanWindow.h"

#include "CoreTarvik/Control/ECController.h"

ScanWindows ScanWindows::ofMap(ECController& controller, int held)
{
    const ECData& data = controller.Data();
    const bool acquiring = controller.IsAcquiring();
    const int cursor = std::max(0, data.cursor().AxialCursorEndScanOffset(acquiring));
    const int centre = controller.State().PerformingMeasurements() ? data.measurer().AxialMeasEndOffset() : cursor;

    const ScanWindow liss = ScanWindow::settled(centre, data.cursor().LissScans(), held, acquiring);
    const int shown = controller.Options().Zoomed() ? liss.length : held;
    return {ScanWindow::around(centre, shown, held, acquiring), liss, cursor};
}

Revolutions::Revolutions(const InfoChannel& info, int endOffset, bool acquiring)
{
    const int atCursor = info.trigsFromEnd(endOffset).number;
    const int first = acquiring ? atCursor : std::max(0, atCursor - 1);
    const int count = acquiring ? std::clamp(info.LastPacketNumNewTrigs(), 1, most) : 1;
    for (int nth = first; nth < first + count; ++nth) {
        if (const std::optional<RingLayout> revolution = info.getEnclosedTrigSlices(nth))
            each.append(*revolution);
    }
}

ScanWindow Revolutions::within(const RingLayout& buffer) const
{
    if (each.isEmpty() || buffer.width != 1)
        return {};
    int length = 0;
    for (const RingLayout& revolution : each)
        length += revolution.length;
    // The list is newest first, so its last entry is the oldest and begins the stretch. In a
    // buffer of 100 with 30 before it, revolutions of 20 and 25 give length 45 and offset 25 from
    // the newest end.
    const int before = std::min(buffer.wrapped(each.last().start_loc - buffer.start_loc), buffer.length);
    length = std::min(length, buffer.length - before);
    return {length, buffer.length - before - length};
}
