#pragma once

#include <QObject>

/// What a key can ask of the rest of the instrument. The key table binds keys to these signals of `AppState`, and each
/// is emitted when its key is pressed or repeats.
class KeyActions : public QObject {
    Q_OBJECT

signals:
    // For the controller: acquisition, channels and display modes.
    void holdAction();
    void displayNullAction();
    void instrumentNullAction();
    void balanceHeadChanAction();
    void clearAction();
    void incChannelAction();
    void decChannelAction();
    void incDisplayModeAction();
    void decDisplayModeAction();

    // Rotation and scale.
    void autoRotateLiftoffAction();
    void incRotationSmallAction();
    void decRotationSmallAction();
    void incRotationLargeAction();
    void decRotationLargeAction();
    void autoScaleDefectAction();
    void incScaleYAction();
    void decScaleYAction();
    void incScaleXAction();
    void decScaleXAction();

    // Cursor, data window and coil mask.
    void adjustCursorUpAction();
    void adjustCursorDownAction();
    void adjustCursorLeftAction();
    void adjustCursorRightAction();
    void incLissPctAction();
    void decLissPctAction();
    void incLissPctActionBig();
    void decLissPctActionBig();
    void coilMaskUpAction();
    void coilMaskDownAction();
    void coilMaskLeftAction();
    void coilMaskRightAction();

    // Alarms.
    void toggleAlarmStateAction();
    void toggleAlarmTypeAction();
    void moveAlarmUpAction();
    void moveAlarmDownAction();
    void moveAlarmLeftAction();
    void moveAlarmRightAction();
    void incAlarmHeightAction();
    void decAlarmHeightAction();
    void incAlarmWidthAction();
    void decAlarmWidthAction();
    void adjustConductivityAlarmAction();
    void adjustLiftoffAlarmAction();

    // Balance point, C-scan orientation and trigger offset.
    void adjustBalancePositionUpAction();
    void adjustBalancePositionDownAction();
    void adjustBalancePositionLeftAction();
    void adjustBalancePositionRightAction();
    void adjustBalancePositionSelectAction();
    void incCscanXRotAction();
    void decCscanXRotAction();
    void incCscanYRotAction();
    void decCscanYRotAction();
    void incTrigOffsetAction();
    void decTrigOffsetAction();
    void incTrigOffsetBigAction();
    void decTrigOffsetBigAction();

    // Measurement box.
    void incMeasBoxHeightAction();
    void decMeasBoxHeightAction();
    void incMeasBoxWidthAction();
    void decMeasBoxWidthAction();
    void moveMeasBoxUpAction();
    void moveMeasBoxDownAction();
    void moveMeasBoxLeftAction();
    void moveMeasBoxRightAction();

    // Wizards.
    void incWizardStepAction();
    void decWizardStepAction();
    void cancelWizardAction();
    void finishWizardAction();
    void editRefsAction();
    void setUnsetDepthCalPointAction();
    void toggleDepthCurveStateTypeAction();

    // Mixes, underlays and files.
    void adjustMixAction();
    void suppressMixAction();
    void clearMixAction();
    void doneMixAction();
    void clearOrSaveUnderlayDataAction();
    void toggleUnderlayDataAction();
    void saveFileAction();
    void makeReviewLiveAction();
    void exitReviewModeAction();

    // For the side panels.
    void appListUpAction();
    void appListDownAction();
    void appListLeftAction();
    void appListRightAction();
    void appListSelectAction();
    void techListUpAction();
    void techListDownAction();
    void techListLeftAction();
    void techListRightAction();
    void techListSelectAction();
    void techListCopyAction();
    void techListDeleteAction();
    void techViewUpAction();
    void techViewDownAction();
    void techViewLeftAction();
    void techViewRightAction();
    void techViewSelectAction();
    void techViewSaveAction();
    void techViewToggleEditAction();
    void probeInfoUpAction();
    void probeInfoDownAction();
    void probeInfoLeftAction();
    void probeInfoRightAction();
    void probeInfoSelectAction();
    void probeInfoToggleEditAction();
    void toolsViewUpAction();
    void toolsViewDownAction();
    void toolsViewLeftAction();
    void toolsViewRightAction();
    void toolsViewSelectAction();

    // For the shell: setters to open, and the keys for whatever setter, popup or keyboard is open.
    void adjustFilterAction();
    void adjustSweptRangeAction();
    void adjustNoiseTestRangeAction();
    void adjustIsoTestAction();
    void manageCalibrationAction();
    void adjustLissPersistenceAction();
    void standaloneUpAction();
    void standaloneDownAction();
    void standaloneLeftAction();
    void standaloneRightAction();
    void standaloneSelectAction();
    void takeScreenshot();
};
