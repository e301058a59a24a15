#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

class InstrumentSetup;

/// Steps through a band of frequencies, nulls at each, listens for a second and notes the noise. The table goes to the
/// USB drive.
class NoiseTest : public ControllerDuty {
public:
    NoiseTest(ECController& controller, InstrumentSetup& setup) : ControllerDuty(controller), setup(setup) {}

    /// Before a start: every test begins at the bottom of the band, however the one before it ended.
    void rewind();
    /// With the instrument running at the first frequency.
    void begin();
    /// After each frame with data. At the end of the band it saves the results and stops acquisition; a test that
    /// cannot go on to the next frequency stops with nothing saved.
    void step();

private:
    [[nodiscard]] QString headerLine() const;
    [[nodiscard]] QString resultLine();
    /// The first raw channel on the technique's first (0) or second (1) frequency.
    [[nodiscard]] int firstChannelOn(int frequency) const;
    [[nodiscard]] QString millivolts(int chan, int coil);
    /// False when the instrument refuses the next frequency.
    [[nodiscard]] bool retune();
    void nullAndListen();
    void saveResults();

    InstrumentSetup& setup;
    QString noise_measurements;
    int noise_wait_slices = 0;
    bool center_noise = false;
};
