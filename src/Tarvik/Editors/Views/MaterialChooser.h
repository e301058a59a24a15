#pragma once

#include "CoreTarvik/Model/Materials/Material.h"
#include "Tarvik/Widgets/Screen/ListScreen.h"

/// The built-in materials with their conductivities. A tap on a column's heading sorts by it; Left and Right go ten
/// rows.
class MaterialChooser : public ListScreen {
    Q_OBJECT

public:
    /// With `JustExpand` it is only there to be read.
    MaterialChooser(const std::optional<Material>& start_with, bool JustExpand);

    void refresh() override;
    /// A held arrow runs through the long list as it steps a keypad's value.
    [[nodiscard]] bool onKeypadArrowKey() const override { return true; }

signals:
    void materialChosen(const Material& material);

private:
    class Headings;

    [[nodiscard]] static const std::vector<Material>& materials();
    void highlight(const Material& material);
    void sortBy(bool resistivity);
    void choose(int index, std::chrono::milliseconds delay);
    void move(int rows);

    void onUp() override { move(-1); }
    void onDown() override { move(1); }
    void onLeft() override { move(-10); }
    void onRight() override { move(10); }
    void onSelect() override;

    const bool JustExpand;
    bool reporting = false;
};
