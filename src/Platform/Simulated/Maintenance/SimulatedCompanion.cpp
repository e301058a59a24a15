#include "Platform/Simulated/Maintenance/SimulatedCompanion.h"

#include <fstream>

namespace Platform {

namespace fs = std::filesystem;

SimulatedCompanion::SimulatedCompanion(const Places& places, Clock& clock, IdleDimmer& dimmer, const Calendar& calendar,
                                       SimulatedNetwork& network)
    : places(places), clock(clock), calendar(calendar), exchange(places.local, clock, dimmer)
{
    connect(&exchange, &ExchangeFiles::wiredSetupChanged, this,
            [&network](const WiredSetup& setup) { network.apply(setup); });
    connect(&exchange, &ExchangeFiles::wipeRequested, this, [this] {
        exchange.take(WipeRequestFile);
        wipeCard();
    });
    connect(&exchange, &ExchangeFiles::updateCheckRequested, this, [this] {
        if (!checking)
            checkForUpdates();
    });
}

QCoro::Task<bool> SimulatedCompanion::launch(QString uri)
{
    if (uri != WipeCardUri)
        co_return false;
    const bool elapsed = co_await clock.delay(2000ms, this);
    if (!elapsed)
        co_return false;
    wipeCard();
    co_return true;
}

void SimulatedCompanion::wipeCard() const
{
    std::error_code ignored;
    std::vector<fs::path> contents;
    for (fs::directory_iterator entry(places.documents / Places::CardFolder, ignored);
         entry != fs::directory_iterator(); entry.increment(ignored))
        contents.push_back(entry->path());
    for (const fs::path& item : contents) {
        if (item.filename() != Places::CardMarker)
            fs::remove_all(item, ignored);
    }
}

QCoro::Task<> SimulatedCompanion::checkForUpdates()
{
    exchange.take(UpdateCheckRequestFile);
    checking = true;
    QStringList lines;
    lines << "Starting Windows Update Check"
          << "Initialising and Checking for Updates at " + calendar.localTime().toString("yyyy-MM-dd HH:mm:ss")
          << "Please wait ..."
          << "There are no updates." << UpdateCheckEnd;
    std::ofstream log(places.local / UpdateCheckLog);
    for (const QString& line : lines) {
        log << line.toStdString() << std::endl;
        if (!co_await clock.delay(700ms, this))
            co_return;
    }
    checking = false;
}

} // namespace Platform
