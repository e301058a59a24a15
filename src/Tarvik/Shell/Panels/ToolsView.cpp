#include "Tarvik/Shell/Panels/ToolsView.h"

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Shell/Panels/ToolsRows.h"

using namespace std::chrono_literals;
using Kind = ToolsSettingsControlType;

namespace {

QString idOf(Kind kind)
{
    return QString::number(static_cast<int>(kind));
}

} // namespace

ToolsView::ToolsView(QWidget* parent) : SidePanel(KeyTable::toolsList, &AppState::toolsViewSelectAction, parent)
{
    connect(&state, &AppState::toolsFunctionChanged, this, &ToolsView::checkPanelChange);
    connect(&state, &AppState::checkStartAcquire, this, &ToolsView::doneWithControl);
    connect(&state.System(), &SystemOptions::changed, this, &ToolsView::refreshIfShown);
    connect(&state.Options(), &DisplayOptions::changed, this, &ToolsView::refreshIfShown);
}

void ToolsView::refresh()
{
    setTitle(Aapp::Translate("Tools"));
    std::vector<Row> rows;
    for (auto [row, kind] : toolsRowsFor(state)) {
        if (kind) {
            row.opens = true;
            row.id = idOf(*kind);
            row.action = [this, kind = *kind] { open(kind); };
        }
        rows.push_back(std::move(row));
    }
    showSettingRows(std::move(rows));
}

void ToolsView::checkPanelChange(ToolsFunction previous)
{
    SystemOptions& system = state.System();
    if (previous == ToolsFunction::ToolsEdit) {
        doneWithControl();
        system.StopBluetoothWatcher();
        system.StopRemoteDisplayWatcher();
    } else if (state.ToolsState() == ToolsFunction::ToolsEdit) {
        system.StartBluetoothWatcher();
        system.StartRemoteDisplayWatcher();
        // A screen that took the soft keys now would lose them to the key table, which is refreshed after this signal.
        clock().after(10ms, this, [this] {
            if (!isVisible() || SpecificContent())
                return;
            // An update goes on when its screen is taken away, and coming back shows it.
            if (state.System().IsUpdating())
                open(Kind::SoftwareUpdates);
            else if (state.ReviewMode())
                open(Kind::FileManagement, true);
        });
    }
}

void ToolsView::open(Kind kind, bool navigateToFile)
{
    list().setCurrent(list().indexOf(idOf(kind)));
    openKind = kind;
    openChild(openToolsScreen(kind, navigateToFile), Cover::Whole, [this] { doneWithControl(); });
}

void ToolsView::doneWithControl()
{
    if (std::exchange(openKind, std::nullopt) == Kind::Audio)
        state.System().StopBluetoothWatcher();
    closeChild();
    controller.Files().SaveOptions(state.Options());
    controller.Files().SaveSystem(state.System());
    // A screen may have changed what the connectivity row and the status bar show of the network.
    state.System().UpdateNetworkAndIP(true);
}
