#pragma once

#include "CoreTarvik/Data/Services/AlarmChecker.h"

#include <QWidget>

/// While acquiring: a badge for each channel that tells how its alarm stands, and one for the probe's speed.
class AlarmInfoDisplay : public QWidget {
public:
    enum class Verdict { Off, Passing, Saturated, Alarming };

    struct Badge {
        QString label;
        Verdict verdict = Verdict::Off;

        bool operator==(const Badge&) const = default;
    };

    explicit AlarmInfoDisplay(QWidget* parent = nullptr);

    /// True when a channel alarms.
    bool Update(const std::optional<AlarmStatus>& status);

    [[nodiscard]] const std::vector<Badge>& Badges() const { return badges; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void Init();
    void updateCurrentSpeed(double cmPerSecond);

    std::vector<Badge> badges;
    QString speedText;
    bool speeding = false;
};
