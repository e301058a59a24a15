/*
 * Turns the command line into options or into an exit code: 0 after the help or the version, 2
 * after an error. The first check that fails prints its reason and ends the parse, so options that
 * do come back have a known unit, a root that is not empty and at most one URI.
 */
#include "Tarvik/App/Main/Options.h"

#include "CoreTarvik/Model/VersionInformation.h"

#include <QCommandLineParser>
#include <QStandardPaths>
#include <fmt/core.h>

namespace {

constexpr const char* help = R"(Usage: tarvik [--root DIR] [--unit simulated|linux] [URI]
The operating software of the Tarvik eddy-current instrument.

  --root DIR    the folder that holds the unit's files (default: $XDG_DATA_HOME/tarvik)
  --unit KIND   simulated (the default) touches nothing of the host; linux manages the device itself
  --help        show this text
  --version     show the version
  URI           handed to the program that is already running; tarvik://quit ends it
)";

int refuse(const QString& reason)
{
    fmt::print(stderr, "tarvik: {} Try --help.\n", reason.toStdString());
    // Differs from the 1 that main.cpp gives for a failed start, so a script can tell a bad
    // command line from it.
    return 2;
}

} // namespace

std::variant<Options, int> Options::parse(const QStringList& arguments)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QCommandLineParser parser;
    parser.addOptions(
        {{"root", "", "DIR", dataHome + "/tarvik"}, {"unit", "", "KIND", "simulated"}, {"help", ""}, {"version", ""}});
    // parse() leaves an error to the caller, where process() would print it and end the program
    // itself.
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    // Answered before the values are checked, so `--help` works beside a wrong `--unit`. With both
    // flags set, the help wins.
    if (parser.isSet("help") || parser.isSet("version")) {
        fmt::print("{}", parser.isSet("help")
                             ? help
                             : "Tarvik " + VersionInformation::CurrentSwVersion().toStdString() + '\n');
        return 0;
    }

    const QString unit = parser.value("unit");
    if (unit != "simulated" && unit != "linux")
        return refuse("There is no unit '" + unit + "'.");
    // The default ends in "/tarvik" and is never empty, so an empty root was given as such, as in
    // `--root=`.
    if (parser.value("root").isEmpty())
        return refuse("The root must name a folder.");
    if (parser.positionalArguments().size() > 1)
        return refuse("Give at most one URI.");
    // Without a URI, value(0) gives an empty string.
    return Options{parser.value("root").toStdString(), unit == "linux", parser.positionalArguments().value(0)};
}
