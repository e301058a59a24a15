/*
 * Paints a channel's coils as a colour map and works out the marks that lie over it. compose picks
 * the window, aligns a scanner's turns, has drawMap fill the picture on several workers, and then
 * places the cursor and the measurement. These steps share the windows, and the measurement uses
 * the same shifted scans as the picture, so its marks fall on the rows drawn. ScanAxes settles
 * which way the scans run, which lets the same loops serve both directions.
 */
#include "Tarvik/Displays/Maps/Waterfall.h"

#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Model/OneOf.h"
#include "Tarvik/Displays/Readouts/MeasTexts.h"
#include "Tarvik/Displays/Render/MapLines.h"

namespace {

constexpr Pixel noData = 0xFF000000, noDataOnGray = 0xFFE10000;

/// Spreads the coils of a line over its pixels.
void fillLine(Pixel* pixel, std::ptrdiff_t step, int pixels, std::span<const float> values, const ColorScale& colors)
{
    // Needs at least two values, which compose ensures before it draws.
    const int lastCoil = static_cast<int>(values.size()) - 1;
    const float coilsPerPixel = static_cast<float>(lastCoil) / static_cast<float>(std::max(1, pixels - 1));
    for (int index = 0; index < pixels; ++index) {
        const float position = static_cast<float>(index) * coilsPerPixel;
        // The limit keeps coil + 1 inside the line. With 5 coils on 9 pixels, pixel 3 lies at 1.5,
        // halfway between coils 1 and 2, and pixel 8 lies at 4, which is read as coil 3 plus a
        // full step to coil 4.
        const int coil = std::min(static_cast<int>(position), lastCoil - 1);
        pixel[index * step] =
            colors(values[coil] + (values[coil + 1] - values[coil]) * (position - static_cast<float>(coil)));
    }
}

} // namespace

ScanAxes Waterfall::axes() const
{
    // A sliver lies the way that its main waterfall does.
    const QWidget& frame = DisplayModes::DetermineAppMode(technique) == AppMode::BUTT_ARRAY
                               ? *parentWidget()
                               : static_cast<const QWidget&>(*this);
    return {size(), frame.height() < frame.width(), options.PlotLeftToRight(),
            options.plotCoilsReversed(technique.Probe())};
}

void Waterfall::compose()
{
    const RingView<float> buffer = data.prepared2d(Channel()).Vert();
    windows = ScanWindows::ofMap(controller, buffer.length);
    picture.resize(size());
    // Replacing the whole struct also clears the cursor, box and peaks of the last picture, which
    // the steps below set again only where they apply.
    overlays = {.masks = buffer.width >= 3 && !data.isRotating(), .status = statusText()};
    // Two scans, two coils and two pixels each way are the least that the divisions and the
    // interpolation below can work with.
    if (windows.shown.length < 2 || buffer.width < 2 || std::min(width(), height()) < 2)
        return picture.fill(colors().BackgroundColor.argb());

    // A scanner's rows are centred on the cursor, but beside a sweep they start at the trigger as the sweep does.
    RingView<float> scans{windows.shown.within(buffer), buffer.values, buffer.changes};
    const int turn = scans.start_loc % scans.width;
    // The shorter way to the start of a turn, as a signed number of slices. With 64 to a turn and
    // a start at 680, turn is 40 and the offset -24; beside a sweep the start moves to 704, which
    // is 11 whole turns, and otherwise the clock shifts by -24 / 64 = -0.375.
    const int spinny_offset = turn > scans.width / 2 ? turn - scans.width : turn;
    const bool besideSweep = state.isSweepDisplay();
    if (besideSweep)
        scans.start_loc = scans.wrapped(scans.start_loc - spinny_offset);
    if (data.isRotating())
        overlays.clockShift = besideSweep ? 0 : double(spinny_offset) / scans.width;
    drawMap(scans);

    const bool followsRevolutions = state.IsAcquiring() && data.isRotating() &&
                                    isOneOf(state.acquireDisplayMode(), AcqDisplayMode::HORZ_WATERFALL_LISS,
                                            AcqDisplayMode::DUAL_VERT_WATERFALL_DUAL_LISS);
    if (!besideSweep && !followsRevolutions && !state.PerformingMeasurements())
        overlays.lissBox = axes().pixels({windows.lissStart(), 0}, {windows.lissStart() + windows.lissExtent(), 1});
    // Live pictures get no cursor of their own.
    if (!state.IsAcquiring())
        placeCursor();
    if (state.PerformingMeasurements() && IsPrimaryWaterfall)
        placeMeasurement(scans);
}

void Waterfall::drawMap(const RingView<float>& scans)
{
    const ScanAxes layout = axes();
    const MapLines lines(scans, layout.alongPixels(), &blocks);
    const ColorScale& scale = colorScale();
    const Pixel missing = isGrayScale() ? noDataOnGray : noData;
    const RingView<std::uint8_t> tooFasts = data.isRotating() ? RingView<std::uint8_t>{} : data.encoder().tooFasts();
    // Sized before the workers start. Each share then reads into its own buffer and writes its own
    // lines, so they need no lock.
    for (std::vector<float>& values : lineValues)
        values.resize(scans.width);

    Base::parallelFor(Base::WorkerPool::workers, [&](int share) {
        const Base::Section own = Base::nthThreadSplit(layout.alongPixels(), share);
        for (int line = own.begin; line < own.end; ++line) {
            // Within a line, the next pixel is `step` further on, whether the line runs across the
            // picture or down it.
            const auto [first, step] = layout.line(line);
            Pixel* const pixel = picture.row(0) + first;
            if (isTooFast(scans, tooFasts, lines.scansOf(line))) {
                for (int index = 0; index < layout.acrossPixels(); ++index)
                    pixel[index * step] = missing;
                continue;
            }
            lines.read(line, lineValues[share]);
            fillLine(pixel, step, layout.acrossPixels(), lineValues[share], scale);
        }
    });
}

bool Waterfall::isTooFast(const RingView<float>& scans, const RingView<std::uint8_t>& tooFasts,
                          Base::Section line) const
{
    // drawMap passes an empty ring for rotating probes, so their lines are never marked.
    if (!tooFasts)
        return false;
    const int capacity = static_cast<int>(tooFasts.values.size());
    // The flags have one entry per scan, the map one per coil, so the index is divided by the
    // width: with 32 coils, index 6400 is slot 200. The flag's ring has its own capacity, at which
    // the slot wraps.
    for (int scan = line.begin, slot = scans.index(scan) / scans.width % capacity; scan < line.end; ++scan) {
        // The flag alone isn't enough; the encoder must confirm the slot as well. One such scan
        // blanks the whole line, even if the others are good.
        if (tooFasts.values[slot] != 0 && data.encoder().IsUndersampling(slot))
            return true;
        slot = slot + 1 < capacity ? slot + 1 : 0;
    }
    return false;
}

void Waterfall::placeCursor()
{
    const bool measuring = state.PerformingMeasurements();
    // A scanner's rows are centred on the cursor, so it stands in the middle. Measuring uses the
    // cursor's own offset instead.
    const double across = data.isRotating() && !measuring ? 0.5 : data.cursor().TransCursorPctOffset();
    overlays.cursor = {windows.shown.fractionOf(windows.cursor), across};
    overlays.crossLine = !IsSliver && !state.isSweepDisplay();
    overlays.dots = measuring && overlays.crossLine;
}

void Waterfall::placeMeasurement(const RingLayout& scans)
{
    Measurer& measurer = data.measurer();
    const Measurement* const measured = measurer.measurement(Channel());
    if (!measured || data.AvailableScans() < 1)
        return;
    const double lastCoil = scans.width - 1;
    // The coil limits belong to the main map, so a sliver has its box over the full width.
    const double first = IsSliver ? 0 : measured->TransStartCoil.value_or(0) / lastCoil;
    const double last = IsSliver ? 1 : measured->TransStopCoil.value_or(scans.width - 1) / lastCoil;
    // The box reaches half a measurement to either side of its centre: 21 scans at offset 100 run
    // from 90 to 110.
    const double half = (measurer.AxialMeasScans() - 1) / 2.0;
    const ScanWindow& shown = windows.shown;
    measbox.place(axes().area({shown.fractionOf(measurer.AxialMeasEndOffset() - half), first},
                              {shown.fractionOf(measurer.AxialMeasEndOffset() + half), last}));

    const auto positionOf = [&](int entry) {
        const int place = scans.wrapped(entry - scans.start_loc);
        // Whole scans come first by integer division. With 32 coils, 51 scans and a place of 331,
        // it is scan 10, coil 11: 1 - 10 / 50 = 0.8 along and 11 / 31 across.
        return ScanAxes::Position{1 - place / scans.width / (scans.length - 1.0), place % scans.width / lastCoil};
    };
    const bool twoEnds = measured->MaxLoc && measured->MinLoc && !IsSliver;
    // Without both ends, or in a sliver, the peak is the centre of the box, so the box must be
    // placed before this.
    overlays.measuredPeak = twoEnds ? positionOf(*measured->MaxLoc) : axes().position(measbox.Area().center());
    if (twoEnds)
        overlays.measuredBase = positionOf(*measured->MinLoc);
}

QString Waterfall::statusText() const
{
    if (IsSliver)
        return {};
    // In review the name is left out, except on a second waterfall while measuring; a merge
    // display shows the type of channel instead.
    if (!state.IsAcquiring() && !(state.PerformingMeasurements() && !IsPrimaryWaterfall))
        return inMergeDisplay() ? data.texts().TypeString(Channel()) : QString();

    const QString name = longChanDescription(data, Channel());
    const bool hasDepth =
        state.IsAcquiring() && data.isRotating() && technique.DepthEncoder() != DepthEncoderType::None;
    // The depth is added for a live rotating probe with a depth encoder, and just when the encoder
    // has a count at the cursor.
    const std::optional<int> count = hasDepth ? cursorEncoderCount(data) : std::nullopt;
    return count ? name + " (" +
                       axialDistanceText(data.InfoChan().axialDistanceCm(static_cast<float>(*count)), options) + ")"
                 : name;
}
