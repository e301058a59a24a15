/*
 * Turns a box on a channel's two-dimensional window into one of two stored records. `measure`
 * picks the record, `placeBox` cuts the window to the box, `readSignal` searches it and converts
 * the result, and `followCursor` refreshes the cursor values on each successful call. A record
 * that holds a result skips the two middle steps, so whatever alters the box or the data has to
 * call `clearMeasurement`. The box fields keep what was asked for, while the getters cut that to
 * the data and coils at hand.
 */
#include "CoreTarvik/Data/Measure/Measurer.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Data/ECData.h"

namespace {

constexpr float RailVolts = 8;
constexpr float DivisionsPerScreen = 10;
constexpr double NarrowestBox = 0.1;

/// `value` within limits of which the lower one wins.
template <class T>
T limited(T value, T low, T high)
{
    // The limits may cross: a box of 30 scans in 30 scans of data asks for a centre from 15 to 14,
    // and gets 15.
    return std::max(low, std::min(value, high));
}

} // namespace

const Measurement* Measurer::measure(int chan)
{
    return measure(chan, std::nullopt);
}

const Measurement* Measurer::measurement(int chan)
{
    if (chan >= 0)
        return measure(chan);
    // Neither record is measured again here, nor does its cursor part move. It may be empty.
    return chan == KELL_EXISTING ? &kell_meas : &normal_meas;
}

void Measurer::clearMeasurement()
{
    normal_meas.clear();
    kell_meas.clear();
}

const Measurement* Measurer::gatherNoiseResults(int nslices, int chan, int coil)
{
    if (!data.Technique().IsNoiseTest())
        return nullptr;
    // Without this, a result already held for the channel would be returned even if it came from
    // the box or from another coil.
    clearMeasurement();
    return measure(chan, OneCoil{coil, nslices});
}

const Measurement* Measurer::measure(int chan, std::optional<OneCoil> only)
{
    if (chan < 0 || chan >= data.NumChans())
        return nullptr;

    // With separate records, measuring a cross coil leaves the result of the other channel in
    // place.
    Measurement& record = isKell(chan) ? kell_meas : normal_meas;
    const PreparedWindow window = data.prepared2d(chan, true);
    const bool enough = window && window.width * window.length >= 2;
    if (record.Chan != chan || !enough)
        record.clear();
    // An emptied record, not null: the channel exists but its window has fewer than two points to
    // compare.
    if (!enough)
        return &record;

    if (!record.isMeasured()) {
        record = {.Chan = chan};
        const SearchArea area = placeBox(record, window, only);
        record.nearing_rails = only && nearsRails(chan, area);
        readSignal(record, area);
    }
    // Has to come after `placeBox`, whose coils it reads. It also runs for a kept result, so that
    // the distances follow a cursor moved since.
    followCursor(record, window.width);
    return &record;
}

SearchArea Measurer::placeBox(Measurement& record, const PreparedWindow& window, std::optional<OneCoil> only) const
{
    // A box of 30 scans centred 100 back runs from 85 to 114 back. In a window of 500 scans, which
    // starts with the oldest, that part begins at 500 - 85 - 30 = 385. For one coil the centre is
    // half its own length, which puts the newest scan at 0.
    const int scans = limited(only ? only->slices : AxialMeasScans(), 1, window.length);
    const int centre = only ? only->slices / 2 : AxialMeasEndOffset();
    const int newest = limited(centre - scans / 2, 0, window.length - scans);
    const DataCursor& cursor = data.cursor();
    record.AxialLengthCm = data.InfoChan().axialDistanceCm(cursor.helicalEndOffset(newest + scans - 1, 0.5),
                                                           cursor.helicalEndOffset(newest, 0.5));
    if (!record.AxialLengthCm)
        record.AxialLengthScans = scans;

    const int gaps = window.width - 1;
    SearchArea area({window.part(window.length - newest - scans, scans), window.horz, window.vert});
    if (only) {
        area.firstCoil = area.lastCoil = limited(only->coil, 0, gaps);
    } else if (gaps > 0 && !isKell(*record.Chan)) {
        std::tie(area.firstCoil, area.lastCoil) = coilsInBox(window.width);
        // Widths count the gaps between coils, not the coils: 16 of 32 gaps are half the plot, or
        // 180 degrees where its width in cm is not known.
        const int spanned = area.lastCoil - area.firstCoil;
        if (const std::optional<float> widthCm = cursor.plotWidthCm(*record.Chan))
            record.TransLengthCm = static_cast<float>(spanned) * *widthCm / static_cast<float>(gaps);
        else
            record.TransLengthDeg = Base::roundTo(spanned * 360.0 / gaps);
    }
    record.TransStartCoil = area.firstCoil;
    record.TransStopCoil = area.lastCoil;
    return area;
}

std::pair<int, int> Measurer::coilsInBox(int width) const
{
    // A rotating scanner's rows are turned so that the box lies in their middle.
    const double centre = data.isRotating() ? 0.5 : TransMeasPctOffset();
    const double height = TransMeasPctHt();
    // With 33 coils, centre 0.5 and height 0.5, the box runs from coil 8 to coil 24. The height is
    // rounded by itself, so the box keeps its number of coils while it moves, until it meets the
    // last coil.
    const int first = limited(Base::roundTo((centre - height / 2) * (width - 1)), 0, width - 1);
    return {first, limited(first + Base::roundTo((width - 1) * height), first, width - 1)};
}

void Measurer::readSignal(Measurement& record, const SearchArea& area) const
{
    const AcquisitionContext context = data.context();
    const std::optional<SignalEnds> ends = findSignalEnds(area, context.measType);
    if (!ends) {
        // `MaxLoc` stays none, so the record does not count as measured and the next `measure`
        // searches again.
        record.VppVolts = 0;
        return;
    }
    record.MaxLoc = ends->peak;
    record.MinLoc = ends->base;

    const int chan = *record.Chan;
    const PlanePoint shown = ends->difference(area.window);
    // Outside the raw volts mode the amplitudes are in screen divisions, whatever the field is
    // called: a difference of 0.3 reads 3.
    PlanePoint volts{shown.h * DivisionsPerScreen, shown.v * DivisionsPerScreen};
    if (context.measMode == MeasurementMode::RawVolts)
        volts = {data.geometry().ConvertScaledHorzToVolts(chan, shown.h).value_or(0),
                 data.geometry().ConvertScaledVertToVolts(chan, shown.v).value_or(0)};

    float amplitude = std::hypot(volts.h, volts.v);
    float phase = phaseOf(shown);
    if (context.measType == MeasurementType::VertMax || context.measType == MeasurementType::VmxFromNull) {
        // The local amplitude and phase are replaced as well, because the depth below must be
        // looked up with the same pair that is recorded.
        record.VMaxVolts = amplitude = std::abs(volts.v);
        record.VMaxAngle = phase = phaseOf(volts);
    } else if (context.measType == MeasurementType::CursorInfo) {
        record.CursorVolts = {amplitude, volts.v, volts.h};
        record.CursorAngle = phase;
    } else {
        record.VppVolts = amplitude;
        record.VppAngle = phase;
    }
    if (const std::optional<double> depth = data.depthCurves().CalcDepth(chan, amplitude, phase))
        record.DepthMils = static_cast<float>(*depth);
}

bool Measurer::nearsRails(int chan, const SearchArea& area) const
{
    const auto furthest = [&](std::span<const float> values) {
        const auto [lowest, highest] = findExtremes(area, values);
        // The larger excursion to either side: values from -0.6 to 0.4 give 0.6. Where the
        // conversion to volts has no result, the comparison below is false.
        return std::max(values[highest], -values[lowest]);
    };
    return data.geometry().ConvertScaledVertToVolts(chan, furthest(area.window.vert)) >= RailVolts ||
           data.geometry().ConvertScaledHorzToVolts(chan, furthest(area.window.horz)) >= RailVolts;
}

void Measurer::followCursor(Measurement& record, int width) const
{
    const DataCursor& cursor = data.cursor();
    const int cursorScan = cursor.AxialCursorEndScanOffset();
    const double cursorPct = cursor.TransCursorPctOffset();
    const int boxScan = AxialMeasEndOffset();
    // Taken from the coils that were measured: 8 to 24 of 33 give 32 / 64 = 0.5. A single coil has
    // no position across, so it takes the cursor's and adds nothing to the distance.
    const double boxPct =
        width > 1 ? (*record.TransStartCoil + *record.TransStopCoil) / (2.0 * (width - 1)) : cursorPct;

    // Cleared first, since either the cm value or the other two are filled, and a kept record may
    // hold the other kind.
    record.CursorDistCm.reset();
    record.CursorDistScans.reset();
    record.CursorDistDeg.reset();
    if (const std::optional<float> axialCm = data.InfoChan().axialDistanceCm(
            cursor.helicalEndOffset(cursorScan, cursorPct), cursor.helicalEndOffset(boxScan, boxPct))) {
        // Without a known plot width only the distance along the scan counts.
        const double acrossCm = (cursorPct - boxPct) * cursor.plotWidthCm(*record.Chan).value_or(0);
        record.CursorDistCm = static_cast<float>(std::hypot(*axialCm, acrossCm));
    } else {
        record.CursorDistScans = std::abs(boxScan - cursorScan);
        record.CursorDistDeg = Base::roundTo(std::abs(cursorPct - boxPct) * 360);
    }

    record.CursorEncoderValue.reset();
    if (data.Technique().DepthEncoder() == DepthEncoderType::DruvaDepthEncoder) {
        // Scans count back from the newest, so the added term reaches further into the past. A
        // cross coil reads the encoder at its box, other channels at the cursor.
        const int scan = data.slew_cant_process() + (isKell(*record.Chan) ? boxScan : cursorScan);
        record.CursorEncoderValue = data.InfoChan().encoderCountValue(cursor.helicalEndOffset(scan, cursorPct));
    }
}

bool Measurer::isKell(int chan) const
{
    const ChanType type = data.ChanType(chan);
    return type == ChanType::KellAxial || type == ChanType::KellTrans || type == ChanType::KellMerge;
}

int Measurer::AxialMeasScans() const
{
    return std::min(data.AvailableScans(), std::max(1, axial_meas_scans));
}

int Measurer::limitedEndOffset(int end_scan_offset) const
{
    // Keeps the whole box on the data: with 100 scans and a box of 30, the centre can lie from 15
    // to 84 back.
    const int half = AxialMeasScans() / 2;
    return limited(end_scan_offset, half, data.AvailableScans() - 1 - half);
}

double Measurer::innerWidth() const
{
    return data.cursor().InnerPostTransArrayHideyPct() - data.cursor().InnerPreTransArrayHideyPct();
}

double Measurer::TransMeasPctOffset() const
{
    if (data.isRotating())
        return trans_meas_pct_offset;
    const double half = TransMeasPctHt() / 2;
    // Visible coils from 0.1 to 0.9 and a height of 0.5 leave the centre 0.35 to 0.65.
    return limited(trans_meas_pct_offset, data.cursor().InnerPreTransArrayHideyPct() + half,
                   data.cursor().InnerPostTransArrayHideyPct() - half);
}

double Measurer::TransMeasPctHt() const
{
    // The stored height is not touched, so the box regains it once more coils are visible.
    return std::min(trans_meas_pct_ht, innerWidth());
}

void Measurer::setAxialMeasScans(int scans)
{
    if (scans == axial_meas_scans)
        return;
    axial_meas_scans = limited(scans, 1, data.AvailableScans());
    clearMeasurement();
}

void Measurer::setAxialMeasEndOffset(int end_scan_offset)
{
    if (end_scan_offset == axial_meas_end_offset)
        return;
    axial_meas_end_offset = limitedEndOffset(end_scan_offset);
    clearMeasurement();
}

void Measurer::setTransMeasPctOffset(double fraction)
{
    if (fraction == trans_meas_pct_offset)
        return;
    const ECChannel::CoilRange visible = data.cursor().visibleCoils();
    // Round a hole, the box comes back in at the other side.
    const double wrapped = fraction > 1 ? fraction - 1 : fraction < 0 ? fraction + 1 : fraction;
    // Past the end, 1.1 becomes 0.1 and -0.2 becomes 0.8; this undoes one turn at most. An array
    // has ends, so there the box stops at the visible coils.
    trans_meas_pct_offset = data.isArray() ? limited(fraction, visible.pre, visible.post) : wrapped;
    clearMeasurement();
}

void Measurer::setTransMeasPctHt(double fraction)
{
    const double height = limited(fraction, NarrowestBox, innerWidth());
    if (std::exchange(trans_meas_pct_ht, height) != height)
        clearMeasurement();
}

bool Measurer::scaleMeasBoxAxial(double scale)
{
    const int before = AxialMeasScans();
    // A small box can swallow the scale: 3 scans times 1.1 round to 3 again, and the result is
    // false.
    setAxialMeasScans(Base::roundTo(before * scale));
    return AxialMeasScans() != before;
}

bool Measurer::scaleMeasBoxTrans(double scale)
{
    const double before = TransMeasPctHt();
    setTransMeasPctHt(before * scale);
    return TransMeasPctHt() != before;
}

void Measurer::reset()
{
    // Read back, 0 becomes half the box length, so the box ends at the newest scan. Its size is
    // kept.
    axial_meas_end_offset = 0;
    trans_meas_pct_offset = 0.5;
    clearMeasurement();
}
