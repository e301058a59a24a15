#pragma once

#include "CoreTarvik/Model/EcDataPoint.h"

#include <vector>

/// The points of the liftoff wizard of a technique that does not measure conductivity: one under each shim, and one in
/// air. They are kept with the set-up, but no reading is offered from them.
struct CoatingLiftoff {
    EcDataPoint nc_liftoff_air_pt;
    std::vector<EcDataPoint> nc_liftoff_cal_pts;
};
