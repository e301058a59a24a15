#pragma once

#include "CoreTarvik/State/AppState.h"

class ECController;
class ECInstrument;

/// One of the controller's duties, with the things that all of them work on at hand.
class ControllerDuty : public QObject {
protected:
    explicit ControllerDuty(ECController& controller);

    /// Has `handler` run whenever a key raises `action`.
    void on(void (KeyActions::*action)(), std::function<void()> handler);

    [[nodiscard]] int headChan() const { return state.HeadChan(); }
    /// Steps the head channel on while it is one without settings of its own: a multi-drive merge, or the layers.
    void leaveUnconfigurableChannel(int step);
    /// The data set-up is to be saved, and shown.
    void setupChanged();
    /// The screen is to choose its channels and lay out its displays again.
    void relayout();
    void showFault(const QString& message);

    ECController& controller;
    Platform::Unit& unit;
    FileHandler& files;
    ECInstrument& instrument;
    AppState& state;
    DisplayOptions& options;
    TarvoTechnique& technique;
    TarvoProbeInfo& probe;
    ECData& data;
};
