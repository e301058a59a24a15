#pragma once

#include "Tarvik/Displays/Layout/DisplayLayout.h"

#include <QWidget>

#include <map>

class ECController;
class Lissajous;
class LiveView;

/// The part of the main page that shows the signal. It owns every live view, shows those of the current display mode,
/// gives them their channels, and has them drawn whenever the controller has something new.
class DisplayArea : public QWidget {
    Q_OBJECT

public:
    explicit DisplayArea(QWidget* parent = nullptr);

    /// To be called after every change of size, mode or setter. `setterShares`: a setter is open beside the views.
    void updateDisplayMode(bool setterShares);

    // The room left for what the page lays over the area.
    [[nodiscard]] QRect setterArea() const { return areaOf(View::Setter); }
    [[nodiscard]] QRect probeInfoArea() const { return areaOf(View::ProbeInfo); }

    [[nodiscard]] LiveView& view(View which) const { return *views.at(which); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void createViews();
    void configureDisplayChannels();
    void redraw(int slices);
    [[nodiscard]] bool erasePeriodHasEnded();
    void initializeColorPalettes();
    void setCscanColors();
    void showFileName();
    [[nodiscard]] QRect areaOf(View which) const;
    [[nodiscard]] int headerHeight() const;

    ECController& controller;
    std::map<View, LiveView*> views;
    std::array<Lissajous*, 3> planes{};
    std::map<View, QRect> areas;
    QString fileName;
    std::int64_t erasePeriods = 0;
};
