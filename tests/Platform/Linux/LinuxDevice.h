#pragma once

#include "Platform/Linux/LinuxUnit.h"
#include "Platform/Simulated/SteppedClock.h"
#include "support/Support.h"

#include <QProcess>

/// A Linux unit whose bus, sysfs and mount table all lie in a temporary folder.
class LinuxDevice : public testing::Test {
protected:
    ~LinuxDevice() override;

    void startBus();
    /// Starts the bus, the mock of that name, and the unit.
    void startWith(const QString& mock);
    void startUnit();
    /// Starts the mock of that name on the bus that runs.
    void startService(const QString& mock);
    /// Steers the mock (see services.py), and waits until it has done what it says it does.
    void tell(const char* line);
    /// Calls a method as another client of the bus would, and gives the answer as gdbus prints it. The arguments are
    /// written as GVariant texts: `quoted` makes one of a string.
    QString callOnBus(const QString& service, const QString& path, const QString& method,
                      const QStringList& arguments = {});
    [[nodiscard]] static QString quoted(QString text);

    /// Steps the clock while the other processes answer. False when `done` never holds.
    [[nodiscard]] bool eventually(const std::function<bool()>& done);
    /// What the mock has logged so far.
    [[nodiscard]] QByteArray calls() const { return contentOf(folder / "calls"); }
    [[nodiscard]] bool isCalled(const char* text)
    {
        return eventually([&] { return calls().contains(text); });
    }

    template <class T>
    T resultOf(QCoro::Task<T> task)
    {
        if (!eventually([&] { return task.isReady(); }))
            throw std::runtime_error("the call never ended");
        return QCoro::waitFor(std::move(task));
    }

    TemporaryFolder folder;
    const QString address = "unix:path=" + QString::fromStdString(folder / "bus");
    QProcess bus;
    QProcess service;
    LogCapture log;
    Platform::SteppedClock clock;
    std::unique_ptr<Platform::Unit> unit;
};
