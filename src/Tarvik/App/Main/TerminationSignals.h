#pragma once

#include <QSocketNotifier>

#include <functional>

/// Turns SIGTERM and SIGINT into a call on the event loop, so that the instrument can save before it ends.
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void()> handler);
    ~TerminationSignals();

private:
    QSocketNotifier notifier{QSocketNotifier::Read};
};
