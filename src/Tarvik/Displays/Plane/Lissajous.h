#pragma once

#include "CoreTarvik/Data/Measure/Measurement.h"
#include "Tarvik/Displays/Render/DirectLissajous.h"
#include "Tarvik/Displays/Views/AlarmBox.h"
#include "Tarvik/Displays/Views/AlarmPie.h"
#include "Tarvik/Displays/Views/LiveView.h"

/// The impedance plane: one channel's signal as a trace, with its alarm region, the point at the cursor and its
/// readout.
class Lissajous : public LiveView {
public:
    /// The primary plane gives the readout that calibrations use, and the first of a weld probe's cross coils.
    Lissajous(QWidget* parent, bool primary) : LiveView(parent), IsPrimaryLiss(primary) {}

    void setChannel(int channel) override;
    void initColors() override { forceGridRedraw(); }
    void clearAllPointerStuff() override;
    void forceGridRedraw() { next_draw_needs_directliss_clear = true; }
    /// The next frame adds so many scans to the trace. With none it draws its whole window afresh.
    void setNewScans(std::optional<int> scans) { newScans = scans; }

    [[nodiscard]] const QString& statusText() const { return status; }
    [[nodiscard]] PlaneMapping mapping() const;
    /// Where the ring stands that marks the point at the cursor; none while whole revolutions are shown.
    [[nodiscard]] std::optional<QPointF> cursorPoint() const
    {
        return cursor ? std::optional(cursor->at) : std::nullopt;
    }
    /// The outline of the alarm region as it is painted, which tells whether the point at the cursor alarms.
    [[nodiscard]] QPen alarmOutline() const
    {
        return overlay == Overlay::Pie ? alarm_pie.pen(colors()) : alarm_box.pen(colors());
    }

private:
    /// The samples of one frame.
    struct Window {
        SearchArea area;
        int coil = 0;
        /// The scan at the cursor (while measuring, at the measurement's end), counted from the window's oldest: its
        /// newest while acquiring, and in review its middle unless the window meets an end of the buffer.
        int cursorScan = 0;
        bool revolutions = false;
        const Measurement* measurement = nullptr;
    };
    struct Marker {
        QPointF at;
        int size;
        Rgb color;
    };

    void compose() override;
    [[nodiscard]] Window chooseWindow(std::optional<int> scans) const;
    [[nodiscard]] Backdrop backdrop() const;
    [[nodiscard]] bool showsLiveMeasurement(const Window& window) const;
    /// Places the two markers, and gives the readout.
    [[nodiscard]] QString measure(const Window& window);
    [[nodiscard]] Marker markerAt(PlanePoint point, bool alarming, bool small) const;
    void placeCursor(const Window& window);
    void placeAlarm(bool alarming);
    void paint(QPainter& painter) override;
    void paintMarkers(QPainter& painter) const;

    // LissajousTexts.cpp
    [[nodiscard]] QString composeStatus(const QString& readout, const Measurement* measurement) const;
    [[nodiscard]] QString conductivityStatus() const;
    [[nodiscard]] QString liveStatus(const QString& readout, const QString& distance) const;
    [[nodiscard]] QString reviewStatus(const QString& readout, const QString& distance, bool measured) const;
    [[nodiscard]] QString scaleOrAlarmText() const;

    // LissajousTouch.cpp
    bool fingerDown(Finger& finger) override;
    void fingerMoved(Finger& finger) override;
    void fingerUp(bool cancelled) override;
    void tapped(QPointF at) override;
    void doubleTapped(QPointF at) override;
    bool wheelPinched(double ratio) override;
    [[nodiscard]] bool dragAlarm(QPointF to);
    void rotateWith(Finger& finger);
    void scaleBy(double horizontal, double vertical);
    [[nodiscard]] bool takesTwoFingers() const;

    [[nodiscard]] bool IsWeldKellChan() const;
    /// A weld array's cross coils are shown one coil to a plane, wherever the cursor stands across the array.
    [[nodiscard]] std::optional<int> ownCoil() const;
    /// Whether the rotation and scale keys act on this plane's channel.
    [[nodiscard]] bool isAdjustable() const { return IsPrimaryLiss || IsWeldKellChan(); }
    [[nodiscard]] PlaneMapping centred() const;
    [[nodiscard]] QPointF underlayOrigin() const;

    const bool IsPrimaryLiss;
    DirectLissajous direct_liss;
    bool next_draw_needs_directliss_clear = true;
    bool last_was_continuous = false;
    std::optional<int> newScans;

    QPointF nullPoint;
    std::optional<Marker> cursor;
    QVarLengthArray<Marker, 2> measuredEnds;
    double measuredOpacity = 1;
    enum class Overlay { None, Box, Pie } overlay = Overlay::None;
    AlarmBox alarm_box;
    AlarmPie alarm_pie;
    QString status, scaleText, rpmText;
    QRectF statusArea, scaleTextArea;

    enum class Dragged { Nothing, Origin, Underlay } dragged = Dragged::Nothing;
    QPointF grabOffset; ///< From the origin that is being dragged to the finger.
};
