#pragma once

#include "CoreTarvik/State/Functions.h"

#include <QWidget>

class AppState;

/// The panel bar: a button for each panel that the technique has use for.
class MainButtonPanel : public QWidget {
    Q_OBJECT

public:
    MainButtonPanel(AppState& state, QWidget* parent);

    /// Empty for a panel that is not offered.
    [[nodiscard]] QRect areaOf(PanelFunction panel) const;

private:
    void buttonClicked(PanelFunction panel);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent* event) override;

    AppState& state;
};
