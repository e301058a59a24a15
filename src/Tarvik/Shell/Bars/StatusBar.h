#pragma once

#include <QWidget>

class ECController;
class PowerManager;

/// The top row: the technique, the file queue's progress, the network, Bluetooth, the battery and the clock; and, for
/// as long as the signal is the simulation's that stands in for a lost link, a badge that says so.
class StatusBar : public QWidget {
    Q_OBJECT

public:
    StatusBar(ECController& controller, const PowerManager& power, QWidget* parent);

    /// The date, a line break, and the time.
    [[nodiscard]] const QString& clockText() const { return datetime; }
    [[nodiscard]] bool showsSimulatedSignal() const { return standIn; }

private:
    void updateClock();
    /// Looked at with every redraw, and painted only when it changes.
    void followStandIn();
    [[nodiscard]] bool isSlim() const;

    // Each takes its place from the right end of `room`.
    void paintClock(QPainter& painter, QRectF& room) const;
    void paintBattery(QPainter& painter, QRectF& room) const;
    void paintConnections(QPainter& painter, QRectF& room) const;
    void paintFileQueue(QPainter& painter, QRectF& room) const;
    void paintStandIn(QPainter& painter, QRectF& room) const;
    void paintTechnique(QPainter& painter, const QRectF& room) const;
    void paintEvent(QPaintEvent* event) override;

    ECController& controller;
    const PowerManager& power;
    QString datetime;
    bool standIn = false;
};
