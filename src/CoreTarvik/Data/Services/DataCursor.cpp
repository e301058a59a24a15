/*
 * Keeps the cursor position and the visible coil range, and works out how many slices and scans
 * the displays show. Positions are limited when stored and again when read, because the data and
 * the coil limits may have changed in between. Axial offsets count back from the newest slice, and
 * transverse ones are fractions of the width. For rotating data, the info channel's trigs convert
 * between slices and scans.
 */
#include "CoreTarvik/Data/Services/DataCursor.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Data/ECData.h"

namespace {

constexpr int fewestShown = 3;
constexpr int conductivityTrailSlices = 50;
constexpr double narrowestArray = 0.1;

int slicesIn(float amount, float slicesPerUnit)
{
    // 2.5 seconds at 400 slices a second gives 1000; an amount of 0 still gives 3.
    return std::max(fewestShown, Base::roundTo(amount * slicesPerUnit));
}

/// A live calibration keeps on screen all that it is going to look at.
float shownSeconds(const AcquisitionContext& context, float chosen)
{
    return context.liveCalibrationTimeout ? std::chrono::duration<float>(*context.liveCalibrationTimeout).count()
                                          : chosen;
}

} // namespace

void DataCursor::reset()
{
    axial_cursor_end_offset = 0;
    trans_cursor_pct_offset = 0.5;
}

int DataCursor::GetAxialCursorEndOffset(bool apply_filter_delay_offset) const
{
    // The delay is added before limiting, so the sum cannot point past the oldest slice.
    return limitedToAvailable(axial_cursor_end_offset +
                              (apply_filter_delay_offset ? data.filters().alarm_filter_delay_offset() : 0));
}

int DataCursor::SetAxialCursorEndOffset(int value)
{
    return axial_cursor_end_offset = limitedToAvailable(value);
}

int DataCursor::AxialCursorEndScanOffset(bool apply_filter_delay_offset) const
{
    const int end_offset = GetAxialCursorEndOffset(apply_filter_delay_offset);
    if (!data.isRotating())
        return end_offset;
    // Turns a count of trigs into an offset from 0: three trigs give 2. With no trigs or no scans
    // the difference is -1, which the outer `max` raises to 0.
    return std::max(0, std::min(data.AvailableScans(), data.InfoChan().trigsFromEnd(end_offset).number) - 1);
}

double DataCursor::TransCursorPctOffset() const
{
    return limitedToInnerCoils(trans_cursor_pct_offset);
}

void DataCursor::setTransCursorPctOffset(double value)
{
    // Wrapping an infinity would subtract infinity from itself and store NaN.
    if (!std::isfinite(value))
        return;
    if (data.isArray())
        trans_cursor_pct_offset = limitedToInnerCoils(value);
    else
        trans_cursor_pct_offset = value > 1   ? value - std::ceil(value - 1)
                                  : value < 0 ? value - std::floor(value)
                                              : value;
}

void DataCursor::set2dCursor(int end_scan_offset, double trans_pct)
{
    // The transverse position must be set first: the helical conversion below reads it back after
    // limiting, so the axial offset matches where the cursor really ends up.
    setTransCursorPctOffset(trans_pct);
    SetAxialCursorEndOffset(helicalEndOffset(end_scan_offset, TransCursorPctOffset()));
}

int DataCursor::coilAt(double pct, int width)
{
    // With five coils, 0.5 gives coil 2 and 1.0 gives coil 4. The clamp keeps a fraction outside 0
    // to 1 on an existing coil.
    return width > 1 ? std::clamp(Base::roundTo((width - 1) * pct), 0, width - 1) : 0;
}

int DataCursor::helicalEndOffset(int end_scan_offset, double pct_offset) const
{
    // Adding one turns the scan offset back into a count, the counterpart of the subtraction in
    // `AxialCursorEndScanOffset`.
    return data.isRotating() ? data.InfoChan().helicalEndOffset(end_scan_offset + 1, pct_offset) : end_scan_offset;
}

int DataCursor::requestedLissSlices() const
{
    const TarvoTechnique& technique = data.Technique();
    const AcquisitionContext context = data.context();
    if (!context.acquiring)
        return technique.IsConductivity() ? conductivityTrailSlices : review_liss_slices;
    // Arrays are handled before conductivity and size their view by distance when the encoder
    // drives sampling, otherwise by time. Neither uses the calibration timeout.
    if (data.isArray())
        return technique.EncoderSampling() ? slicesIn(context.acqCscanCm, technique.SamplesPerCm())
                                           : slicesIn(context.acqCscanSec, technique.SampleRate());
    if (technique.IsConductivity() && !data.isRotating())
        return conductivityTrailSlices;
    return slicesIn(shownSeconds(context, context.acqLissActiveSec), technique.SampleRate());
}

int DataCursor::LissSlices() const
{
    // What is available has the last word, so early in a run the result may be below
    // `fewestShown`.
    return std::min(requestedLissSlices(), data.AvailableSlices());
}

int DataCursor::LissScans() const
{
    const AcquisitionContext context = data.context();
    if (!context.acquiring || !data.isRotating())
        return LissSlices();

    const int slices = slicesIn(shownSeconds(context, context.acqCscanSec), data.Technique().SampleRate());
    auto [scans, counted] = data.InfoChan().trigsFromEnd(slices);
    if (!counted) {
        const int scanlen = data.channel(0).ExpectedScanlen();
        // Without a count, the number is estimated from the expected scan length, rounding up:
        // 1000 slices at 300 a scan give 999 / 300 + 1 = 4. An unknown length gives 0, which the
        // minimum below lifts.
        scans = scanlen > 0 ? (slices - 1) / scanlen + 1 : 0;
    }
    return std::min(data.AvailableScans(), std::max(fewestShown, scans));
}

bool DataCursor::setReviewLissBufferSlices(int amt)
{
    if (data.AvailableSlices() == 0)
        return false;
    // The buffer size is applied last and wins over the minimum of three. The return value tells
    // whether the stored count changed.
    const int slices = std::min(data.BufferSlices(), std::max(fewestShown, amt));
    return std::exchange(review_liss_slices, slices) != slices;
}

ECChannel::CoilRange DataCursor::visibleCoils() const
{
    return data.isArray() ? coils : ECChannel::CoilRange{};
}

double DataCursor::InnerPreTransArrayHideyPct() const
{
    // Together with its counterpart below, this yields the overlap of the visible and the acquired
    // coils.
    return std::max(visibleCoils().pre, acquiredCoils().pre);
}

double DataCursor::InnerPostTransArrayHideyPct() const
{
    return std::min(visibleCoils().post, acquiredCoils().post);
}

void DataCursor::setPreTransArrayHideyPct(double value)
{
    // The moving edge yields, not the other one: with the range at 0.2 to 0.6, asking for 0.55
    // gives 0.5.
    setVisibleCoils({std::min(value, coils.post - narrowestArray), coils.post});
}

void DataCursor::setPostTransArrayHideyPct(double value)
{
    setVisibleCoils({coils.pre, value});
}

void DataCursor::setVisibleCoils(ECChannel::CoilRange range)
{
    // `pre` is settled first because `post` is measured from it; stopping at 0.9 leaves room for
    // the narrowest range below 1.
    coils.pre = std::min(1 - narrowestArray, std::max(0.0, range.pre));
    coils.post = std::min(1.0, std::max(coils.pre + narrowestArray, range.post));
    // Reads the cursor under the new limits and stores it back. The box's height and offset
    // likewise go through their setters after the range has changed.
    setTransCursorPctOffset(TransCursorPctOffset());
    Measurer& box = data.measurer();
    box.setTransMeasPctHt(box.TransMeasPctHt());
    box.setTransMeasPctOffset(box.TransMeasPctOffset());
}

std::optional<float> DataCursor::plotWidthCm(int chan) const
{
    if (!data.isArray())
        return {};
    const TarvoProbeInfo& probe = data.ProbeInfo();
    const DriveMode mode = data.Technique().Mode();
    if (mode == DriveMode::ReflectionPlus && data.FreqNum(chan) == 1)
        return probe.KellSensingWidthCm();
    return mode == DriveMode::Absolute ? probe.AbsoluteArraySensingWidthCm() : probe.ReflectionArraySensingWidthCm();
}

void DataCursor::incTrigOffset(int amt)
{
    // Leaving early spares the prepared data from being discarded for nothing.
    if (amt == 0)
        return;
    data.InfoChan().incDecTrigOffset(amt);
    for (ProcessedChannel* channel : data.processedChannels()) {
        // Channels arranged in revolutions depend on where the trigs lie, so their prepared data
        // is dropped after the shift; the others keep theirs.
        if (channel->Revolutions().width > 0)
            channel->chain().invalidatePreparedData();
    }
}

ECChannel::CoilRange DataCursor::acquiredCoils() const
{
    return data.isArray() && data.NumSlices() > 0 ? acq_time_coils : ECChannel::CoilRange{};
}

int DataCursor::limitedToAvailable(int end_offset) const
{
    // Without data the upper bound is -1. Taking the maximum last still gives 0, where
    // `std::clamp` would have its bounds reversed.
    return std::max(0, std::min(data.AvailableSlices() - 1, end_offset));
}

double DataCursor::limitedToInnerCoils(double pct) const
{
    // If the visible and acquired ranges do not overlap, the lower limit exceeds the upper one,
    // and the upper one decides.
    return std::min(InnerPostTransArrayHideyPct(), std::max(InnerPreTransArrayHideyPct(), pct));
}
