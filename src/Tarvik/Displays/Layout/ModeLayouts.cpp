/*
 * Chooses the grid and the places of the views from the application's state. layoutFor first parts
 * live work from review; in review an open setter comes before a running measurement, and that
 * before the plain mode. The mode tables rest on a few helpers for common shapes, which name just
 * the sizes that differ from the base grid. Rows 6 and 7 have no height in that grid, so they take
 * no room until a band or a second waterfall uses them.
 */
#include "Tarvik/Displays/Layout/ModeLayouts.h"

#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Model/DisplayOptions.h"
#include "CoreTarvik/Model/OneOf.h"
#include "CoreTarvik/State/AppState.h"

// A place reads: view, row, column, rows spanned, columns spanned.

namespace {

using enum View;

constexpr DisplayLayout::Size row(int index, GridLength height)
{
    return {true, index, height};
}

constexpr DisplayLayout::Size column(int index, GridLength width)
{
    return {false, index, width};
}

DisplayLayout stacked(View upper, View lower, GridLength lowerHeight, GridLength firstRow = star(1))
{
    // The upper view also covers row 3, which keeps its base share of 1. With star(1.5) for the
    // lower view and star(2) for the first row, the shares are 3 to 1.5, so the upper view is
    // about twice as high.
    return {{row(1, firstRow), row(5, lowerHeight)}, {{upper, 1, 0, 3, 5}, {lower, 5, 0, 1, 5}}};
}

DisplayLayout alone(View view)
{
    return {{}, {{view, 1, 0, 5, 5}}};
}

/// Two tall views, and two above each other on their right.
DisplayLayout twoAndTwo(std::array<View, 4> views, GridLength tallWidth)
{
    // Row 1 has 2 shares and rows 3 and 5 have 1 each, so the two views on the right are about
    // equally high. With star(1) as tallWidth, a tall view gets about a quarter of the width,
    // since column 4 keeps its 2 shares.
    return {{column(0, tallWidth), column(2, tallWidth)},
            {{views[0], 1, 0, 5, 1}, {views[1], 1, 2, 5, 1}, {views[2], 1, 4, 1, 1}, {views[3], 3, 4, 3, 1}}};
}

DisplayLayout planeAndSweep(View side, double sideWidth, double sweepHeight)
{
    return {{column(0, px(sideWidth)), row(1, star(1)), row(5, px(sweepHeight))},
            {{side, 1, 0, 5, 1}, {Liss1, 1, 2, 3, 3}, {Strip1, 5, 2, 1, 3}}};
}

DisplayLayout threePlanes(bool withCscan, double stripHeight)
{
    // Column 0 has 3 shares and columns 2, 3 and 4 have 1 each, which puts the split near the
    // middle. Column 3 is no line here: Liss3 runs across it, so it can take a share.
    DisplayLayout layout{
        {row(3, star(2)), row(5, px(stripHeight)), column(0, star(3)), column(3, star(1)), column(4, star(1))},
        {{Liss1, 1, 0, 1, 5}, {Liss2, 3, 0, 1, 1}, {Liss3, 3, 2, 1, 3}, {Strip1, 5, 0, 1, 5}}};
    if (withCscan) {
        layout.add({Cscan1, 1, 0, 1, 1});
        // Liss1 has a place over the full width already; adding it again moves it to the right
        // half and leaves the left one to Cscan1.
        layout.add({Liss1, 1, 2, 1, 3});
    }
    return layout;
}

/// Two views side by side, over one of the full width.
DisplayLayout pairOver(View left, View right, View lower, GridLength lowerHeight, GridLength firstColumn = star(2),
                       GridLength firstRow = star(1))
{
    // The left view gets firstColumn and the 1 share of column 2, the right one the 2 shares of
    // column 4. star(2) thus divides the width 3 to 2, and star(1) halves it.
    return {{row(1, firstRow), row(5, lowerHeight), column(0, firstColumn)},
            {{left, 1, 0, 3, 3}, {right, 1, 4, 3, 1}, {lower, 5, 0, 1, 5}}};
}

DisplayLayout besideSetter(View view, GridLength firstColumn)
{
    return {{column(0, firstColumn)}, {{Setter, 1, 0, 5, 3}, {view, 1, 4, 5, 1}}};
}

DisplayLayout barCharts()
{
    return {{}, {{BarChart1, 1, 0, 1, 5}, {BarChart2, 3, 0, 3, 5}}};
}

DisplayLayout barChartsAndPlane()
{
    return {{column(0, star(2))}, {{Liss1, 1, 0, 5, 3}, {BarChart1, 1, 4, 1, 1}, {BarChart2, 3, 4, 3, 1}}};
}

DisplayLayout barChartsPlaneAndStrip()
{
    return {{row(1, star(1)), row(5, px(80)), column(0, star(2))},
            {{Liss1, 1, 0, 3, 3}, {BarChart1, 1, 4, 1, 1}, {BarChart2, 3, 4, 1, 1}, {Strip1, 5, 0, 1, 5}}};
}

DisplayLayout mapsAndBarChart()
{
    return pairOver(Cscan1, BarChart2, Waterfall1, star(2), star(1.5), star(2));
}

DisplayLayout sweptFrequency()
{
    // Curve begins in row 0, so it covers the header's height too, and ends in row 3 above the
    // strip.
    return {{row(5, px(80))}, {{Curve, 0, 0, 4, 5}, {Strip1, 5, 0, 1, 5}}};
}

DisplayLayout acquisitionLayout(AcqDisplayMode mode)
{
    using enum AcqDisplayMode;
    // A value without a case reaches the empty layout at the end, which has no place for any view.
    switch (mode) {
    case HORZ_WATERFALL_CSCAN: return stacked(Cscan1, Waterfall1, px(200));
    case HORZ_WATERFALL_LISS: return stacked(Liss1, Waterfall1, px(200));
    case SWEEP: return planeAndSweep(Waterfall1, 101, 200);
    case SWEEP_NO_WATERFALL: return stacked(Liss1, Strip1, px(200));
    case LISS_STRIP: return stacked(Liss1, Strip1, px(98));
    case LISS_ONLY:
    case SWEEP_LISS_ONLY: return alone(Liss1);
    case BUTT_LISS_STRIP:
    case DUAL_LISS_DUAL_STRIP_SAME_FREQ:
    case DUAL_LISS_DUAL_STRIP_DIFF_FREQ: return twoAndTwo({Strip1, Strip2, Liss1, Liss2}, px(94.5));
    case DUAL_HORZ_WATERFALL_CSCAN:
        return {{row(1, star(3))}, {{Cscan1, 1, 0, 1, 5}, {Waterfall1, 3, 0, 1, 5}, {Waterfall2, 5, 0, 1, 5}}};
    case ARRAY_MERGE_DISPLAY: return {{}, {{Waterfall1, 1, 0, 5, 3}, {Cscan1, 1, 4, 1, 1}, {Cscan2, 3, 4, 3, 1}}};
    case DUAL_VERT_WATERFALL_DUAL_CSCAN_SAME_FREQ:
    case DUAL_VERT_WATERFALL_DUAL_CSCAN_DIFF_FREQ: return twoAndTwo({Waterfall1, Waterfall2, Cscan1, Cscan2}, star(1));
    case DUAL_VERT_WATERFALL_DUAL_LISS: return twoAndTwo({Waterfall1, Waterfall2, Liss1, Liss2}, px(94.5));
    case VERT_WATERFALL: return alone(Waterfall1);
    case DUAL_WATERFALL_SAME_FREQ:
    case DUAL_WATERFALL_DIFF_FREQ: return {{}, {{Waterfall1, 1, 0, 5, 3}, {Waterfall2, 1, 4, 5, 1}}};
    case BARCHART: return barCharts();
    case BARCHART_LISS_STRIP: return barChartsPlaneAndStrip();
    case BARCHART_LISS: return barChartsAndPlane();
    case HORZ_WATERFALL_CSCAN_BARCHART: return mapsAndBarChart();
    case SWEEP_STRIP_ONLY: return alone(Strip1);
    case SWEPT_FREQ: return sweptFrequency();
    case HORZ_STRIP_CSCAN_THREE_LISS: return threePlanes(true, 100);
    case HORZ_STRIP_THREE_LISS: return threePlanes(false, 100);
    }
    return {};
}

DisplayLayout liveSetterLayout(const AppState& state)
{
    const ECData& data = state.Data();
    const bool hasMaps = data.isArray() || data.isRotating();
    // An array gets Cscan1 in any case. A rotating probe can have both a map and a plane, so it
    // keeps Liss1 if its live mode shows one. A probe that is neither gets Strip1 and Liss1.
    const bool mapsOnly = data.isArray() || (hasMaps && !state.Options().acquireDispModeHasLiss(state.Technique()));
    return {
        {column(0, px(150)), row(1, star(1)), row(5, px(380))},
        {{hasMaps ? Waterfall1 : Strip1, 1, 0, 5, 1}, {mapsOnly ? Cscan1 : Liss1, 1, 2, 3, 3}, {Setter, 5, 2, 1, 3}}};
}

DisplayLayout reviewLayout(ReviewDisplayMode mode)
{
    using enum ReviewDisplayMode;
    switch (mode) {
    case LISS_STRIP: return stacked(Liss1, Strip1, px(80));
    case BUTT_LISS_STRIP:
        // The same length for row 1 and column 0 makes Liss1 square, give or take a pixel of
        // rounding. Rows 3 and 5 share the remaining height equally.
        return {{row(1, px(239.5)), column(0, px(239.5))},
                {{Liss1, 1, 0, 1, 1}, {Liss2, 1, 2, 1, 3}, {Strip1, 3, 0, 1, 5}, {Strip2, 5, 0, 1, 5}}};
    case SWEEP: return planeAndSweep(Waterfall1, 142, 150);
    case SWEEP_NO_WATERFALL: return planeAndSweep(Strip2, 142, 150);
    case SWEEP_NO_LISS_NO_WATERFALL: return stacked(Strip1, Strip2, px(150));
    case LISS_ONLY: return alone(Liss1);
    case HORZ_WATERFALL_CSCAN: return stacked(Cscan1, Waterfall1, star(1.5), star(2));
    case ARRAY_MERGE_DISPLAY: return pairOver(Cscan1, Cscan2, Waterfall1, px(240), star(1));
    case HORZ_WATERFALL_CSCAN_LISS:
        return {{row(5, px(238)), column(0, px(230))},
                {{Cscan1, 1, 0, 3, 1}, {Liss1, 1, 2, 3, 3}, {Waterfall1, 5, 0, 1, 5}}};
    case HORZ_WATERFALL_CSCAN_BARCHART: return mapsAndBarChart();
    case BARCHART: return barCharts();
    case BARCHART_LISS_STRIP: return barChartsPlaneAndStrip();
    case BARCHART_LISS: return barChartsAndPlane();
    case HORZ_WATERFALL_LISS: return stacked(Liss1, Waterfall1, star(1.5), star(2));
    case SWEPT_FREQ: return sweptFrequency();
    // Rows 3 to 5 stay free for ProbeInfo, which layoutFor adds while that panel is active.
    case WATERFALL_PROBEINFO: return {{row(1, star(1.2))}, {{Waterfall1, 1, 0, 1, 5}}};
    case CURVE_ONLY: return alone(Curve);
    case CURVE_LISS_STRIP: return pairOver(Curve, Liss1, Strip1, px(80));
    case HORZ_WATERFALL_CURVE_LISS: return pairOver(Curve, Liss1, Waterfall1, px(120));
    case HORZ_STRIP_CSCAN_THREE_LISS: return threePlanes(true, 60);
    case HORZ_STRIP_THREE_LISS: return threePlanes(false, 60);
    case DUAL_LISS_DUAL_STRIP: return twoAndTwo({Strip1, Strip2, Liss1, Liss2}, px(100));
    }
    return {};
}

DisplayLayout reviewSetterLayout(ReviewDisplayMode mode)
{
    using enum ReviewDisplayMode;
    switch (mode) {
    case BUTT_LISS_STRIP:
        // Row 4, usually a line, holds Strip1 here, so both strips fit below a setter that covers
        // rows 1 to 3.
        return {{column(0, star(2)), row(1, star(1)), row(4, px(60)), row(5, px(60))},
                {{Setter, 1, 0, 3, 3},
                 {Liss1, 1, 4, 1, 1},
                 {Liss2, 3, 4, 1, 1},
                 {Strip1, 4, 0, 1, 5},
                 {Strip2, 5, 0, 1, 5}}};
    case SWEEP_NO_LISS_NO_WATERFALL: return pairOver(Setter, Strip1, Strip2, px(80));
    case LISS_ONLY: return besideSetter(Liss1, star(2));
    case HORZ_WATERFALL_CSCAN:
    case ARRAY_MERGE_DISPLAY:
    case HORZ_WATERFALL_CSCAN_LISS:
    case HORZ_WATERFALL_CSCAN_BARCHART: return pairOver(Setter, Cscan1, Waterfall1, star(1), star(2), star(2));
    case HORZ_WATERFALL_LISS: return pairOver(Setter, Liss1, Waterfall1, star(1), star(2), star(2));
    case BARCHART: return besideSetter(BarChart1, star(1));
    case BARCHART_LISS: return besideSetter(Liss1, star(1));
    case BARCHART_LISS_STRIP:
    case CURVE_LISS_STRIP: return pairOver(Setter, Liss1, Strip1, px(80), star(1));
    case HORZ_WATERFALL_CURVE_LISS: return pairOver(Setter, Liss1, Waterfall1, px(120), star(1));
    case SWEPT_FREQ:
    // Six rows from row 0 on: the setter takes the whole area, header included, and no live view
    // is shown.
    case WATERFALL_PROBEINFO: return {{}, {{Setter, 0, 0, 6, 5}}};
    case CURVE_ONLY: return besideSetter(Curve, star(2));
    // Modes such as SWEEP and LISS_STRIP end here. The three modes that singleChannelForm replaces
    // don't arrive, because layoutFor converts the mode first.
    default: return pairOver(Setter, Liss1, Strip1, px(80));
    }
}

/// Measuring and setters leave no room for several channels.
ReviewDisplayMode singleChannelForm(ReviewDisplayMode mode)
{
    using enum ReviewDisplayMode;
    if (mode == HORZ_STRIP_CSCAN_THREE_LISS)
        return HORZ_WATERFALL_CSCAN_LISS;
    return isOneOf(mode, HORZ_STRIP_THREE_LISS, DUAL_LISS_DUAL_STRIP) ? LISS_STRIP : mode;
}

DisplayLayout measuringLayout(const AppState& state, ReviewDisplayMode mode)
{
    constexpr double detailsHeight = 32, rulerHeight = 22;
    const ECData& data = state.Data();
    DisplayLayout layout = reviewLayout(mode);
    if (!(data.isArray() || data.isRotating()) || mode == ReviewDisplayMode::BUTT_LISS_STRIP)
        return layout;

    const bool ruled =
        state.Technique().DepthEncoder() != DepthEncoderType::None || state.Technique().EncoderSampling();
    // Where the bands land depends on the mode. Views that end in row 3 make room, and the bands
    // take rows 3 and 4. In barCharts, BarChart2 covers rows 3 to 5 and blocks both, so they go to
    // rows 6 and 7 below it.
    layout.insertBand(MeasurementDetails, 3, px(detailsHeight));
    if (ruled)
        layout.insertBand(Ruler, 4, px(rulerHeight));
    if (mode != ReviewDisplayMode::HORZ_WATERFALL_CSCAN_LISS)
        return layout;

    // 194 + 22 = 216: the ruler's height comes off the waterfall, so the views above keep theirs,
    // apart from the one-pixel line that row 4 is without a ruler.
    const double mapsHeight = ruled ? 194 : 216;
    if (data.NumChans() > 1 && data.isRotating() && !data.IsMergeChan(state.HeadChan())) {
        // Two waterfalls with a line between them get 194 / 2 + 4 = 101 pixels each with a ruler
        // and 112 without. Row 7 is free for the second one, because in this mode the bands stay
        // in rows 3 and 4.
        const GridLength each = px(mapsHeight / 2 + 4);
        for (const DisplayLayout::Size& size : {column(0, px(250)), row(5, each), row(6, px(1)), row(7, each)})
            layout.resize(size);
        layout.add({Waterfall2, 7, 0, 1, 5});
    } else {
        layout.resize(column(0, px(240)));
        layout.resize(row(5, px(mapsHeight)));
    }
    return layout;
}

} // namespace

DisplayLayout layoutFor(const AppState& state, bool withSetter)
{
    // While acquiring, an open setter comes first, then encoder calibration, which shows the bar
    // charts whatever the mode is. Measuring and the ProbeInfo panel have no effect on this
    // branch.
    if (state.IsAcquiring()) {
        if (withSetter)
            return liveSetterLayout(state);
        return state.CalibratingEncoder() ? barCharts() : acquisitionLayout(state.acquireDisplayMode());
    }
    const ReviewDisplayMode mode = state.reviewDisplayMode();
    DisplayLayout layout = withSetter                       ? reviewSetterLayout(singleChannelForm(mode))
                           : state.PerformingMeasurements() ? measuringLayout(state, singleChannelForm(mode))
                                                            : reviewLayout(mode);
    if (state.ActivePanel() == PanelFunction::ProbeInfo)
        layout.add({View::ProbeInfo, 3, 0, 3, 5});
    return layout;
}
