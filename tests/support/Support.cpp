/*
 * Helps tests with readable Qt values in failures, with files, with a blocked thread pool and with
 * a searchable log.
 */
#include "support/Support.h"

#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>

namespace fs = std::filesystem;

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << testing::PrintToString(bytes.toStdString());
}

fs::path testSource(const fs::path& name)
{
    // A program in /build/bin reads from /build/test-sources.
    return fs::path(QCoreApplication::applicationDirPath().toStdString()).parent_path() / "test-sources" / name;
}

void writeFile(const fs::path& file, const QByteArray& content)
{
    fs::create_directories(file.parent_path());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << file;
    ASSERT_EQ(out.write(content), content.size());
}

QByteArray contentOf(const fs::path& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    // With an error code, a missing folder gives an empty iteration instead of an exception.
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(folder, missing))
        names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

HeldWorkers::HeldWorkers() : held(QThreadPool::globalInstance()->maxThreadCount())
{
    // One waiting task for each thread fills the pool, so later tasks queue behind them.
    for (int worker = 0; worker < held; ++worker)
        QThreadPool::globalInstance()->start([this] { released.acquire(); });
}

void HeldWorkers::release()
{
    // The exchange leaves 0, so the destructor's call after an explicit one releases nothing more.
    released.release(std::exchange(held, 0));
    QThreadPool::globalInstance()->waitForDone();
}

std::string ownLoopbackAddress(int which)
{
    // Process numbers have 22 bits at most.
    const auto host = static_cast<unsigned>(QCoreApplication::applicationPid()) << 2 | which;
    // The low two bits hold `which`: process 1000 with `which` 1 makes 4001, hence 127.0.15.161.
    return fmt::format("127.{}.{}.{}", host >> 16 & 0xFF, host >> 8 & 0xFF, host & 0xFF);
}

// `target` is the last member, so it is made after the mutex and text that its callback uses, and
// destroyed before them.
LogCapture::LogCapture()
    : target([this](const Base::LogEvent& event) {
          const std::scoped_lock lock(mutex);
          lines.append(event.message).append("|").append(event.cause).append("\n");
      })
{
}

bool LogCapture::contains(std::string_view text) const
{
    const std::scoped_lock lock(mutex);
    return lines.find(text) != std::string::npos;
}

int LogCapture::count(std::string_view text) const
{
    const std::scoped_lock lock(mutex);
    int found = 0;
    // Matches do not overlap: "aa" is found twice in "aaaa".
    for (auto at = lines.find(text); at != std::string::npos; at = lines.find(text, at + text.size()))
        ++found;
    return found;
}
