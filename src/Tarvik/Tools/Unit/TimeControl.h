#pragma once

#include "Tarvik/Tools/Common/ToolsScreen.h"

#include <QDateTime>

/// The unit's date, time and time zone. Every change goes to the clock at once.
class TimeControl final : public ToolsScreen {
public:
    TimeControl();

    void refresh() override;

private:
    void pickDate();
    void pickTime();
    void pickTimeZone();
    void setClock(const QDateTime& time);
    void setTimeZone(const QString& zone);
    void onEnd() override { tick.stop(); }

    Platform::Calendar& calendar;
    Platform::Timer tick;
};
