#pragma once

#include "CoreTarvik/Data/Calibration/CalibrationCurve.h"
#include "CoreTarvik/Model/DepthCurveSettings.h"

class ECData;

/// The reference defects of a data set, and each channel's depth curve through them, by channel index.
/// Point `which` of every channel was measured on reference defect `which`. The layer channel has no curve.
class DepthCalibration {
public:
    explicit DepthCalibration(ECData& data) : data(data) {}

    /// The depths of the reference defects: in the operator's depth unit, in mils and in percent of the wall.
    [[nodiscard]] const std::vector<double>& DefectRefs() const;
    [[nodiscard]] const std::vector<double>& LenDefectRefs() const { return len_defect_refs; }
    [[nodiscard]] const std::vector<double>& PctDefectRefs() const { return pct_defect_refs; }
    // The curves follow at the next `updateDepthCurves`.
    void setDefectRefs(std::vector<double> depths);
    void setLenDefectRefs(std::vector<double> mils) { len_defect_refs = std::move(mils); }
    void setPctDefectRefs(std::vector<double> percents) { pct_defect_refs = std::move(percents); }
    /// Ascending, and without repeats.
    void SortDefectRefs();

    /// For the operator's depth unit. Off, without points, where there is no curve.
    [[nodiscard]] DepthCurveSettings settings(int chan) const;
    [[nodiscard]] DepthCurveSettings::CurveState DepthCurveState(int chan) const { return settings(chan).state; }
    [[nodiscard]] DepthCurveSettings::CurveType DepthCurveType(int chan) const { return settings(chan).type; }
    [[nodiscard]] DepthCurveSettings::CurveMode DepthCurveMode(int chan) const { return settings(chan).mode; }
    [[nodiscard]] bool HasDepthCurveCalPt(int chan, int which) const { return settings(chan).hasCalPt(which); }

    /// A point of a merge goes to both its sources, but for a multi-drive merge to its reflection channel alone.
    void SetDepthCurveCalPt(int chan, int which, float volts, float angle);
    void RemoveDepthCurveCalPt(int chan, int which);

    /// Null where there is no curve.
    [[nodiscard]] const CalibrationCurve* GetDepthCurve(int chan) const;
    [[nodiscard]] std::optional<double> CalcDepth(int chan, float volts, float angle) const;

    /// Refits every channel's curve.
    void updateDepthCurves();

private:
    [[nodiscard]] bool inPercent() const;
    void editPoints(int chan, const auto& edit);

    ECData& data;
    std::vector<double> len_defect_refs;
    std::vector<double> pct_defect_refs;
};
