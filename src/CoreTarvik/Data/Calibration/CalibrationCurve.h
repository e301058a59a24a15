#pragma once

#include <QString>

#include <limits>
#include <optional>
#include <span>
#include <vector>

/// Turns one quantity into another along a curve through reference points: volts into depth, phase into conductivity,
/// surface speed into a cut-off. It is fitted when it is first asked after a change.
class CalibrationCurve {
public:
    enum class Type {
        WeightedNeighbor, ///< Straight between the points, level outside them.
        Velmar,           ///< (1 + Bx) / (Ax + C)
        Quadratic,
        Linear,
        Power, ///< Ax^exponent + Bx + C
        Constant,
        Error,
    };

    enum class Mode {
        Single,     ///< One best fit.
        Dual,       ///< One on each side of a cut-off.
        Continuous, ///< Through every point, by blending the fits of neighbouring points.
    };

    struct Ref {
        double key = 0;
        double answer = 0;
    };

    CalibrationCurve() = default;
    CalibrationCurve(Type type, Mode mode) : type(type), mode(mode) {}

    /// Which of a family this curve is; for its owner to use.
    double IdValue = 0;
    QString IdString;
    /// Every answer is kept within these.
    double MinAnswer = 0;
    double MaxAnswer = std::numeric_limits<double>::max();

    [[nodiscard]] Type CurveType() const { return type; }
    [[nodiscard]] Mode CurveMode() const { return mode; }
    [[nodiscard]] double PowerExponent() const { return exponent; }
    [[nodiscard]] double DualModeCutoff() const { return dual_mode_cutoff; }
    void setCurveType(Type value) { change(type, value); }
    void setCurveMode(Mode value) { change(mode, value); }
    void setPowerExponent(double value) { change(exponent, value); }
    void setDualModeCutoff(double key) { change(dual_mode_cutoff, key); }

    /// Replaces a point of the same key. A point that is not finite is ignored.
    void addRef(double key, double answer);
    void removeRef(double key);
    void clearRefs() { change(refs, {}); }

    /// By rising key.
    [[nodiscard]] std::span<const Ref> Refs() const { return refs; }
    [[nodiscard]] int NumRefs() const { return static_cast<int>(refs.size()); }
    [[nodiscard]] double RefKey(int which) const { return refs.at(which).key; }
    [[nodiscard]] double RefValue(int which) const { return refs.at(which).answer; }

    // The extremes of the keys and of the answers; 0 without points.
    [[nodiscard]] double DomainMin() const { return refs.empty() ? 0 : refs.front().key; }
    [[nodiscard]] double DomainMax() const { return refs.empty() ? 0 : refs.back().key; }
    [[nodiscard]] double RangeMin() const;
    [[nodiscard]] double RangeMax() const;

    /// 0, within the limits, when there is nothing to fit.
    [[nodiscard]] double getAnswer(double input) const;
    /// None when there is nothing to fit.
    [[nodiscard]] std::optional<double> tryGetAnswer(double input) const;

private:
    /// One fitted segment.
    struct Coefficients {
        double key = 0;
        Type type = Type::Error;
        double A = 0, B = 0, C = 0;
    };

    /// The segments by rising key, and the shifts that keep a Velmar fit away from the origin.
    struct Fitted {
        double key_offset = 0;
        double ans_offset = 0;
        std::vector<Coefficients> segments;
    };

    template <class T>
    void change(T& setting, std::type_identity_t<T> value)
    {
        setting = std::move(value);
        fitted.reset();
    }

    void calcCoefs() const;
    [[nodiscard]] std::vector<std::span<const Ref>> segmentPoints() const;
    [[nodiscard]] Type validateType(std::size_t points) const;
    [[nodiscard]] Coefficients fitSegment(Type as, std::span<const Ref> points) const;
    [[nodiscard]] bool isAsymptotic(const Coefficients& segment, std::span<const Ref> points) const;
    [[nodiscard]] double evaluate(const Coefficients& segment, double input) const;
    [[nodiscard]] double unlimitedAnswer(double input) const;
    [[nodiscard]] double limited(double answer) const;

    Type type = Type::Quadratic;
    Mode mode = Mode::Single;
    double exponent = 0.5551;
    double dual_mode_cutoff = std::numeric_limits<double>::max();
    std::vector<Ref> refs;
    mutable std::optional<Fitted> fitted;
};
