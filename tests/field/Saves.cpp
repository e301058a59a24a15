/*
 * Performs the saves of an instrument, and checks that a unit's stored files come wholly from one
 * of two snapshots. BusyInstrument edits itself, runs each Save once, then edits again, so that a
 * Save taken from allSaves() afterwards has old files to meet and different content to write.
 * storedUnder() takes the snapshots and expectOldOrNew() compares a unit with two of them. Several
 * saves are judged by `faults`, so it has to be cleared before they are performed.
 */
#include "Saves.h"

#include "Base/SafeFile.h"
#include "PcLink/FileTransfer/ReceivedFile.h"

#include <QImage>

namespace fs = std::filesystem;

namespace {

using Bench = BusyInstrument;

Report reportOf(bool saved)
{
    return saved ? Report::Saved : Report::Failed;
}

Report reportIn(const QString& message)
{
    // The beginning decides: "Saved run" is a success, other text a failure, and no text means
    // that the operator was told nothing. Callers join several messages into one, so a fault
    // raised ahead of the save's own message makes it a failure.
    return message.isEmpty() ? Report::Nothing : reportOf(message.startsWith("Saved"));
}

/// For work of which the operator hears only when it fails.
Report silentUnlessFailed(Bench& bench)
{
    return reportOf(bench.faults.isEmpty());
}

Report saveTechnique(Bench& bench)
{
    if (bench.controller.SaveTechnique())
        return Report::Saved;
    return bench.faults.isEmpty() ? Report::Nothing : Report::Failed;
}

Report saveUnderNewName(Bench& bench)
{
    // The edition gives "Wing 1" at the first saving and "Wing 2" at the second, so the second is
    // again a new name.
    bench.technique.setName(QString("Wing ") + bench.edition);
    return saveTechnique(bench);
}

template <void (ECController::*request)()>
Report saveWhenIdle(Bench& bench)
{
    (bench.controller.*request)();
    // The call above merely requests the save. The frames of this second give it time to happen,
    // and the faults say nothing about it before that.
    bench.runFor(1s);
    return silentUnlessFailed(bench);
}

template <bool onUsb>
Report saveRecording(Bench& bench)
{
    bench.controller.System().setWriteToUsb(onUsb);
    emit bench.state.saveFileAction();
    bench.controller.FileNameEntryDone("run");
    bench.controller.System().setWriteToUsb(false);
    return reportIn(bench.faults.join(""));
}

Report exportCsv(Bench& bench)
{
    bench.controller.SaveCSVDataFile(bench.recording);
    return reportIn(bench.faults.join(""));
}

Report saveScreenshot(Bench& bench)
{
    QImage image(48, 80, QImage::Format_RGB32);
    image.fill(bench.edition);
    return reportIn(bench.await(bench.files.SaveImageToFile(bench.controller.System(), image, "", "", "screen")));
}

Report copy(Bench& bench, const fs::path& file, const fs::path& into)
{
    Utilities::BackgroundFileProcessor& queue = bench.files.Processor();
    queue.QueueCopy(file, into, true);
    queue.Kickoff();
    EXPECT_TRUE(bench.runUntil([&] { return queue.Remain() == 0; }));
    return reportOf(queue.Messages().empty());
}

template <int size>
Report receiveUpload(Bench& bench)
{
    try {
        const std::filesystem::path destination = bench.recording.parent_path() / fmt::format("uploaded {}.tvk", size);
        PcLink::FileTransfer::ReceivedFile file(bench.root / "temp", size, Base::identityOf(destination));
        EXPECT_TRUE(file.AddData(0, Base::bytesOf(QByteArray(size, bench.edition))));
        return file.MoveToDestination(destination) ? Report::Saved : Report::Failed;
    } catch (const std::exception&) {
        return Report::Failed;
    }
}

/// A data file says when it was saved, and the simulated calendar starts from the host's.
QByteArray timelessContentOf(const fs::path& file)
{
    // The time takes 8 bytes from offset 6. They are cut from any .tvk file, so a copy of the
    // 600'000 bytes of long.tvk counts as 599'992 here, alike in both snapshots.
    return file.extension() == ".tvk" ? contentOf(file).remove(6, 8) : contentOf(file);
}

const Save saves[] = {
    {"Setup", saveWhenIdle<&ECController::RequestSetupSave>},
    {"DisplayOptions", saveWhenIdle<&ECController::RequestOptionsSave>},
    {"SystemOptions", [](Bench& b) { return reportOf(b.files.SaveSystem(b.controller.System())); }},
    {"Underlay", [](Bench& b) { return reportOf(b.files.SaveUnderlayData(b.data, false)); }},
    {"NewTechnique", saveUnderNewName},
    {"Technique", saveTechnique},
    {"Recording", saveRecording<false>},
    {"RecordingOnUsb", saveRecording<true>},
    {"Csv", exportCsv},
    {"Screenshot", saveScreenshot},
    {"Import", [](Bench& b) { return copy(b, b.root / "given/long.tvk", b.recording.parent_path()); }},
    {"Export", [](Bench& b) { return copy(b, b.root / "given/long.tvk", b.drive); }},
    {"SmallUpload", receiveUpload<1000>},
    {"LargeUpload", receiveUpload<200'000>},
};

} // namespace

BusyInstrument::BusyInstrument()
{
    edit(1);
    // Set before the saves are run, since the CSV export, the import and the uploads take their
    // path or folder from it.
    recording = saveDataFile("first");
    for (const Save& save : saves) {
        faults.clear();
        EXPECT_EQ(save.perform(*this), Report::Saved) << save.name;
    }
    // The edition changes before edit(2), which fills long.tvk with it.
    edition = '2';
    edit(2);
    faults.clear();
}

void BusyInstrument::edit(int amount)
{
    technique.setGain(10 + amount);
    record(amount * 100ms);
    runFor(1s);
    data.channel(0).coils().setRotation(10.f * amount);
    options.setLengthUnit(amount == 1 ? LengthUnit::INCH : LengthUnit::MM);
    // `given` is not among the folders that storedUnder() walks, so this source file is in no
    // snapshot.
    writeFile(root / "given/long.tvk", QByteArray(600'000, edition));
}

std::span<const Save> allSaves()
{
    return saves;
}

StoredFiles storedUnder(const fs::path& root)
{
    StoredFiles stored;
    for (const char* place : {"documents", "pictures", "usb"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / place)) {
            // Paths relative to the root let snapshots of different units be compared.
            if (entry.is_regular_file() && !Base::isTemporaryName(entry))
                stored[entry.path().lexically_relative(root)] = timelessContentOf(entry);
        }
    }
    return stored;
}

void expectOldOrNew(TestUnit& unit, FileHandler& files, const StoredFiles& before, const StoredFiles& after)
{
    const StoredFiles found = storedUnder(unit.root.path());
    for (const auto& [file, content] : before)
        EXPECT_TRUE(found.contains(file)) << file << " has gone";
    for (const auto& [file, content] : found) {
        // The whole content must come from one snapshot: a file that is part old and part new, or
        // cut short, matches neither. A file found in `after` alone passes as well.
        const auto asIn = [&](const StoredFiles& whole) { return whole.contains(file) && whole.at(file) == content; };
        EXPECT_TRUE(asIn(before) || asIn(after))
            << file << " is neither old nor new, at " << content.size() << " bytes";
        for (const fs::path& listed : Utilities::filesIn((unit.root / file).parent_path()))
            EXPECT_FALSE(Base::isTemporaryName(listed)) << listed << " is listed";
    }

    const QString application = "Surface Cracks";
    for (const QString& name : files.GetTechniqueNames(application)) {
        EXPECT_TRUE(
            FileHandler::LoadTechnique(files.GetApplicationFolder(application, false), application, name, false))
            << name.toStdString() << " is listed and cannot be loaded";
    }
}
