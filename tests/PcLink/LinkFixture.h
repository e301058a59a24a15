#pragma once

#include "PcLink/Messaging/LinkHub.h"
#include "support/Support.h"

#include <QDeadlineTimer>

#include <thread>

using namespace PcLink;

/// A host whose clock the test sets.
struct TestHost final : HostServices {
    explicit TestHost(std::vector<std::string> names = {}) : names(std::move(names)) {}

    std::vector<std::string> hostNames() const override { return names; }
    Uptime uptime() const override { return time; }
    LocalTime localTime() const override { return LocalTime(std::chrono::floor<Ticks>(uptime())); }
    void advance(Uptime by) { time = uptime() + by; }

    std::vector<std::string> names;
    std::atomic<Uptime> time{};
};

inline Bytes fromText(std::string_view text)
{
    return {Base::bytesOf(text).begin(), Base::bytesOf(text).end()};
}

inline Bytes fromHex(const QByteArray& hex)
{
    return fromText(QByteArray::fromHex(hex).toStdString());
}

/// Waits in real time for the link's threads.
[[nodiscard]] inline bool eventually(const std::function<bool()>& condition)
{
    for (const QDeadlineTimer patience(30s); !condition(); std::this_thread::sleep_for(1ms)) {
        if (patience.hasExpired())
            return false;
    }
    return true;
}

/// What `work` throws, which must be a `Failure`; empty when it throws nothing.
template <class Failure = std::exception>
std::string failureOf(const std::function<void()>& work)
{
    try {
        work();
        return {};
    } catch (const Failure& failure) {
        return failure.what();
    }
}
