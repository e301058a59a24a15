#pragma once

#include "CoreTarvik/Data/Measure/Measurement.h"
#include "CoreTarvik/Data/Measure/SignalSearch.h"

class ECData;

/// The measurement box of a data set, and what was measured in it. A result is kept until the box or the data change.
class Measurer {
public:
    /// The two stored records: cross coils have one of their own.
    enum WhichMeas { KELL_EXISTING = -2, NORMAL_EXISTING = -1 };

    explicit Measurer(ECData& data) : data(data) {}

    /// Measures a channel, unless its record still holds, and follows the cursor. Null for a channel outside the set.
    const Measurement* measure(int chan);
    /// `measure` of a channel, or a `WhichMeas` record as it stands.
    const Measurement* measurement(int chan = NORMAL_EXISTING);
    void clearMeasurement();

    /// The newest `nslices` of one coil. `nearing_rails` asks for a hardware null. Null outside a noise test.
    const Measurement* gatherNoiseResults(int nslices, int chan, int coil);

    // The box: its length and its centre along the scan, in scans back from the newest, and across it, in fractions.
    // Each reads as far as the data and the visible coils allow.
    [[nodiscard]] int AxialMeasScans() const;
    [[nodiscard]] int AxialMeasEndOffset() const { return limitedEndOffset(axial_meas_end_offset); }
    [[nodiscard]] double TransMeasPctOffset() const;
    [[nodiscard]] double TransMeasPctHt() const;
    void setAxialMeasScans(int scans);
    void setAxialMeasEndOffset(int end_scan_offset);
    void setTransMeasPctOffset(double fraction);
    void setTransMeasPctHt(double fraction);
    /// Each returns whether the size has changed.
    bool scaleMeasBoxAxial(double scale);
    bool scaleMeasBoxTrans(double scale);

    /// Back to the newest scan and the middle coil, with nothing measured.
    void reset();

private:
    /// What the noise test measures in place of the box.
    struct OneCoil {
        int coil;
        int slices;
    };

    const Measurement* measure(int chan, std::optional<OneCoil> only);
    [[nodiscard]] SearchArea placeBox(Measurement& record, const PreparedWindow& window,
                                      std::optional<OneCoil> only) const;
    [[nodiscard]] std::pair<int, int> coilsInBox(int width) const;
    void readSignal(Measurement& record, const SearchArea& area) const;
    [[nodiscard]] bool nearsRails(int chan, const SearchArea& area) const;
    void followCursor(Measurement& record, int width) const;
    [[nodiscard]] bool isKell(int chan) const;
    [[nodiscard]] int limitedEndOffset(int end_scan_offset) const;
    [[nodiscard]] double innerWidth() const;

    ECData& data;
    Measurement normal_meas;
    Measurement kell_meas;
    int axial_meas_end_offset = 0;
    int axial_meas_scans = 30;
    double trans_meas_pct_offset = 0.5;
    double trans_meas_pct_ht = 0.5;
};
