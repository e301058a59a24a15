/*
 * Keeps a technique's set-up, balance and underlay files in its cache folder, and reads or writes
 * calibration files in the assets and documents locations. The private read and write choose the
 * folder through TechniqueStore, while the data classes turn content into bytes and back. A set-up
 * is saved with a copy of its technique, and loading uses that copy to drop conductivity points
 * that no longer fit.
 */
#include "CoreTarvik/Store/Files/SetupStore.h"

#include "Base/Log.h"
#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Data/Files/ConductivityFile.h"
#include "CoreTarvik/Data/Files/DataSetup.h"
#include "CoreTarvik/Data/Files/UnderlayFile.h"
#include "CoreTarvik/Store/Files/TechniqueStore.h"
#include "Utilities/Text/Format.h"

namespace {

constexpr Base::Logger Log{"SetupStore"};
constexpr auto setupFile = "datasetup.xml";
constexpr auto balanceFile = "balance_info.dat";
constexpr auto underlayFile = "underlay.dat";

// Hands the result through, so it can close an && chain. Placed after the test for content, it
// logs a file that cannot be parsed, while a missing one stays silent.
bool logUnless(bool succeeded, const char* failure)
{
    if (!succeeded)
        Log.error(failure);
    return succeeded;
}

} // namespace

// Looks the folder up with FindSetupDir, where write uses GetSetupDir, so that loading never makes
// a folder.
std::optional<Base::Bytes> SetupStore::read(const TarvoTechnique& technique, const QString& name) const
{
    return files.ReadFile(techniques.FindSetupDir(technique), name);
}

bool SetupStore::write(const TarvoTechnique& technique, const QString& name, Base::ByteView content,
                       const QString& failure)
{
    return files.WriteFile(techniques.GetSetupDir(technique), name, content, failure);
}

bool SetupStore::SaveSetup(const ECData& data)
{
    const TarvoTechnique& technique = data.Technique();
    // For an empty application the folder lookup falls back to the cache location itself, and the
    // set-up would land outside the applications tree.
    if (technique.CachedApplication().isEmpty() || technique.CachedName().isEmpty())
        return false;
    // Held in a variable so that a failed copy does not keep the set-up from being written; the
    // save still reports false.
    const bool copied = techniques.SaveSetupTechnique(technique);
    return write(technique, setupFile, Base::bytesOf(DataSetup::saveSetup(data)), "failed to save datasetup") && copied;
}

bool SetupStore::LoadSetup(ECData& data) const
{
    const std::optional<Base::Bytes> document = read(data.Technique(), setupFile);
    if (!document || !logUnless(DataSetup::loadSetup(data, *document), "failed to load datasetup"))
        return false;
    // Its points were taken on the coupons and shims of the technique that it was saved with, which may since have
    // been replaced under the same name. One saved with no copy beside it is read as it stands.
    if (const std::unique_ptr<TarvoTechnique> savedWith = techniques.LoadSetupTechnique(data.Technique()))
        data.conductivity().keepOnlyForReferences(*savedWith);
    return true;
}

bool SetupStore::SaveBalanceInfo(const TarvoTechnique& technique, const BalanceInfo& info)
{
    return write(technique, balanceFile, info.writeTo(), "failed to write balanceinfo");
}

std::optional<BalanceInfo> SetupStore::LoadBalanceInfo(const TarvoTechnique& technique) const
{
    const std::optional<Base::Bytes> content = read(technique, balanceFile);
    // Filled in place, and given out only if the whole read succeeds.
    BalanceInfo info;
    if (content && logUnless(info.readFrom(*content), "failed to read balanceinfo"))
        return info;
    return std::nullopt;
}

bool SetupStore::SaveUnderlayData(ECData& data, bool existing)
{
    return SaveUnderlayData(data, existing, data.Technique());
}

bool SetupStore::SaveUnderlayData(ECData& data, bool existing, const TarvoTechnique& technique)
{
    // Without content nothing is written, and an underlay file from an earlier save stays.
    const std::optional<Base::Bytes> content = UnderlayFile::saveForUnderlay(data, existing);
    return content && write(technique, underlayFile, *content, "failed to write underlay_data");
}

bool SetupStore::LoadUnderlayData(ECData& data) const
{
    // Cleared before the file is looked for, or a technique without one would keep showing the
    // previous underlay.
    data.clearUnderlayData();
    const std::optional<Base::Bytes> content = read(data.Technique(), underlayFile);
    return content && logUnless(UnderlayFile::readUnderlayData(data, *content), "failed to read underlay_data");
}

void SetupStore::RemoveUnderlayData(ECData& data)
{
    data.clearUnderlayData();
    // The file has to go too, or the next LoadUnderlayData would bring the underlay back.
    files.DeleteItem(files.GetFile(techniques.FindSetupDir(data.Technique()), underlayFile), false);
}

bool SetupStore::SaveConductivityCalibration(const ECData& data, int channel)
{
    // The channel only supplies the frequency for the file name, and an unknown one ends the save
    // here. LoadConductivityCalibration does not read this file back: it looks in the assets, for
    // a name without the technique's.
    const TarvoTechChannel* const source = data.Technique().GetChan(channel);
    return source &&
           files.WriteFile(files.GetFolder(files.DocumentsLibrary(), files.InfoFolderName),
                           Utilities::format("{0} calpts{1}kHz.xml", data.Technique().Name(), source->Freq() / 1000),
                           Base::bytesOf(ConductivityFile::write(data.conductivity().points())),
                           "failed to save conductivity calibration", "calpts_TMP.xml");
}

std::optional<ConductivityCurves> SetupStore::LoadConductivityCalibration(int frequencyHz) const
{
    // Whole kilohertz: 60000 gives calpts60kHz.xml, and 1500 gives calpts1kHz.xml.
    const QString name = Utilities::format("calpts{0}kHz.xml", frequencyHz / 1000);
    const std::optional<Base::Bytes> document = files.ReadFile(files.AssetsFolder(), name);
    if (!document)
        return std::nullopt;
    std::optional<ConductivityCurves> curves = ConductivityFile::read(*document);
    if (!curves)
        Log.error("failed to load conductivity calibration: {0}", name);
    return curves;
}

bool SetupStore::LoadFilterCalibration(CalibrationCurve& lowPass, CalibrationCurve& highPass) const
{
    const std::optional<QString> table = files.ReadTextFile(files.AssetsFolder(), "filtercalibration.csv");
    return table && logUnless(readFilterCalibration(*table, lowPass, highPass), "failed to load filter calibration");
}

bool SetupStore::readFilterCalibration(const QString& table, CalibrationCurve& lowPass, CalibrationCurve& highPass)
{
    // Both curves are replaced before any row is read, so a table that is refused still costs the
    // caller the old ones. A missing file leaves them alone.
    lowPass = highPass = CalibrationCurve(CalibrationCurve::Type::Linear, CalibrationCurve::Mode::Single);
    for (const QString& line : table.split('\n').mid(1)) {
        const QStringList fields = line.split(',');
        // A missing field is read as empty text, so a short line gets as far as the size test
        // below.
        const auto number = [&](int index) { return Utilities::Culture::invariant().parseNumber(fields.value(index)); };
        const std::optional<double> speed = number(0), low = number(1), high = number(2);
        // A row counts for both curves or neither: 10,100,2000 adds 100 to the low-pass and 2000
        // to the high-pass curve, both at speed 10.
        if (fields.size() == 3 && speed && low && high) {
            lowPass.addRef(*speed, *low);
            highPass.addRef(*speed, *high);
        }
    }
    // The same rows feed both curves, so one count answers for the two.
    return lowPass.NumRefs() > 1;
}
