#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace PcLink {

/// A callback that equals its own copies and nothing else: keep a copy to remove it from a list again.
template <class... Args>
class Delegate {
public:
    template <class Function>
    requires(!std::is_same_v<Function, Delegate> && std::is_invocable_v<Function&, Args...>) Delegate(Function function)
        : call(std::make_shared<const std::function<void(Args...)>>(std::move(function)))
    {
    }

    void operator()(Args... args) const { (*call)(args...); }
    bool operator==(const Delegate&) const = default;

private:
    std::shared_ptr<const std::function<void(Args...)>> call;
};

/// Callbacks in the order of their adding. They run with no lock held, so they may change the list.
template <class Callback>
class DelegateList {
public:
    void Append(const Callback& callback)
    {
        const std::lock_guard lock(mutex);
        callbacks.push_back(callback);
    }

    /// Takes out the last occurrence.
    void Remove(const Callback& callback)
    {
        const std::lock_guard lock(mutex);
        if (const auto found = std::find(callbacks.rbegin(), callbacks.rend(), callback); found != callbacks.rend())
            callbacks.erase(std::next(found).base());
    }

    [[nodiscard]] bool empty() const { return snapshot().empty(); }

    /// A failure ends the run and passes to the caller.
    void operator()(auto&&... args) const
    {
        for (const Callback& callback : snapshot())
            callback(args...);
    }

private:
    std::vector<Callback> snapshot() const
    {
        const std::lock_guard lock(mutex);
        return callbacks;
    }

    mutable std::mutex mutex;
    std::vector<Callback> callbacks;
};

} // namespace PcLink
