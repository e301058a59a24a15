/*
 * Shows what is installed and how the unit is doing, as rows that refresh builds from the version
 * texts and the current readings. The constructor fills in the versions it can get at once, while
 * the package list arrives through a coroutine that completes two of the texts and refreshes. A
 * timer compares the readings five times a second and refreshes when their text has changed, until
 * the screen ends.
 */
#include "Tarvik/Tools/Unit/AboutControl.h"

#include "Base/Log.h"
#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Model/VersionInformation.h"
#include "Tarvik/Tools/Common/DocumentView.h"

using namespace std::chrono_literals;

namespace {

constexpr Base::Logger Log{"AboutControl"};

/// A drive asks for the list of packages by holding this file.
constexpr auto packageLog = "LogInstalledPackages.txt";
constexpr auto developmentMark = " (DEV)";

/// "2.03:04:05"; the days only when there are any.
QString spanText(std::chrono::seconds span)
{
    // 183845 s is 2 days and 11045 s, which gives "2.03:04:05".
    const QString time = AppState::SecondsToString(int((span % 24h).count()));
    return span < 24h ? time : QString::number(span / 24h) + '.' + time;
}

Row fact(const char* label, const QString& value)
{
    return {.kind = Row::Kind::Note, .label = Aapp::Translate(label), .value = value};
}

} // namespace

AboutControl::AboutControl()
    : tick(clock(), 200ms), OSVersion(controller.Unit().system().operatingSystemVersion()),
      SWVersion(VersionInformation::CurrentSwVersion()), FPGAVersion(controller.Instrument().inquiry().FPGAVersion)
{
    setSoftKeys();
    connect(&tick, &Platform::Timer::timeout, this, [this] {
        if (readings() != shownReadings)
            refresh();
    });
    tick.start();
    // Adds to SWVersion without refreshing, so it comes before the package query, which ends in a
    // refresh.
    readBuildDate();
    readInstalledPackages();
}

void AboutControl::refresh()
{
    setTitle(Aapp::Translate("Status and Information"));
    std::vector rows{heading(TR_KEY("System")), fact(TR_KEY("OS Version"), OSVersion),
                     fact(TR_KEY("SW Version"), SWVersion), fact(TR_KEY("FPGA Version"), FPGAVersion),
                     fact(TR_KEY("System Version"), SabrelVersion)};
    if (const QString serial = controller.State().SerialNumber(); !serial.isEmpty())
        rows.push_back(fact(TR_KEY("Serial Number"), serial));
    rows.push_back(heading(TR_KEY("Status")));
    // Kept for the timer to compare with, so it has to be the very text that the rows below are
    // made from.
    shownReadings = readings();
    for (const QString& line : shownReadings.split(u'\n'))
        addNote(rows, line);
    rows.push_back(opener(TR_KEY("License Terms"), "gavel", {}, [this] { showLicences(); }));
    present(std::move(rows));
}

QString AboutControl::readings() const
{
    const AppState& state = controller.State();
    return Aapp::Translate("Total Runtime {0}, Acquire Time {1}", spanText(controller.TotalRuntime()),
                           spanText(controller.TotalAcqtime())) +
           '\n' +
           Aapp::Translate("Temperatures: CPU {0} c, FPGA {1} c", temperatureText(state.CPUTemp(), Aapp::Culture()),
                           state.Status().FPGATemp);
}

void AboutControl::readBuildDate()
{
    if (const std::optional<QString> date = FileHandler::ReadTextFile(files.AssetsFolder(), "BuildDate.txt"))
        SWVersion += ", " + date->trimmed().replace(u'T', u' ') + "UTC";
    else
        Log.info("loading build date");
}

QCoro::Task<> AboutControl::readInstalledPackages()
{
    // The screen may be deleted during the wait, so no member may be used after it until self has
    // been tested; for the same reason self comes before hasEnded in the condition.
    const QPointer self(this);
    const std::optional<QString> packages = co_await controller.Unit().updateTool().installedPackages();
    if (!packages)
        Log.error("loading ffu/sabrel versions");
    if (!packages || !self || hasEnded())
        co_return;

    // Appended to the text already there, so a second call would add it twice.
    if (const std::optional<QString> image = Platform::UpdateTool::imageVersion(*packages))
        OSVersion += " FFU " + *image + (controller.State().IsDevFFU() ? developmentMark : "");
    // The first three characters give way to "1.": "10.4.2" becomes "1.4.2", while "99.4.2" is
    // kept whole and marked as a development version.
    if (const std::optional<QString> companion = Platform::UpdateTool::companionVersion(*packages))
        SabrelVersion = companion->startsWith("99.") ? *companion + developmentMark : "1." + companion->mid(3);
    refresh();
    if (FileHandler::GetFile(files.GetUSBRoot(), packageLog))
        files.CreateTextFile(files.GetUSBRoot(), packageLog, *packages);
}

void AboutControl::showLicences()
{
    const std::optional<QString> notice = FileHandler::ReadTextFile(files.AssetsFolder(), "Licences.html");
    if (!notice)
        Log.error("Failed to load the licence notice");
    // Without a notice the view opens empty.
    openChild(new DocumentView(Aapp::Translate("License Terms"), notice.value_or(QString()), TextPane::Look::Themed,
                               DocumentView::OtherKeys::DoNothing));
}
