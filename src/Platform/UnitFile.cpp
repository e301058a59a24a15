/*
 * Holds the values of an INI file in memory, laid over defaults, and follows edits of the file by
 * reading it every 250 ms. Reading and writing both go through forEachAssignment, so they agree on
 * what a line means. set edits the text, writes it and reloads at once, and reload signals the
 * keys whose values differ. The mutex guards the values and the list of reported lines.
 */
#include "Platform/UnitFile.h"

#include "Base/Log.h"
#include "Base/SafeFile.h"

#include <QFile>

namespace Platform {
namespace {

constexpr Base::Logger Log{"UnitFile"};

QByteArray contentOf(const std::filesystem::path& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const std::filesystem::path& path, const QByteArray& content)
{
    if (const std::error_code failure = Base::writeFileSafely(path, Base::bytesOf(content)))
        Log.because(failure.message()).error("cannot write {0}", path);
}

/// Calls `visit(key, value, line)` for each line that assigns a value.
void forEachAssignment(QStringList& lines, const auto& visit)
{
    QString section;
    for (QString& line : lines) {
        // A value cannot contain a semicolon, as the rest of the line is a comment. Only the first
        // equals sign divides: "a=b=c" under "[x]" gives the key "x/a" and the value "b=c".
        const QString bare = line.section(u';', 0, 0).trimmed();
        if (bare.startsWith(u'[') && bare.endsWith(u']'))
            section = bare.sliced(1).chopped(1);
        else if (bare.contains(u'='))
            visit(section + '/' + bare.section(u'=', 0, 0).trimmed(), bare.section(u'=', 1).trimmed(), line);
    }
}

std::optional<double> toNumber(const QString& text)
{
    bool parsed = false;
    const double value = text.toDouble(&parsed);
    return parsed && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

} // namespace

UnitFile::UnitFile(std::filesystem::path path, const QByteArray& defaultText, Clock& clock)
    : file(std::move(path)), defaults(parse(defaultText)), poll(clock, 250ms)
{
    if (std::error_code ignored; !std::filesystem::exists(file, ignored))
        write(file, defaultText);
    reload();
    connect(&poll, &Timer::timeout, this, &UnitFile::reload);
    poll.start();
}

QString UnitFile::text(const QString& key) const
{
    const std::scoped_lock lock(mutex);
    return values.value(key);
}

bool UnitFile::flag(const QString& key) const
{
    const QString value = text(key).toLower();
    if (value == "true" || value == "false")
        return value == "true";
    // Anything but the two words, an empty value included, is reported and replaced by the
    // default.
    reportBadValue(key);
    return defaults.value(key) == "true";
}

std::optional<double> UnitFile::number(const QString& key) const
{
    const QString value = text(key);
    if (const std::optional<double> parsed = toNumber(value))
        return parsed;
    // An empty value is a legitimate way to say nothing, so it falls to the default without a
    // report.
    if (!value.isEmpty())
        reportBadValue(key);
    return toNumber(defaults.value(key));
}

void UnitFile::set(const QString& key, const QString& value)
{
    const QString assignment = key.section(u'/', 1) + '=' + value;
    QStringList lines = QString::fromUtf8(contentOf(file)).split(u'\n');
    bool found = false;
    forEachAssignment(lines, [&](const QString& assigned, const QString&, QString& line) {
        if (assigned != key)
            return;
        const qsizetype comment = line.indexOf(u';');
        // The comment keeps its column where it can: at position 10, "a=1" is padded to 10
        // characters, while a longer assignment pushes the comment to the right.
        line = comment < 0 ? assignment : (assignment + ' ').leftJustified(comment) + line.sliced(comment);
        found = true;
    });
    // The key gets a section header of its own at the end, even if that section exists further up;
    // parse merges the two, as each key carries its section's name.
    if (!found)
        lines << '[' + key.section(u'/', 0, 0) + ']' << assignment << "";
    write(file, lines.join(u'\n').toUtf8());
    reload();
}

UnitFile::Values UnitFile::parse(const QByteArray& content)
{
    Values parsed;
    QStringList lines = QString::fromUtf8(content).split(u'\n');
    forEachAssignment(lines, [&](const QString& key, const QString& value, const QString&) { parsed[key] = value; });
    return parsed;
}

void UnitFile::reload()
{
    // Starting from the defaults brings a default back when its line is deleted or the file cannot
    // be read.
    Values now = defaults;
    now.insert(parse(contentOf(file)));
    Values before;
    {
        const std::scoped_lock lock(mutex);
        before = std::exchange(values, now);
    }
    // Signals go out after the lock is released, because slots such as that of SimulatedPins call
    // text, which takes the same mutex.
    for (auto entry = now.cbegin(); entry != now.cend(); ++entry) {
        if (before.value(entry.key()) != entry.value())
            emit changed(entry.key());
    }
}

void UnitFile::reportBadValue(const QString& key) const
{
    const QString line = key + '=' + text(key);
    {
        const std::scoped_lock lock(mutex);
        // Values are looked up again and again, so each bad one is logged once; another bad value
        // of the same key makes a new line and is logged too.
        if (reported.contains(line))
            return;
        reported << line;
    }
    Log.warn("bad value in unit.ini: {0}", line);
}

} // namespace Platform
