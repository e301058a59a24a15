#pragma once

#include "Tarvik/Editors/TechSettingsControlType.h"
#include "Tarvik/Widgets/Screen/RowList.h"
#include "Tarvik/Widgets/Screen/Screen.h"

class ECController;

/// Everything about the head channel on one page, in two columns. The soft keys go from channel to channel.
class ChannelDetails : public Screen {
    Q_OBJECT

public:
    /// `openMeasurementType` makes the tools list of that preference, which lies on a floor above.
    explicit ChannelDetails(std::function<Screen*()> openMeasurementType);

    void refresh() override;

private:
    [[nodiscard]] std::vector<Row> acquisitionRows();
    [[nodiscard]] std::vector<Row> displayRows();
    /// Without a value it shows the editor's own summary.
    [[nodiscard]] Row row(const char* label, TechSettingsControlType type, std::optional<QString> value = {},
                          bool enabled = true);
    void edit(Screen* editor, std::optional<TechSettingsControlType> type);
    void stepChannel(int step);
    void goTo(int column, int row);
    void move(int columns, int rows);

    void onUp() override { move(0, -1); }
    void onDown() override { move(0, 1); }
    void onLeft() override { move(-1, 0); }
    void onRight() override { move(1, 0); }
    void onSelect() override;

    ECController& controller;
    std::function<Screen*()> openMeasurementType;
    std::array<RowList*, 2> columns{new RowList, new RowList};
};
