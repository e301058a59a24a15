/*
 * Writes a date in two steps. A form of one letter is first exchanged for a picture, taken from
 * the culture's language or fixed for the sortable forms; a longer form already is the picture.
 * The picture is then cut into runs of equal letters, and each run becomes a part of the date or
 * is copied unchanged.
 */
#include "Utilities/Text/DateFormat.h"

namespace Utilities {
namespace {

struct DatePictures {
    QLocale::Language language;
    const char* date;
    const char* shortTime;
    const char* longTime;
};

// Looked up by language alone, so "pt-BR" and "pt-PT" share a row. The first row also serves the
// languages that are not listed and must stay first.
constexpr DatePictures cultures[] = {
    {QLocale::C, "MM/dd/yyyy", "HH:mm", "HH:mm:ss"},      {QLocale::English, "M/d/yyyy", "h:mm tt", "h:mm:ss tt"},
    {QLocale::French, "dd/MM/yyyy", "HH:mm", "HH:mm:ss"}, {QLocale::German, "dd.MM.yyyy", "HH:mm", "HH:mm:ss"},
    {QLocale::Spanish, "dd/MM/yyyy", "H:mm", "H:mm:ss"},  {QLocale::Chinese, "yyyy/M/d", "H:mm", "H:mm:ss"},
    {QLocale::Japanese, "yyyy/MM/dd", "H:mm", "H:mm:ss"}, {QLocale::Portuguese, "dd/MM/yyyy", "HH:mm", "HH:mm:ss"},
    {QLocale::Russian, "dd.MM.yyyy", "H:mm", "H:mm:ss"},
};

QString pictureOf(const QString& form, const Culture& culture)
{
    const auto* found = std::ranges::find(cultures, culture.locale().language(), &DatePictures::language);
    const DatePictures& own = found == std::end(cultures) ? cultures[0] : *found;
    // An empty form counts as "G". A longer one maps to the null character, which reaches the
    // default and returns the form itself.
    switch (form.isEmpty() ? u'G' : form.size() == 1 ? form.front().unicode() : u'\0') {
    case u'd': return own.date;
    case u't': return own.shortTime;
    case u'T': return own.longTime;
    case u'g': return QString(own.date) + ' ' + own.shortTime;
    case u'G': return QString(own.date) + ' ' + own.longTime;
    case u's': return "yyyy-MM-ddTHH:mm:ss";
    case u'u': return "yyyy-MM-dd HH:mm:ssZ";
    case u'o': return "yyyy-MM-ddTHH:mm:ss.fffffffK";
    default: return form;
    }
}

QString zoneOf(const QDateTime& time)
{
    if (time.timeSpec() == Qt::UTC)
        return "Z";
    // The sign is written separately, so the division works on a positive count: an offset of
    // -12600 seconds is 210 minutes and gives "-03:30".
    const int minutes = std::abs(time.offsetFromUtc()) / 60;
    return QString::asprintf("%c%02d:%02d", time.offsetFromUtc() < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

/// What a run of `count` equal letters stands for.
QString field(QChar letter, int count, const QDateTime& time, const QLocale& locale)
{
    // The run's length is the least width, not a limit: in March "M" gives "3" and "MM" gives
    // "03", while "M" in December still gives "12".
    const auto padded = [count](int value) { return QString::number(value).rightJustified(count, u'0'); };
    const auto length = count == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
    const QDate date = time.date();
    const QTime clock = time.time();
    switch (letter.unicode()) {
    case u'y': return padded(count > 2 ? date.year() : date.year() % 100);
    case u'M': return count > 2 ? locale.monthName(date.month(), length) : padded(date.month());
    case u'd': return count > 2 ? locale.dayName(date.dayOfWeek(), length) : padded(date.day());
    case u'H': return padded(clock.hour());
    // Maps 0 to 12, 12 to 12 and 13 to 1, as a twelve-hour clock has no hour zero.
    case u'h': return padded((clock.hour() + 11) % 12 + 1);
    case u'm': return padded(clock.minute());
    case u's': return padded(clock.second());
    // Milliseconds are the finest part, so longer runs are filled with zeros and shorter ones cut,
    // not rounded: 7 ms gives "0070000" for seven letters and "00" for two.
    case u'f': return QString::asprintf("%03d", clock.msec()).leftJustified(count, u'0', true);
    case u't': return clock.hour() < 12 ? locale.amText() : locale.pmText();
    case u'K': return zoneOf(time);
    // Separators pass through here, and so do the "T" and "Z" of the sortable pictures.
    default: return QString(count, letter);
    }
}

} // namespace

QString formatDate(const QDateTime& time, const QString& form, const Culture& culture)
{
    const QString picture = pictureOf(form, culture);
    QString text;
    for (auto run = picture.begin(); run != picture.end();) {
        // The run's first letter equals itself, so `end` lies beyond `run` and the loop advances.
        const auto end = std::find_if(run, picture.end(), [&](QChar letter) { return letter != *run; });
        text += field(*run, int(end - run), time, culture.locale());
        run = end;
    }
    return text;
}

} // namespace Utilities
