#pragma once

#include "Platform/Clock.h"
#include "Platform/Radio.h"
#include "Platform/UnitFile.h"

namespace Platform {

/// Whether "unit.ini" leaves the network, device or receiver of that name within reach.
[[nodiscard]] bool isInRange(const UnitFile& settings, const QString& name);

/// A radio's switch. It starts on, and its key in "unit.ini" says what kind of radio is fitted.
class SimulatedRadio final : public QObject {
    Q_OBJECT

public:
    SimulatedRadio(const UnitFile& settings, Clock& clock, QString key);

    [[nodiscard]] RadioState state() const;
    [[nodiscard]] bool isOn() const { return state() == RadioState::On; }
    [[nodiscard]] QCoro::Task<RadioState> readState() const { co_return state(); }
    [[nodiscard]] QCoro::Task<RadioSwitch> switchTo(bool wanted);

signals:
    /// It has been switched, or "unit.ini" has changed what it can reach.
    void changed();

private:
    const UnitFile& settings;
    Clock& clock;
    QString key;
    bool on = true;
};

/// Finds devices one after the other, then reports how they change.
class SimulatedWatcher final : public DeviceWatcher {
public:
    using Survey = std::function<std::vector<Device>()>;

    /// The search is aborted when the radio goes off.
    SimulatedWatcher(Clock& clock, const SimulatedRadio& radio, Survey survey);

    void stop() override { stopping = true; }

private:
    void reportNextChange();

    const SimulatedRadio& radio;
    Survey survey;
    Timer step;
    std::vector<Device> reported;
    bool completed = false;
    bool stopping = false;
};

} // namespace Platform
