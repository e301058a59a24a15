#pragma once

#include <atomic>

/// While it lives, it counts each step by which this process changes its storage (making a file or a folder, writing,
/// flushing, renaming) and brings trouble at the chosen one. The steps are the C library's own calls, so the code under
/// test is the code that ships.
class FailingStorage {
public:
    enum class Trouble {
        None,
        Full,     ///< That write is cut short, and nothing finds room from then on.
        Pulled,   ///< Everything fails from then on, even the removal of a temporary file.
        Glitch,   ///< That one step fails.
        PowerCut, ///< The process is killed, in the middle of it if it is a write.
    };

    explicit FailingStorage(Trouble trouble = Trouble::None, int atStep = 0);
    ~FailingStorage();
    FailingStorage(const FailingStorage&) = delete;
    FailingStorage& operator=(const FailingStorage&) = delete;

    [[nodiscard]] int steps() const { return taken; }

    /// From now on a rename that must not replace fails with `error`, as on a file system that cannot refuse by itself.
    void refuseExclusiveRenames(int error) { exclusiveRenameError = error; }
    [[nodiscard]] int exclusiveRenameRefusal() const { return exclusiveRenameError; }

    // For the intercepted calls.
    /// Takes a step. When it is to fail, sets `errno` and gives true.
    [[nodiscard]] bool refuses();
    [[nodiscard]] bool strikesNext() const { return trouble != Trouble::None && taken == atStep; }
    [[nodiscard]] bool isGone() const { return trouble == Trouble::Pulled && taken > atStep; }

private:
    const Trouble trouble;
    const int atStep;
    std::atomic<int> taken = 0;
    std::atomic<int> exclusiveRenameError = 0;
};
