/*
 * Copies the display preferences into a new context. Everything else keeps its default, such as
 * not acquiring, no alarm limits and a time of zero, until the owner fills it in.
 */
#include "CoreTarvik/Data/AcquisitionContext.h"

#include "CoreTarvik/Model/DisplayOptions.h"

AcquisitionContext AcquisitionContext::from(const DisplayOptions& options)
{
    return {.angleMode = options.AngleMode(),
            .lengthUnit = options.LengthUnit(),
            .liftoffUnit = options.LiftoffUnit(),
            .depthUnit = options.DepthUnit(),
            .scaleUnit = options.ScaleUnit(),
            .measType = options.MeasType(),
            .measMode = options.MeasMode(),
            .zoomed = options.Zoomed(),
            .acqCscanSec = options.AcqCscanSec(),
            .acqCscanCm = options.AcqCscanCm(),
            .acqLissActiveSec = options.AcqLissActiveSec()};
}
