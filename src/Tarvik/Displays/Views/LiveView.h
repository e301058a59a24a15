#pragma once

#include "CoreTarvik/Model/Display/DataDisplaysPalette.h"
#include "Tarvik/Displays/Views/Pointers.h"

#include <QWidget>

class AppState;
class DisplayOptions;
class ECController;
class ECData;
class TarvoTechnique;

[[nodiscard]] inline QColor toColor(Rgb color, double opacity = 1)
{
    return {color.r, color.g, color.b, static_cast<int>(opacity * 255)};
}

/// Each of a technique's frequencies has a colour of its own.
[[nodiscard]] constexpr Rgb traceColorOf(const DataDisplaysPalette& colors, int frequency)
{
    return frequency == 1 ? colors.DataColorF2 : frequency == 2 ? colors.DataColorF3 : colors.DataColorF1;
}

/// A view of one channel in the display area. It keeps no copy of the signal: `compose` reads the data set and works
/// out the whole picture, and `paint` only puts that on the screen.
class LiveView : public QWidget, protected GestureHandler {
public:
    explicit LiveView(QWidget* parent);

    [[nodiscard]] int Channel() const { return chan; }
    /// It shows from the next `draw` on.
    virtual void setChannel(int channel) { chan = channel; }

    /// One frame. A view that is hidden or has no size does nothing.
    void draw();
    /// The data palette or the C-scan colours have changed. A `draw` follows.
    virtual void initColors() {}
    /// Ends any gesture.
    virtual void clearAllPointerStuff() { pointers.clear(); }

    [[nodiscard]] const DataDisplaysPalette& colors() const;
    /// The colour of the channel's frequency.
    [[nodiscard]] Rgb traceColor() const;

protected:
    virtual void compose() = 0;
    /// Covers every pixel, from what `compose` left: the data set may have changed since.
    virtual void paint(QPainter& painter) = 0;

    /// Asks the controller for a frame.
    void movesHandled() override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) final;

    /// Lines of text at a corner or an edge of the view, on a veil of the background so that a trace cannot garble
    /// them. Returns the room that they take.
    QRectF paintLabel(QPainter& painter, const QString& text, Qt::Alignment where, double maxWidth = 10'000) const;
    /// Frames the one view, of several, that the keys are adjusting.
    void paintActiveMarker(QPainter& painter) const;
    /// One line of a scale, centred on a point but kept inside the view. Returns the room that it takes.
    QRectF paintTickLabel(QPainter& painter, QPointF at, const QString& text, const QColor& color) const;
    [[nodiscard]] QRectF tickLabelArea(QPointF at, const QString& text) const;
    /// In review, with several channels side by side.
    [[nodiscard]] bool isMultiChanReviewMode() const;
    /// The same, while the keys adjust an alarm, the rotation, the scale or the origin.
    [[nodiscard]] bool adjustsOneOfSeveral() const;

    ECController& controller;
    AppState& state;
    ECData& data;
    DisplayOptions& options;
    TarvoTechnique& technique;
    Pointers pointers;

private:
    int chan = 0;
    QSize composedSize;
};
