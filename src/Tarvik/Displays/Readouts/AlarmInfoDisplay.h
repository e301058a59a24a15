#pragma once

#include "CoreTarvik/Data/Services/AlarmChecker.h"
#include "Platform/Clock.h"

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

    /// True when a channel alarms in `status`. A badge stays red for as long as the alarm frame round the display, so
    /// that a flaw the probe crosses in a frame or two is not missed.
    bool Update(const std::optional<AlarmStatus>& status);

    [[nodiscard]] const std::vector<Badge>& Badges() const { return badges; }
    [[nodiscard]] const QString& SpeedText() const { return speedText; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void Init();
    void updateCurrentSpeed(double cmPerSecond);
    [[nodiscard]] Verdict settledVerdict(int chan) const;
    void endHeldAlarms();

    std::vector<Badge> badges;
    std::vector<Platform::Uptime> redUntil; ///< For each badge, when its last alarm stops showing.
    Platform::Clock& clock;
    Platform::Timer holdEnd;
    QString speedText;
    bool speeding = false;
};
