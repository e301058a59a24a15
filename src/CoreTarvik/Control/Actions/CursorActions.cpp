/*
 * Translates key presses into moves of the data cursor, the window of data, the measurement box
 * and the coil mask, and offers some of the same changes to other callers. Each key is bound to a
 * handler and a direction of +1 or -1, and the display is refreshed after the handler. Steps along
 * the data come from axialStep() and steps across it from coilStep(), which account for plot
 * direction, array width and rotating scanners. The window has two forms: a live one kept in the
 * options, and a review one kept by the cursor in slices.
 */
#include "CoreTarvik/Control/Actions/CursorActions.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Model/OneOf.h"

namespace {

// The live window, in seconds or in centimetres.
constexpr float shortestWindow = 0.1f;
constexpr float longestSeconds = 10;
constexpr float longestCm = 100;

} // namespace

CursorActions::CursorActions(ECController& controller) : ControllerDuty(controller)
{
    const auto bind = [this](void (KeyActions::*action)(), void (CursorActions::*handler)(int), int direction) {
        on(action, [this, handler, direction] {
            (this->*handler)(direction);
            // Without this-> the name would mean the constructor's parameter, which the lambda
            // does not capture.
            this->controller.Refresh();
        });
    };
    bind(&AppState::adjustCursorRightAction, &CursorActions::moveCursorAlong, 1);
    bind(&AppState::adjustCursorLeftAction, &CursorActions::moveCursorAlong, -1);
    bind(&AppState::adjustCursorUpAction, &CursorActions::moveCursorAcross, 1);
    bind(&AppState::adjustCursorDownAction, &CursorActions::moveCursorAcross, -1);

    bind(&AppState::incLissPctAction, &CursorActions::stepDataWindow, 1);
    bind(&AppState::decLissPctAction, &CursorActions::stepDataWindow, -1);
    // The big variants run the same handler with the same direction, so a larger step can come
    // only from cursor_scroll_amt().
    bind(&AppState::incLissPctActionBig, &CursorActions::stepDataWindow, 1);
    bind(&AppState::decLissPctActionBig, &CursorActions::stepDataWindow, -1);

    bind(&AppState::moveMeasBoxRightAction, &CursorActions::moveBoxAlong, 1);
    bind(&AppState::moveMeasBoxLeftAction, &CursorActions::moveBoxAlong, -1);
    bind(&AppState::moveMeasBoxUpAction, &CursorActions::moveBoxAcross, 1);
    bind(&AppState::moveMeasBoxDownAction, &CursorActions::moveBoxAcross, -1);
    bind(&AppState::incMeasBoxWidthAction, &CursorActions::widenBox, 1);
    bind(&AppState::decMeasBoxWidthAction, &CursorActions::widenBox, -1);
    bind(&AppState::incMeasBoxHeightAction, &CursorActions::heightenBox, 1);
    bind(&AppState::decMeasBoxHeightAction, &CursorActions::heightenBox, -1);

    bind(&AppState::coilMaskUpAction, &CursorActions::moveUpperMask, 1);
    bind(&AppState::coilMaskDownAction, &CursorActions::moveUpperMask, -1);
    bind(&AppState::coilMaskRightAction, &CursorActions::moveLowerMask, 1);
    bind(&AppState::coilMaskLeftAction, &CursorActions::moveLowerMask, -1);
}

int CursorActions::axialStep(int right, bool byRevolutions) const
{
    const int amount = state.cursor_scroll_amt();
    // A scroll amount of 500 slices at 200 slices a revolution gives 2 revolutions, and 50 gives
    // 1, since a key press must move at least one. The inner max keeps a data width of 0 from
    // dividing by zero.
    const int step = byRevolutions ? std::max(1, amount / std::max(1, data.DataWidth(0))) : amount;
    // Offsets count back from the newest data, so which way is "right" depends on the side on
    // which the plot ends.
    return options.PlotLeftToRight() ? right * step : -right * step;
}

double CursorActions::coilStep() const
{
    // N coils span N - 1 gaps: 33 coils give steps of 1/32. A single coil, or none, gives 1
    // instead of a division by zero.
    return 1.0 / std::max(1, data.DataWidth(headChan()) - 1);
}

double CursorActions::transverseStep(int up) const
{
    return (options.plotCoilsReversed(data.Technique().Probe()) ? -up : up) * coilStep();
}

// The cursor

void CursorActions::moveCursorAlong(int right)
{
    DataCursor& cursor = data.cursor();
    // The 2D review of a rotating scanner counts its axial offset in revolutions, hence the step
    // by revolutions; the other displays count in slices.
    if (data.isRotating() && DisplayOptions::is2dReviewDisplay(state.reviewDisplayMode()))
        cursor.set2dCursor(cursor.AxialCursorEndScanOffset() + axialStep(right, true), cursor.TransCursorPctOffset());
    else
        cursor.SetAxialCursorEndOffset(cursor.GetAxialCursorEndOffset() + axialStep(right, false));
}

void CursorActions::moveCursorAcross(int up)
{
    using enum ReviewDisplayMode;
    const ReviewDisplayMode mode = state.reviewDisplayMode();
    // Sweep displays have no direction across the coils to point in, so up and down move along the
    // data. Other displays that are not 2D change the length of the window instead.
    if (isOneOf(mode, SWEEP, SWEEP_NO_WATERFALL, SWEEP_NO_LISS_NO_WATERFALL))
        return moveCursorAlong(up);
    if (!DisplayOptions::is2dReviewDisplay(mode))
        return stepDataWindow(up);

    DataCursor& cursor = data.cursor();
    cursor.setTransCursorPctOffset(cursor.TransCursorPctOffset() + transverseStep(up));
    // The position across is read back, not computed again, so whatever the setter made of it goes
    // into the 2D cursor too.
    if (data.isRotating())
        cursor.set2dCursor(cursor.AxialCursorEndScanOffset(), cursor.TransCursorPctOffset());
}

// The window of data on show

void CursorActions::stepDataWindow(int direction)
{
    growDataWindow(static_cast<float>(direction * state.cursor_scroll_amt()));
}

void CursorActions::growDataWindow(float step)
{
    const auto longestTrail =
        static_cast<float>(std::min(ECController::MAX_LISS_ERASE_SECONDS, technique.BufferSeconds()));
    // The same number means seconds or centimetres during acquisition and slices in review, as the
    // two windows are kept in different units.
    if (state.IsAcquiring())
        changeLiveWindow([step](float window) { return window + step; }, longestTrail);
    else
        setReviewWindow(data.cursor().LissSlices() + step);
}

bool CursorActions::scaleDataWindow(float ratio)
{
    if (!state.IsAcquiring())
        return setReviewWindow(data.cursor().LissSlices() * static_cast<double>(ratio));
    // With a continuous trace the live window is left alone and the caller is told that nothing
    // changed.
    return !controller.IsContinuousLiss() &&
           changeLiveWindow([ratio](float window) { return window * ratio; }, longestSeconds);
}

bool CursorActions::changeLiveWindow(const std::function<float(float)>& change, float longestTrail)
{
    const auto apply = [&](float window, void (DisplayOptions::*set)(float), float longest) {
        // The result tells whether the window really moved after clamping. With a limit of 10,
        // scaling 9.5 by 1.2 gives 11.4, is held at 10 and counts as a change; scaling 10 again
        // does not. The tolerance absorbs float rounding.
        const float wanted = std::clamp(change(window), shortestWindow, longest);
        std::invoke(set, options, wanted);
        controller.RequestOptionsSave();
        return std::abs(wanted - window) > 0.001f;
    };
    // The order decides the unit: an array sampled by encoder is measured in centimetres even
    // where it maps a surface, and only after that do the two windows in seconds come into
    // question.
    if (technique.Probe() == ProbeType::SurfaceArray && technique.EncoderSampling())
        return apply(options.AcqCscanCm(), &DisplayOptions::setAcqCscanCm, longestCm);
    if (state.mapsSurface())
        return apply(options.AcqCscanSec(), &DisplayOptions::setAcqCscanSec, longestSeconds);
    return apply(options.AcqLissPersistSec(), &DisplayOptions::setAcqLissPersistSec, longestTrail);
}

bool CursorActions::setReviewWindow(double slices)
{
    DataCursor& cursor = data.cursor();
    const int shown = cursor.LissSlices();
    // Judged by what the cursor reports afterwards, not by the request: rounding can swallow a
    // small change, as 100.4 slices become 100, and then no setup change is announced.
    cursor.setReviewLissBufferSlices(Base::roundTo(slices));
    if (cursor.LissSlices() == shown)
        return false;
    setupChanged();
    return true;
}

// The measurement box

void CursorActions::moveBoxAlong(int right)
{
    data.measurer().setAxialMeasEndOffset(data.measurer().AxialMeasEndOffset() + axialStep(right, data.isRotating()));
}

void CursorActions::moveBoxAcross(int up)
{
    // One coil leaves no width to move across, so the vertical keys work along the data.
    // heightenBox() falls back to the width in the same way.
    if (data.DataWidth(headChan()) <= 1)
        return moveBoxAlong(up);
    data.measurer().setTransMeasPctOffset(data.measurer().TransMeasPctOffset() + transverseStep(up));
}

void CursorActions::widenBox(int direction)
{
    data.measurer().setAxialMeasScans(data.measurer().AxialMeasScans() + direction * state.other_scroll_amt());
}

void CursorActions::heightenBox(int direction)
{
    if (data.DataWidth(headChan()) <= 1)
        return widenBox(direction);
    data.measurer().setTransMeasPctHt(data.measurer().TransMeasPctHt() + direction * coilStep());
}

bool CursorActions::scaleMeasurementBox(float ratio)
{
    controller.Refresh();
    return data.measurer().scaleMeasBoxAxial(ratio);
}

// The coil mask. With the coils reversed, the last one is at the bottom.

void CursorActions::moveUpperMask(int up)
{
    // With the coils reversed the upper edge is the start of the mask, and moving it up means a
    // smaller fraction. Otherwise it is the end, and up means a larger one. moveLowerMask()
    // mirrors this.
    if (options.PlotCoilsReversed())
        setMaskStart(data.cursor().PreTransArrayHideyPct() - up * coilStep());
    else
        setMaskEnd(data.cursor().PostTransArrayHideyPct() + up * coilStep());
}

void CursorActions::moveLowerMask(int up)
{
    if (options.PlotCoilsReversed())
        setMaskEnd(data.cursor().PostTransArrayHideyPct() - up * coilStep());
    else
        setMaskStart(data.cursor().PreTransArrayHideyPct() + up * coilStep());
}

void CursorActions::setMaskStart(double fraction)
{
    data.cursor().setPreTransArrayHideyPct(fraction);
    setupChanged();
}

void CursorActions::setMaskEnd(double fraction)
{
    data.cursor().setPostTransArrayHideyPct(fraction);
    setupChanged();
}
