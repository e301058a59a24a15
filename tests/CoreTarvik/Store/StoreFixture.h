#pragma once

#include "CoreTarvik/Store/FileHandler.h"
#include "CoreTarvik/Store/SystemOptions.h"
#include "support/Unit/TestUnit.h"

/// Stands where the controller does, and notes what it is told.
struct RecordingHost : SystemHost {
    std::vector<std::string> calls;
    QString fault;
    PowerSupply supply{.pluggedIn = true};
    bool viewerAllowed = false;
    bool viewerConnected = false;

    void SetNapiActive(bool active) override { viewerAllowed = active; }
    [[nodiscard]] bool IsDesktopConnected() const override { return viewerConnected; }
    void ShowWaitFrame() override { calls.emplace_back("wait"); }
    void HideWaitFrame() override { calls.emplace_back("done"); }
    void ShowFault(const QString& message) override { fault = message; }
    void ResetDisplayOptions() override { calls.emplace_back("options"); }
    void ClearOutAndInstallDefaultTechniques() override { calls.emplace_back("techniques"); }
    void ShowApplicationList() override { calls.emplace_back("list"); }
    [[nodiscard]] PowerSupply powerSupply() const override { return supply; }
    void ClosePowerPin() override { calls.emplace_back("close pin"); }
    void NeverMindReopenPowerPin() override { calls.emplace_back("reopen pin"); }
};

/// A unit with its store and its system options, which have not been started.
struct StoreFixture : testing::Test, TestUnit {
    enum class Card { Absent, Present };

    explicit StoreFixture(Card card = Card::Absent) : files(fitted(card))
    {
        files.OperatorPrompt().setPopupHandler(std::bind_front(&StoreFixture::answer, this));
    }

    /// As at power-on, but with the radios left on.
    void start() { await(system.InitAsync(true, false), 1s); }

    FileHandler files;
    RecordingHost host;
    SystemOptions system{unit, files, host};
    const std::filesystem::path cache = *files.CacheFolder();

    std::vector<PopupSettings> popups;
    /// What the operator does about each popup, and which button they then choose.
    std::function<int()> operatorAnswer = [] { return 0; };

private:
    Platform::Unit& fitted(Card card)
    {
        if (card == Card::Present)
            writeFile(places().documents / "SDCARD/tarvo_sd.txt", "");
        return unit;
    }

    QCoro::Task<int> answer(PopupSettings popup)
    {
        EXPECT_TRUE(popup.IsValid());
        popups.push_back(popup);
        co_return operatorAnswer();
    }
};
