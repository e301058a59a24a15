#pragma once

#include "Tarvik/Displays/Views/LiveView.h"

/// One large reading at the cursor, with its caption and unit.
class BarChart : public LiveView {
public:
    enum class Type { VerticalComponent, Liftoff, ConductivityOrDepth, EncoderCount, EncoderDistance };

    struct Reading {
        QString description, bigtext, units;
        bool alarming = false;
    };

    /// The first of the two gives the conductivity or the encoder's count, the other the liftoff or the distance.
    BarChart(QWidget* parent, bool first) : LiveView(parent), isFirst(first) {}

    [[nodiscard]] Type DisplayType() const;
    [[nodiscard]] const Reading& shown() const { return reading; }

private:
    void compose() override { reading = read(); }
    [[nodiscard]] Reading read() const;
    [[nodiscard]] Reading readCalibrated(Type type) const;
    void paint(QPainter& painter) override;

    const bool isFirst;
    Reading reading;
};
