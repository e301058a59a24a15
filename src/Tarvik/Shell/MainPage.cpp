/*
 * Arranges the parts of the page to suit the controller's state, and starts the refresh timer.
 * Signals from the controller, the state and the setters lead to updateDisplayMode() or
 * showSidePanels(), which work out geometry and visibility afresh instead of adjusting what was
 * there. The areas derive from rows(), which picks one of two tables of row heights. The
 * constructor connects everything before it finishes the controller's initialisation, so that
 * signals sent meanwhile find their slots.
 */
#include "Tarvik/Shell/MainPage.h"

#include "Base/Log.h"
#include "CoreTarvik/Control/ECController.h"
#include "Platform/Unit.h"
#include "Tarvik/Shell/Panels/ApplicationList.h"
#include "Tarvik/Shell/Panels/ProbeInfoPage.h"
#include "Tarvik/Shell/Panels/TechniqueList.h"
#include "Tarvik/Shell/Panels/TechniqueView.h"
#include "Tarvik/Shell/Panels/ToolsView.h"
#include "Tarvik/Widgets/Look/Theme.h"

#include <QPainter>

#include <numeric>

using namespace std::chrono_literals;
using HeightMode = StandaloneSetters::SetterHeightMode;

namespace {

constexpr Base::Logger Log{"MainPage"};

// The values index the height tables, and SoftKeyRow must stay last because it gives their size.
enum PageRow { StatusRow, ChannelRow, SeparatorRow, DisplayRow, PanelRow, SoftKeyRow };

/// The display area takes whatever the others leave.
using RowHeights = std::array<int, SoftKeyRow + 1>;
// The 0 for DisplayRow is a placeholder that rows() fills in. On a page 800 high, the idle rows
// take 44 + 50 + 64 + 132 = 290 and leave 510; the live rows take 24 + 1 + 64 + 132 = 221 and
// leave 579.
constexpr RowHeights idleRows{44, 50, 0, 0, 64, 132};
constexpr RowHeights liveRows{24, 0, 1, 0, 64, 132};

} // namespace

MainPage::MainPage(ECController& controller, QWidget* parent)
    : QWidget(parent), controller(controller), state(controller.State()), app_list(new ApplicationList(this)),
      tech_list(new TechniqueList(this)), tech_view(new TechniqueView(this)), tools_view(new ToolsView(this)),
      probe_info(new ProbeInfoPage(this)),
      alarm_frame([this] { return QColor(state.Options().DataPalette.AlarmColor.argb()); }, this),
      pic_frame([] { return Theme::colors().SettingsFontColor; }, this), touch_disabler(state.Options(), this),
      frameTimer(controller.Unit().clock(), frameTime)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without this, a touch that no part accepts would go on to the window, which has mouse
    // handlers of its own for the case.
    setAttribute(Qt::WA_NoMousePropagation);
    stackParts();
    followState();
    routeArrowKeys();
    MainPage_Loaded();
}

void MainPage::stackParts()
{
    // The parts lie in the order in which they were made, but for the banner, which others needed first.
    faultBanner.raise();
    // The lock goes up after the banner, so that it takes touches meant for the banner too.
    touch_disabler.raise();
}

void MainPage::followState()
{
    connect(&controller, &ECController::mainPageUpdateDisplayMode, this, &MainPage::updateDisplayMode);
    connect(&controller, &ECController::isAcquiringChanged, this, &MainPage::updateDisplayMode);
    connect(&setters, &StandaloneSetters::layoutChanged, this, &MainPage::updateDisplayMode);
    connect(&state, &AppState::changed, this, &MainPage::showSidePanels);
    connect(&state.ProbeInfo(), &TarvoProbeInfo::changed, this, &MainPage::showSidePanels);

    connect(&controller, &ECController::mainPageUpdateAlarms, this, &MainPage::updateAlarms);
    connect(&controller, &ECController::mainPageShowWaitFrame, this, [this] {
        // The frame takes touches only, so the instrument keys have to be told as well. Both are
        // undone together when the wait ends.
        wait_frame.show();
        instrumentKeys.setWaiting(true);
    });
    connect(&controller, &ECController::mainPageHideWaitFrame, this, [this] {
        wait_frame.hide();
        instrumentKeys.setWaiting(false);
    });
    connect(&controller, &ECController::scannerButtonPressed, this,
            [this](ScannerButton button) { instrumentKeys.hardwareBtnTapped(button); });
    connect(&tone, &AlarmTone::alarmingChanged, &alarm_frame, &QWidget::setVisible);
    connect(&screenshots, &Screenshots::flash, &pic_frame, &QWidget::setVisible);
    connect(&channelBar, &ChannelBar::tapped, this, &MainPage::channelBarTapped);
    connect(&faultBanner, &FaultBanner::probeMismatchShown, static_cast<TechniqueView*>(tech_view),
            &TechniqueView::ScrollToTop);
    connect(&ScreenContext::current(), &ScreenContext::textsChanged, this, qOverload<>(&QWidget::update));
    // The resumption sets the soft keys afresh, under whatever is still open; an opener comes before what it opened.
    connect(&controller.Unit().power(), &Platform::Power::resumed, this, [this] {
        for (Screen* const screen : window()->findChildren<Screen*>()) {
            if (!screen->hasEnded())
                screen->takeSoftKeysAgain();
        }
    });
}

void MainPage::routeArrowKeys()
{
    constexpr std::pair<void (KeyActions::*)(), void (IArrowKey::*)()> arrows[] = {
        {&KeyActions::standaloneUpAction, &IArrowKey::arrowUpAsync},
        {&KeyActions::standaloneDownAction, &IArrowKey::arrowDownAsync},
        {&KeyActions::standaloneLeftAction, &IArrowKey::arrowLeft},
        {&KeyActions::standaloneRightAction, &IArrowKey::arrowRight},
        {&KeyActions::standaloneSelectAction, &IArrowKey::select},
    };
    for (const auto& [action, key] : arrows) {
        connect(&state, action, this, [this, key = key] {
            // The first open screen takes the key, and the return keeps it from the rest: a value
            // request wins over a popup, and a popup over a setter. With none open, nothing
            // happens here.
            for (Screen* const receiver : {fname_requester.screen(), popups.screen(), setters.screen()}) {
                if (receiver)
                    return (receiver->*key)();
            }
        });
    }
}

void MainPage::MainPage_Loaded()
{
    Log.info("Loading mainpage");
    controller.FinishInit();
    controller.Unit().clock().after(10ms, this, [this] { state.updateAppState(); });
    connect(&frameTimer, &Platform::Timer::timeout, &controller, &ECController::processRefresh);
    frameTimer.start();
    controller.GetInitialProbeInfo();

    FileHandler& files = controller.Files();
    files.DeleteItem(FileHandler::GetFile(files.DocumentsLibrary(), "TarvoStartup.txt"), false);
}

// The steps build on each other: the display area needs its geometry before it is asked for the
// setter's share, and the side panels come last because they read the display area's position.
void MainPage::updateDisplayMode()
{
    const bool live = showsLiveLayout();
    const bool sharesDisplayArea = setters.screen() && setters.heightMode() == HeightMode::Normal &&
                                   !state.LiveWizarding() &&
                                   setters.openType() != TechSettingsControlType::CalibrationManager;
    const bool liveSetter = sharesDisplayArea && state.IsAcquiring();
    // While acquiring, a setter that shares the display area covers the soft keys unless it needs
    // them. In other cases only a full-height setter covers them.
    const bool softKeysCovered = liveSetter ? !setters.needsSoftKeys() : setters.heightMode() == HeightMode::FullHeight;
    const auto place = [](QWidget& part, const QRect& area, bool shown) {
        part.setGeometry(area);
        part.setVisible(shown);
    };

    statusBar.setGeometry(rows(StatusRow, StatusRow));
    place(channelBar, rows(ChannelRow, ChannelRow), !live);
    place(mainbtnpanel, rows(PanelRow, PanelRow), !live);
    place(alarm_info, rows(PanelRow, PanelRow), live && !liveSetter);
    place(buttonpanel, rows(SoftKeyRow, SoftKeyRow), !softKeysCovered);
    // A live setter makes the display area grow downwards over the alarm row, and over the soft
    // keys if they are covered. On a page 800 high it grows from 579 to 579 + 64 = 643, or to 643
    // + 132 = 775.
    displayArea.setGeometry(rows(DisplayRow, !liveSetter ? DisplayRow : softKeysCovered ? SoftKeyRow : PanelRow));
    displayArea.updateDisplayMode(sharesDisplayArea);
    placeSetter(sharesDisplayArea ? displayArea.setterArea().translated(displayArea.pos()) : displayArea.geometry());

    popups.setGeometry(rows(ChannelRow, PanelRow));
    fname_requester.setGeometry(rows(ChannelRow, PanelRow));
    faultBanner.setGeometry(rows(StatusRow, PanelRow));
    alarm_frame.setGeometry(displayArea.geometry());
    for (QWidget* const overlay : std::initializer_list<QWidget*>{&pic_frame, &wait_frame, &touch_disabler})
        overlay->setGeometry(rect());
    // Only hides: the tone's signal is what shows the outline, which must not outlast the live
    // layout.
    if (!live)
        alarm_frame.hide();
    showSidePanels();
}

void MainPage::placeSetter(const QRect& inDisplayArea)
{
    switch (setters.heightMode()) {
    case HeightMode::FullHeight: setters.setGeometry(rows(ChannelRow, SoftKeyRow)); break;
    case HeightMode::SetterInfoAndButtons: setters.setGeometry(rows(ChannelRow, DisplayRow)); break;
    default: setters.setGeometry(inDisplayArea);
    }
}

// All five panels are hidden while acquiring, whatever else the state asks for. TechniqueState()
// picks at most one of the three technique panels; the tools view follows its own state and not
// the active panel.
void MainPage::showSidePanels()
{
    const auto show = [this](Screen* panel, bool shown, const QRect& area) {
        panel->setGeometry(area);
        panel->setVisible(shown && !state.IsAcquiring());
    };
    const QRect side = rows(ChannelRow, DisplayRow);
    const bool onTechnique = state.ActivePanel() == PanelFunction::Technique;
    show(app_list, onTechnique && state.TechniqueState() == TechFunction::AppList, side);
    show(tech_list, onTechnique && state.TechniqueState() == TechFunction::TechList, side);
    show(tech_view, onTechnique && state.TechniqueState() == TechFunction::TechView, side);
    show(tools_view, state.ToolsState() == ToolsFunction::ToolsEdit, side);
    // While being edited, the probe page takes the whole display area; otherwise only the part set
    // aside for it.
    show(probe_info, state.ActivePanel() == PanelFunction::ProbeInfo && !state.LiveWizarding(),
         state.ProbeInfo().Editing() ? displayArea.geometry()
                                     : displayArea.probeInfoArea().translated(displayArea.pos()));
}

void MainPage::updateAlarms(const std::optional<ECData::AlarmStatus>& status)
{
    if (alarm_info.Update(status))
        tone.alarm();
}

void MainPage::channelBarTapped(ChannelBar::Item item)
{
    using enum ChannelBar::Item;
    if (item == Channel) {
        // Noted before the channel changes, so that the same setter can be opened again
        // afterwards. While acquiring, nothing is reopened, though the channel still advances.
        const std::optional<TechSettingsControlType> open = state.IsAcquiring() ? std::nullopt : setters.openType();
        controller.IncrementChannel();
        if (open)
            setters.showStandaloneSetter(*open);
    } else if (state.IsAcquiring()) {
        return;
    } else if (item == Rotation || item == ScaleX || item == ScaleY) {
        adjustBySoftKey(item == Rotation ? ButtonType::Btn1 : ButtonType::Btn2);
    } else if (!state.ReviewMode() && (item == Drive || !state.Technique().IsConductivity())) {
        setters.showStandaloneSetter(item == Drive ? TechSettingsControlType::Drive : TechSettingsControlType::Gain);
    }
}

// Acts as if the operator had gone to the calibration panel and tapped a soft key. The panel is
// active before the press, and press and release go as a pair so that the key does not stay down.
void MainPage::adjustBySoftKey(ButtonType key)
{
    setters.doneStandaloneSetter();
    state.resetLocks();
    state.resetFunctions(false);
    state.setActivePanel(PanelFunction::Calibration);
    state.ButtonPress(key);
    state.ButtonRelease(key);
}

// `first` must not exceed `last`. For the panel row alone, on an idle page 800 high, the top is 44
// + 50 + 510 = 604 and the height 64.
QRect MainPage::rows(int first, int last) const
{
    RowHeights heights = showsLiveLayout() ? liveRows : idleRows;
    // The entry is still 0 here, so the sum is that of the fixed rows. A page lower than that sum
    // would get a negative height.
    heights[DisplayRow] = height() - std::reduce(heights.begin(), heights.end());
    return {0, std::reduce(heights.begin(), heights.begin() + first), width(),
            std::reduce(heights.begin() + first, heights.begin() + last + 1)};
}

bool MainPage::showsLiveLayout() const
{
    return state.IsAcquiring() && !state.LiveWizarding();
}

void MainPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::colors().PageBackgroundColor);
    // The separator is 1 high in the live layout and 0 in the idle one, where this paints nothing.
    painter.fillRect(rows(SeparatorRow, SeparatorRow), Theme::colors().EditSettingsItemFrameColor);
}
