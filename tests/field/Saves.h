#pragma once

#include "support/Instrument/TestInstrument.h"

#include <map>

/// An instrument with a drive plugged in, everything saved once, and everything changed since. Two are alike to the
/// byte.
struct BusyInstrument : TestInstrument {
    BusyInstrument();

    const std::filesystem::path drive = plugDrive();
    std::filesystem::path recording;
    /// Differs between the first saving and the second.
    char edition = '1';

private:
    void edit(int amount);
};

/// What the operator was given to understand.
enum class Report { Saved, Failed, Nothing };

/// One thing that the instrument writes.
struct Save {
    const char* name;
    Report (*perform)(BusyInstrument&);
};

[[nodiscard]] std::span<const Save> allSaves();

/// The content of each file that a unit has stored, by its path from the unit's root. Temporary files are left out.
using StoredFiles = std::map<std::filesystem::path, QByteArray>;
[[nodiscard]] StoredFiles storedUnder(const std::filesystem::path& root);

/// Checks that no file has gone, that each is wholly as it was `before` or `after`, and that the instrument neither
/// lists a technique that is not there nor offers a temporary file.
void expectOldOrNew(TestUnit& unit, FileHandler& files, const StoredFiles& before, const StoredFiles& after);
