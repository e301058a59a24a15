/*
 * Declares a widget that shows and sets a Slider's value by touch, handling a press as the first
 * move of a drag.
 */
#pragma once

#include "Tarvik/Editors/Shapes/Form.h"

/// An upright slider that a finger drags.
class SliderPanel : public QWidget {
public:
    explicit SliderPanel(Slider slider) : slider(std::move(slider)) {}

private:
    [[nodiscard]] QRectF track() const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override { mouseMoveEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override;

    Slider slider;
};
