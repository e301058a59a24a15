/*
 * Runs the surroundings of a Linux unit under test: a private dbus-daemon, a Python process that
 * mocks one service, and the unit itself, set up on paths in a temporary folder. The bus must run
 * before the mock, and the mock before the unit. The mock's standard output goes to the file
 * "calls", which serves as the record of calls and as the sign that it is ready.
 */
#include "LinuxDevice.h"

#include <QDeadlineTimer>
#include <QThread>

LinuxDevice::~LinuxDevice()
{
    // The unit goes first, while its bus and services are still there to answer it.
    unit.reset();
    for (QProcess* process : {&service, &bus}) {
        // A kill also ends a mock that a test has stopped with SIGSTOP.
        process->kill();
        process->waitForFinished();
    }
    // Lets the calls that were under way fail and end.
    QThread::msleep(20);
    clock.advance(1s);
}

void LinuxDevice::startBus()
{
    // No service folder, so nothing of the host can be activated.
    writeFile(folder / "bus.conf",
              "<busconfig><listen>" + address.toUtf8() +
                  "</listen><policy context='default'>"
                  "<allow own='*'/><allow send_destination='*'/><allow receive_sender='*'/></policy></busconfig>");
    bus.start("dbus-daemon",
              {"--nofork", "--print-address", "--config-file", QString::fromStdString(folder / "bus.conf")});
    // The daemon prints its address once it is listening, so the first output means that clients
    // can connect.
    if (!bus.waitForReadyRead())
        throw std::runtime_error("dbus-daemon did not start");
}

void LinuxDevice::startWith(const QString& mock)
{
    startBus();
    startService(mock);
    startUnit();
}

void LinuxDevice::startService(const QString& mock)
{
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service.setStandardOutputFile(QString::fromStdString(folder / "calls"));
    service.start("/usr/bin/python3",
                  {QString::fromStdString(testSource("Platform/Linux/services.py")), address, mock});
    if (!isCalled("ready\n"))
        throw std::runtime_error("the mock did not start");
}

void LinuxDevice::tell(const char* line)
{
    const QByteArray echo = QByteArray(line) + '\n';
    // The same command may already be in the record, so only a higher count shows that this one
    // was carried out.
    const qsizetype before = calls().count(echo);
    service.write(echo);
    service.waitForBytesWritten();
    // The other commands take effect later, and say nothing.
    if ((echo == "gone\n" || echo == "back\n") && !eventually([&] { return calls().count(echo) > before; }))
        throw std::runtime_error("the mock did not do as told");
}

void LinuxDevice::startUnit()
{
    unit = Platform::makeLinuxUnit(folder / "root", clock, {address, folder / "sys", folder / "mounts"});
}

QString LinuxDevice::callOnBus(const QString& service, const QString& path, const QString& method,
                               const QStringList& arguments)
{
    const QStringList command =
        QStringList{"call", "--address", address, "--dest", service, "--object-path", path, "--method", method} +
        arguments;
    QProcess gdbus;
    gdbus.start("gdbus", command);
    if (!gdbus.waitForFinished())
        throw std::runtime_error("gdbus did not end");
    // Error output is included, so a caller can check a refused call by its text.
    return QString::fromUtf8(gdbus.readAllStandardOutput() + gdbus.readAllStandardError());
}

QString LinuxDevice::quoted(QString text)
{
    // Backslashes are doubled first; the other way round, those added before quotes would be
    // doubled as well.
    return '"' + text.replace('\\', "\\\\").replace('"', "\\\"") + '"';
}

// Gives up after 15 s of real time, but each round sleeps 2 ms and moves the test clock by 10 ms.
// Simulated time thus runs up to five times as fast, as much as 75 s in a full wait, so timers of
// the unit may fire while a test waits.
bool LinuxDevice::eventually(const std::function<bool()>& done)
{
    const QDeadlineTimer patience(15s);
    while (!done()) {
        if (patience.hasExpired())
            return false;
        QThread::msleep(2);
        clock.advance(10ms);
    }
    return true;
}
