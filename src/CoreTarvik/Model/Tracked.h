#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

/// Measured values that lie closer together than this count as the same setting.
constexpr double settingTolerance = 1e-5;

/// Whether two values of a setting differ by enough to be worth saving. A type with a rule of its own overloads it.
template <class T>
[[nodiscard]] bool differs(const T& a, const T& b)
{
    return !(a == b);
}

[[nodiscard]] inline bool differs(float a, float b)
{
    return std::abs(a - b) > settingTolerance;
}

[[nodiscard]] inline bool differs(std::optional<float> a, std::optional<float> b)
{
    return a && b ? differs(*a, *b) : a.has_value() != b.has_value();
}

[[nodiscard]] inline bool differs(const std::vector<double>& a, const std::vector<double>& b)
{
    return !std::ranges::equal(a, b, [](double x, double y) { return std::abs(x - y) <= settingTolerance; });
}

/// A setting together with its saved twin: the value as last loaded or saved.
template <class T>
class Tracked {
public:
    Tracked() = default;
    explicit Tracked(T initial) : current(initial), twin(std::move(initial)) {}

    [[nodiscard]] const T& operator*() const { return current; }
    [[nodiscard]] const T* operator->() const { return &current; }
    [[nodiscard]] const T& saved() const { return twin; }
    [[nodiscard]] bool modified() const { return differs(current, twin); }

    /// False when it already held exactly that value.
    bool set(T value)
    {
        if (value == current)
            return false;
        current = std::move(value);
        return true;
    }

    void setSaved(T value) { twin = std::move(value); }
    void markSaved() { twin = current; }

    void assign(const Tracked& other, bool withTwin)
    {
        current = other.current;
        if (withTwin)
            twin = other.twin;
    }

private:
    T current{};
    T twin{};
};
