#pragma once

#include "CoreTarvik/Data/RingWindow.h"
#include "CoreTarvik/Model/EcDataPoint.h"

#include <optional>

class ChannelCoils;
class ECData;

/// Where each channel's signal lies on the impedance plane: origin, rotation and scales, by channel index.
/// A change to a merge goes to both its sources, and one to a cross coil to its sister as well.
class DisplayGeometry {
public:
    explicit DisplayGeometry(ECData& data) : data(data) {}

    // In divisions, kept in steps of a half.
    [[nodiscard]] double getOriginOffsetX(int chan) const;
    [[nodiscard]] double getOriginOffsetY(int chan) const;
    void setOriginOffsetX(int chan, double value);
    void setOriginOffsetY(int chan, double value);
    void zeroAllOriginOffsets();

    /// Moves the origin so that the signal at the cursor lies in the middle; from a sweep display, the quietest point
    /// of the cursor's revolution. A conductivity technique is balanced instead. Of an array it takes `coil`, by
    /// default the one under the transverse cursor.
    void centerData(int chan, bool came_from_sweep_display, std::optional<int> coil = std::nullopt);

    /// In degrees. The layer channel gives that of its source.
    [[nodiscard]] float RotationSetting(int chan, int coil = 0) const;
    void rotateBy(int chan, float degrees);
    /// Takes up a change of the angle mode.
    void forceUpdateRotation();

    void scaleVertical(int chan, float scale_by);
    void scaleHorizontal(int chan, float scale_by);

    /// Display units per count, averaged over the coils; none for a channel that does not exist.
    [[nodiscard]] std::optional<PlanePoint> scales(int chan) const;
    [[nodiscard]] float getHorizontalVoltsPerDiv(int chan) const;
    [[nodiscard]] float getVerticalVoltsPerDiv(int chan) const;
    [[nodiscard]] std::optional<float> ConvertScaledHorzToVolts(int chan, float val) const;
    [[nodiscard]] std::optional<float> ConvertScaledVertToVolts(int chan, float val) const;

    /// A raw point as a raw or mix channel would show it; (0, 0) for any other.
    [[nodiscard]] PlanePoint preparedDp(int chan, EcDataPoint point) const;

    /// Hands a cross coil's rotation and scales on to the other channel of its pair.
    void syncSister(int chan);

private:
    void adjust(int chan, const auto& change);
    [[nodiscard]] std::optional<PlanePoint> meanOverSources(int chan, const auto& valueOf) const;
    [[nodiscard]] std::optional<PlanePoint> inVolts(int chan, float scaled) const;
    [[nodiscard]] std::optional<PlanePoint> pointToCenter(int chan, bool came_from_sweep_display,
                                                          std::optional<int> coil);

    ECData& data;
};
