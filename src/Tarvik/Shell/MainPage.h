#pragma once

#include "Tarvik/Displays/ChannelBar.h"
#include "Tarvik/Displays/DisplayArea.h"
#include "Tarvik/Displays/Readouts/AlarmInfoDisplay.h"
#include "Tarvik/Shell/Bars/MainButtonPanel.h"
#include "Tarvik/Shell/Bars/SoftKeyBar.h"
#include "Tarvik/Shell/Bars/StatusBar.h"
#include "Tarvik/Shell/Keys/InstrumentKeys.h"
#include "Tarvik/Shell/Keys/TouchLock.h"
#include "Tarvik/Shell/Overlays/FaultBanner.h"
#include "Tarvik/Shell/Overlays/Frames.h"
#include "Tarvik/Shell/Overlays/Popups.h"
#include "Tarvik/Shell/Overlays/StandaloneSetters.h"
#include "Tarvik/Shell/Overlays/ValueRequests.h"
#include "Tarvik/Shell/Services/AlarmTone.h"
#include "Tarvik/Shell/Services/HardwareGeneration.h"
#include "Tarvik/Shell/Services/PowerManager.h"
#include "Tarvik/Shell/Services/Screenshots.h"

struct AlarmStatus;

/// The one page of the running instrument. It lays out the bars, the displays and whatever is open over them, and runs
/// the controller's tick once a frame. Each part looks after its own duty and subscribes to what it needs.
class MainPage : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds frameTime{16};

    explicit MainPage(ECController& controller, QWidget* parent = nullptr);

    [[nodiscard]] InstrumentKeys& keys() { return instrumentKeys; }
    [[nodiscard]] PowerManager& power() { return powerManager; }
    [[nodiscard]] FaultBanner& faults() { return faultBanner; }

private:
    void stackParts();
    void followState();
    void routeArrowKeys();
    void MainPage_Loaded();

    void updateDisplayMode();
    void placeSetter(const QRect& inDisplayArea);
    void showSidePanels();
    void updateAlarms(const std::optional<AlarmStatus>& status);
    void channelBarTapped(ChannelBar::Item item);
    void adjustBySoftKey(ButtonType key);

    /// The page's rows `first` to `last`: status bar, channel bar, separator, display area, panel bar, soft keys.
    [[nodiscard]] QRect rows(int first, int last) const;
    /// While acquiring, the bars give way to the signal; not so in a wizard.
    [[nodiscard]] bool showsLiveLayout() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent*) override { updateDisplayMode(); }

    ECController& controller;
    AppState& state;

    FaultBanner faultBanner{controller, this};
    HardwareGeneration hardwareGeneration{controller};
    PowerManager powerManager{controller, faultBanner};
    InstrumentKeys instrumentKeys{controller, faultBanner};
    AlarmTone tone{controller};

    StatusBar statusBar{controller, powerManager, this};
    ChannelBar channelBar{this};
    DisplayArea displayArea{this};
    MainButtonPanel mainbtnpanel{state, this};
    AlarmInfoDisplay alarm_info{this};
    SoftKeyBar buttonpanel{state, this};

    Screen* app_list;
    Screen* tech_list;
    Screen* tech_view;
    Screen* tools_view;
    Screen* probe_info;

    StandaloneSetters setters{controller, this};
    Popups popups{state, this};
    ValueRequests fname_requester{controller, this};
    Screenshots screenshots{controller, *this, fname_requester};
    OutlineFrame alarm_frame;
    OutlineFrame pic_frame;
    WaitFrame wait_frame{faultBanner, this};
    TouchLock touch_disabler;

    Platform::Timer frameTimer;
};
