#pragma once

#include "Tarvik/Displays/Render/DirectLissajous.h"

class AppState;

/// Adds the conductivity curves and their reference points, if the operator wants them or is just taking them.
void addConductivityCalibration(Backdrop& backdrop, const AppState& state, int chan, const PlaneMapping& mapping);
