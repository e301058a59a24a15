#pragma once

#include "Tarvik/Editors/KeypadHelp.h"
#include "Tarvik/Editors/TechSettingsControlType.h"
#include "Tarvik/Widgets/Screen/RowList.h"
#include "Tarvik/Widgets/Screen/Screen.h"

class ECController;

/// Everything about the head channel on one page, in two columns. The soft keys go from channel to channel.
class ChannelDetails : public Screen {
    Q_OBJECT

public:
    /// `openMeasurementType` makes the tools list of that preference, which lies on a floor above. A step of the head
    /// channel closes whatever stands beside the displays, so an opener that shows the details there takes the soft
    /// keys' steps, by `stepChannel` and then showing the details anew; without it the details step by themselves.
    explicit ChannelDetails(std::function<Screen*()> openMeasurementType, std::function<void(int)> stepChannel = {});

    /// The head channel one step on, past the channels whose settings cannot be shown.
    static void stepChannel(ECController& controller, int step);

    void refresh() override;

private:
    [[nodiscard]] std::vector<Row> acquisitionRows();
    [[nodiscard]] std::vector<Row> displayRows();
    /// Without a value it shows the editor's own summary.
    [[nodiscard]] Row row(const char* label, TechSettingsControlType type, std::optional<QString> value = {},
                          bool enabled = true);
    void edit(Screen* editor, std::optional<TechSettingsControlType> type);
    void step(int direction);
    void goTo(int column, int row);
    void move(int columns, int rows);

    void onUp() override { move(0, -1); }
    void onDown() override { move(0, 1); }
    void onLeft() override { move(-1, 0); }
    void onRight() override { move(1, 0); }
    void onSelect() override;
    /// Under a keypad the help line names the keypad's keys, and under an editor that has taken the Done key, the
    /// editor's; once they have gone, what it named before.
    void innermostChanged() override;

    ECController& controller;
    std::function<Screen*()> openMeasurementType;
    std::function<void(int)> steps;
    std::array<RowList*, 2> columns{new RowList, new RowList};
    KeypadHelp help;
};
