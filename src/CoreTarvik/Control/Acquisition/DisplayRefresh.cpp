#include "CoreTarvik/Control/Acquisition/DisplayRefresh.h"

#include "CoreTarvik/Control/ECController.h"

DisplayRefresh::DisplayRefresh(ECController& controller) : ControllerDuty(controller)
{
    on(&AppState::displayNullAction, [this] { need_balance = true; });
}

void DisplayRefresh::request(bool fromScratch)
{
    need_refresh = true;
    need_redraw |= fromScratch;
}

void DisplayRefresh::dropAdjustments()
{
    need_balance = false;
    need_center.reset();
}

void DisplayRefresh::serveWithData(int slices)
{
    // An accumulating plane holds drawings of the old settings, so any request wipes it.
    const bool fromScratch = need_refresh && (std::exchange(need_redraw, false) || controller.IsContinuousLiss());
    if (fromScratch)
        data.LastDataClear = unit.clock().now();
    need_refresh = true;
    refreshDisplays(fromScratch ? -slices : slices);
}

void DisplayRefresh::refreshDisplays(int slices, const std::function<void()>& beforeDrawing)
{
    // The nulls are stored with the set-up, and on a stand-in's slices the instrument's signal would come back off
    // centre. That holds too for one asked for before the stand-in took over.
    const bool adjusting = need_balance || need_center;
    if (adjusting && state.refusedOnStandIn(AppState::StandInUse::Null)) {
        dropAdjustments();
    } else if (adjusting) {
        if (need_balance)
            data.balanceData();
        if (need_center)
            data.geometry().centerData(need_center->chan, state.isSweepDisplay(), need_center->coil);
        if (controller.IsContinuousLiss())
            slices = -std::abs(slices);
        controller.RequestSetupSave();
        dropAdjustments();
    } else if (!need_refresh) {
        return;
    }

    need_refresh = false;
    if (beforeDrawing)
        beforeDrawing();
    if (need_colormap_init && controller.isHeard(&ECController::mainPageSetCscanColors)) {
        emit controller.mainPageSetCscanColors();
        need_colormap_init = false;
    }
    emit controller.mainPageRedraw(slices);
}
