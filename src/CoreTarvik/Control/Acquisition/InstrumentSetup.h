#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"
#include "Instrument/InstrumentConfig.h"

/// Turns the live technique into the instrument's configuration, and tells the data set how its slices are laid out.
class InstrumentSetup : public ControllerDuty {
public:
    explicit InstrumentSetup(ECController& controller) : ControllerDuty(controller) {}

    /// The technique takes the sample rate that the instrument can keep up, and unless `quiet` the operator is told.
    /// False when the instrument refuses the configuration.
    [[nodiscard]] bool send(bool quiet);
    [[nodiscard]] static QString refusalMessage();
    /// `send`, for a technique that is being chosen or edited.
    void test(bool quiet);
    /// Empties the data set and fits it to the configuration last sent.
    void prepareDataSet();

    /// Where two frequencies are driven at once they share the output's range.
    static void limitDrives(TarvoTechnique& target, const DisplayOptions& options);
    void storeBalanceInfo();

private:
    [[nodiscard]] bool samplesByTimeForWizard() const;
    [[nodiscard]] BasicConfig basicConfig() const;
    void limitTotalDrive();
    void restoreBalance();
    void acceptRate(int rate, bool quiet);
    [[nodiscard]] std::vector<int> coilMapping(int chan) const;
};
