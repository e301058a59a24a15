#pragma once

#include "CoreTarvik/Data/Calibration/ConductivityCurves.h"
#include "CoreTarvik/Data/Files/BalanceInfo.h"
#include "Utilities/Storage/FileHandler.h"

class ECData;
class TarvoTechnique;
class TechniqueStore;

/// What goes with a technique without being part of it (set-up, balance, underlay), and the calibration files. The
/// first three lie under the names that the technique is stored by, whatever it has been renamed to since.
/// Loading a file that is missing gives false or none and logs nothing.
class SetupStore {
public:
    SetupStore(Utilities::FileHandler& files, TechniqueStore& techniques) : files(files), techniques(techniques) {}

    bool SaveSetup(const ECData& data);
    bool LoadSetup(ECData& data) const;

    bool SaveBalanceInfo(const TarvoTechnique& technique, const BalanceInfo& info);
    [[nodiscard]] std::optional<BalanceInfo> LoadBalanceInfo(const TarvoTechnique& technique) const;

    /// Stores the signal on screen, or with `existing` the underlay that is loaded, for the data set's technique.
    bool SaveUnderlayData(ECData& data, bool existing);
    /// The same for a technique that has just been stored under a new name.
    bool SaveUnderlayData(ECData& data, bool existing, const TarvoTechnique& technique);
    /// Without a file the data set is left with no underlay.
    bool LoadUnderlayData(ECData& data) const;
    void RemoveUnderlayData(ECData& data);

    bool SaveConductivityCalibration(const ECData& data, int channel);
    /// The factory curves for that frequency.
    [[nodiscard]] std::optional<ConductivityCurves> LoadConductivityCalibration(int frequencyHz) const;
    /// Fills the curves of cut-off (Hz) over surface speed (inches per second). False with fewer than two rows.
    bool LoadFilterCalibration(CalibrationCurve& lowPass, CalibrationCurve& highPass) const;
    /// The table has a header line, then speed, low-pass and high-pass on each line. Any other line is passed over.
    static bool readFilterCalibration(const QString& table, CalibrationCurve& lowPass, CalibrationCurve& highPass);

private:
    [[nodiscard]] std::optional<Base::Bytes> read(const TarvoTechnique& technique, const QString& name) const;
    bool write(const TarvoTechnique& technique, const QString& name, Base::ByteView content, const QString& failure);

    Utilities::FileHandler& files;
    TechniqueStore& techniques;
};
