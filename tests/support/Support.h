#pragma once

#include "Base/Log.h"

#include <QByteArray>
#include <QSemaphore>
#include <QString>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>

using namespace std::chrono_literals;

void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);

/// A folder that goes with the test.
class TemporaryFolder {
public:
    [[nodiscard]] std::filesystem::path path() const { return folder.path().toStdString(); }
    [[nodiscard]] std::filesystem::path operator/(const std::filesystem::path& inside) const { return path() / inside; }

private:
    QTemporaryDir folder;
};

/// A file or folder of the repository, named from tests/.
[[nodiscard]] std::filesystem::path testSource(const std::filesystem::path& name);

/// Writes a file, making its folders.
void writeFile(const std::filesystem::path& file, const QByteArray& content);
/// Empty when the file is missing.
[[nodiscard]] QByteArray contentOf(const std::filesystem::path& file);
/// The sorted names in a folder; empty when it is missing.
[[nodiscard]] std::vector<std::string> namesIn(const std::filesystem::path& folder);

/// An address in 127.0.0.0/8 that no other running test program has. Each has four, numbered from 0.
[[nodiscard]] std::string ownLoopbackAddress(int which = 0);

/// Holds every worker of the shared pool until `release`, so that work handed to the pool meanwhile waits, and its
/// awaiting coroutine is resumed only by a later turn of the event loop.
class HeldWorkers {
public:
    HeldWorkers();
    ~HeldWorkers() { release(); }
    HeldWorkers(const HeldWorkers&) = delete;
    HeldWorkers& operator=(const HeldWorkers&) = delete;

    /// Returns once the workers and all the work that waited for them are done.
    void release();

private:
    int held;
    QSemaphore released;
};

/// Collects what is logged while it lives.
class LogCapture {
public:
    LogCapture();
    [[nodiscard]] bool contains(std::string_view text) const;
    [[nodiscard]] int count(std::string_view text) const;

private:
    mutable std::mutex mutex;
    std::string lines;
    Base::LogTarget target;
};
