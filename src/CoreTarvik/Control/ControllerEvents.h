#pragma once

#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/State/Keys/SoftKeys.h"

#include <QMetaMethod>
#include <QObject>

/// How the controller speaks to the screen, and to whatever stands in for the hardware.
class ControllerEvents : public QObject {
    Q_OBJECT

public:
    template <typename... Payload>
    [[nodiscard]] bool isHeard(void (ControllerEvents::*signal)(Payload...)) const
    {
        return isSignalConnected(QMetaMethod::fromSignal(signal));
    }

signals:
    void isAcquiringChanged();

    // The displays
    /// `slices` have been appended. A negative count has as many new ones, but asks for a drawing from scratch.
    void mainPageRedraw(int slices);
    void mainPageUpdateDisplayMode();
    void mainPageConfigureDisplayChannels();
    void mainPageSetCscanColors();
    void mainPageInitializeColorPalettes();
    /// With every frame that brings data. None when nothing alarms, saturates or moves too fast.
    void mainPageUpdateAlarms(const std::optional<ECData::AlarmStatus>& status);
    void mainPageUpdateCurrentSpeed(double cmPerSecond);

    // Setters
    void mainPageCloseStandaloneSetter();
    void mainPageShowCscanColorizer();
    void mainPageShowCondOrDefectRefsStandaloneSetter();
    void mainPageShowLiftoffStandaloneSetter();
    void mainPageShowConductivityAlarmSetter();
    void mainPageShowLiftoffAlarmSetter();
    void mainPageShowEncoderDistanceSetter();
    void mainPageShowDepthCurveStateTypeSetter();
    /// To be answered through `ECController::FileNameEntryDone`.
    void mainPageRequestSaveFileName();
    /// To be answered through `ECController::CalibrationEntryDone`.
    void mainPageRequestCalibrationInput();
    /// The calibration value asked for is no longer wanted: the calibration has ended.
    void mainPageCloseCalibrationInput();

    // The shell
    void mainPageUpdateClock();
    void mainPagePlayBeep();
    void mainPageShowWaitFrame();
    void mainPageHideWaitFrame();
    void mainPageClosePowerPin();
    void mainPageNeverMindReopenPowerPin();
    /// A button of the scanner was pressed and let go. The screen passes it on under the guards of the case's keys, so
    /// that under a fault it only takes the message away, even as a balance while stopped, which does nothing else.
    /// Where nobody hears it, the controller passes it on itself.
    void scannerButtonPressed(ScannerButton button);

    // The simulation keys
    /// Empty when the array has been pulled.
    void simulatedArrayChanged(const QString& partNumber, const QString& serialNumber);
    /// 0 is air.
    void simulatedCouponChanged(int coupon);
    /// 0 is the bare metal.
    void simulatedLiftoffChanged(int level);
};
