#pragma once

#include <QObject>
#include <QString>

#include <map>
#include <optional>

namespace Utilities {
class XmlElement;
class XmlWriter;
} // namespace Utilities

/// What was measured on a reference defect.
struct volts_angle_pair {
    float volts = 0;
    float angle = 0; ///< Degrees.

    bool operator==(const volts_angle_pair&) const = default;
};

/// What defines the curve that turns a channel's reading into a defect depth.
class DepthCurveSettings {
    Q_GADGET

public:
    /// The reading that depth follows from.
    enum class CurveState { Off, Volts, Angle };
    Q_ENUM(CurveState)
    enum class CurveType { Velmar, Quadratic, Linear };
    Q_ENUM(CurveType)
    enum class CurveMode { BestFit, Continuous };
    Q_ENUM(CurveMode)

    CurveState state = CurveState::Off;
    CurveType type = CurveType::Velmar;
    CurveMode mode = CurveMode::BestFit;
    /// By the index of the reference defect.
    std::map<int, volts_angle_pair> cal_pts;

    void setCalPt(int index, float volts, float angle) { cal_pts[index] = {volts, angle}; }
    [[nodiscard]] bool hasCalPt(int index) const { return cal_pts.contains(index); }
    [[nodiscard]] std::optional<volts_angle_pair> getCalPt(int index) const;
    void removeCalPt(int index) { cal_pts.erase(index); }
    void clearCalPts() { cal_pts.clear(); }

    /// The readings over which the curve is evaluated: those of the points, with a margin.
    [[nodiscard]] float minVoltsInput() const { return 0; }
    [[nodiscard]] float maxVoltsInput() const;
    [[nodiscard]] float minAngleInput() const;
    [[nodiscard]] float maxAngleInput() const;

    /// Translated, such as "Volts (Best Fit)".
    [[nodiscard]] static QString Descriptor(CurveState state, CurveType type, CurveMode mode);

    /// Writes attributes on the element that the caller has opened.
    void saveTo(Utilities::XmlWriter& writer) const;
    /// Throws `Base::CorruptData`.
    void loadFrom(const Utilities::XmlElement& element, bool pointsOnly);
};
