#pragma once

#include "Tarvik/Tools/ToolsScreens.h"
#include "Tarvik/Widgets/Look/Theme.h"
#include "support/Screen/TestScreens.h"

using Kind = ToolsSettingsControlType;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

/// An instrument on which a test opens a tools screen and works it by keys.
struct ToolsTest : TestScreens, testing::Test {
    ToolsTest()
    {
        state.setPopupHandler([this](PopupSettings popup) { return answer(std::move(popup)); });
    }

    void open(Kind kind, bool navigateToFile = false)
    {
        if (screen)
            screen->dismiss();
        screen = &show(openToolsScreen(kind, navigateToFile));
        runFrame();
    }

    [[nodiscard]] bool closed() const { return !screen || screen->hasEnded(); }
    [[nodiscard]] Screen& front() { return inFront<Screen>(page); }
    [[nodiscard]] RowList& list() { return inFront<RowList>(page); }
    [[nodiscard]] const Row& row(const QString& label)
    {
        return list().rows().at(std::ranges::find(list().rows(), label, &Row::label) - list().rows().begin());
    }

    /// Every label in the list in front, notes included.
    [[nodiscard]] QString texts()
    {
        QStringList labels;
        for (const Row& shown : list().rows())
            labels << shown.label;
        return labels.join(u'\n');
    }

    /// Goes to a row with the arrows.
    void goTo(const QString& label)
    {
        const int wanted = findRow(list(), label);
        ASSERT_NE(wanted, RowList::none) << label.toStdString() << " is not among\n" << texts().toStdString();
        for (int presses = 0; list().current() != wanted && presses < 100; ++presses)
            list().current() < wanted ? screen->arrowDownAsync() : screen->arrowUpAsync();
    }

    void selectRows(const QStringList& labels)
    {
        for (const QString& label : labels) {
            goTo(label);
            screen->select();
            runFrame();
        }
    }

    void finishFileJobs()
    {
        ASSERT_TRUE(runUntil([&] { return files.Processor().Remain() == 0; }));
    }

    void picture(const QString& name)
    {
        Theme::select(Theme::Kind::Light);
        keepPicture(page, "light-" + name);
        Theme::select(Theme::Kind::Dark);
        keepPicture(page, name);
    }

    /// The operator takes `thinkingTime` over a popup, and then presses `button`, unless it is withdrawn meanwhile.
    QCoro::Task<int> answer(PopupSettings popup)
    {
        popups << popup.Message;
        if (popup.Withdrawal.stop_requested())
            co_return 0;
        if (thinkingTime > 0ms) {
            // A withdrawal takes away what the operator is looking at, which ends the wait.
            const QPointer looking = new QObject(&page);
            const std::stop_callback withdrawn(popup.Withdrawal, [this, looking] {
                ++withdrawals;
                if (looking)
                    looking->deleteLater();
            });
            const bool answered = co_await clock.delay(thinkingTime, looking);
            if (!answered)
                co_return 0;
            looking->deleteLater();
        }
        co_return button;
    }

    Opened<Screen> screen;
    SystemOptions& system = controller.System();
    QStringList popups;
    int button = 1;
    std::chrono::milliseconds thinkingTime{};
    /// Of popups taken away while the operator was reading them.
    int withdrawals = 0;
};

/// The drive in use goes alone, or while a second one stays plugged in and is used from then on.
template <class Screens>
struct WhenTheDriveGoes : Screens, testing::WithParamInterface<bool> {
    WhenTheDriveGoes()
    {
        if (this->GetParam())
            this->plugDrive("ZIP");
    }

    static std::string nameOf(const testing::TestParamInfo<bool>& info)
    {
        return info.param ? "WhileAnotherStays" : "Alone";
    }
};
