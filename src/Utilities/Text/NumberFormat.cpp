/*
 * Writes numbers from their decimal digits instead of their binary value. `Decimal::of` reduces a
 * value to a fixed count of significant digits, `formatDigits` turns the form into a `Picture`,
 * and `write` rounds the digits and lays them out. The `formatNumber` overloads choose the digit
 * count; integers without a form or in hexadecimal take a shorter way.
 */
#include "Utilities/Text/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Utilities {
namespace {

constexpr int floatDigits = 7;
constexpr int doubleDigits = 15;
// Enough for any signed 64-bit value, so integers are not rounded to fewer digits.
constexpr int integerDigits = 19;

/// A number as it would be written by hand: 0.`digits` times ten to the `exponent`.
struct Decimal {
    bool negative = false;
    std::string digits; ///< Without trailing zeros; empty for zero.
    int exponent = 0;

    // Takes the digits from scientific notation: 1234.5 is written as "1.2345...e+03", and without
    // its point and trailing zeros it becomes the digits "12345" with exponent 4. The exponent is
    // one higher than the written one because the point now stands before the first digit.
    static Decimal of(long double value, int significantDigits)
    {
        char text[40];
        const char* const end =
            std::to_chars(text, std::end(text), std::abs(value), std::chars_format::scientific, significantDigits - 1)
                .ptr;
        const std::string scientific(static_cast<const char*>(text), end);
        const std::size_t mark = scientific.find('e');
        Decimal number{value < 0, scientific.substr(0, mark).erase(1, 1), std::stoi(scientific.substr(mark + 1)) + 1};
        number.dropTrailing('0');
        return number;
    }

    [[nodiscard]] int wholeDigits() const { return digits.empty() ? 0 : std::max(exponent, 0); }
    // For 0.05 the digits are "5" and the exponent is -1, which gives two decimals. For 1200 they
    // are "12" and 4, which gives none.
    [[nodiscard]] int decimals() const { return digits.empty() ? 0 : std::max(int(digits.size()) - exponent, 0); }

    /// The digit worth ten to the `power`.
    [[nodiscard]] char digitAt(int power) const
    {
        // For 1234.5, power 0 gives index 3, the "4", and power -1 gives index 4, the "5".
        // Positions outside the stored digits read as zero.
        const int index = exponent - 1 - power;
        return index >= 0 && index < int(digits.size()) ? digits[index] : '0';
    }

    // Rounds by the first digit that is dropped. 2.675 to two places cuts "2675" to "267" and
    // raises the last digit to give 2.68.
    void roundTo(int places)
    {
        if (decimals() <= places)
            return;
        const bool upwards = digitAt(-places - 1) >= '5';
        // The sum is negative when the first digit lies well below the last place kept, as for
        // 0.0005 to two places; then nothing is left and the number becomes zero.
        digits.resize(std::max(exponent + places, 0));
        // Nines cannot be raised by one, so they are dropped and the digit before them takes the
        // carry: 1.996 goes from "199" to "1" and then to "2".
        dropTrailing(upwards ? '9' : '0');
        // No digit is left to take the carry, so a new one starts one place higher: 9.995 becomes
        // the digit "1" with exponent 2, which is 10.
        if (upwards && digits.empty()) {
            digits.push_back('1');
            ++exponent;
        } else if (upwards) {
            ++digits.back();
        }
    }

    void dropTrailing(char digit) { digits.erase(digits.find_last_not_of(digit) + 1); }
};

// The layout of a number, whichever form it came from. The defaults write a whole number with at
// least one digit.
struct Picture {
    int leastWholeDigits = 1;
    int leastDecimals = 0;
    int mostDecimals = 0;
    bool grouped = false;
    QString before;
    QString after;

    /// From a form such as "#,##0.0# Hz".
    static Picture drawn(const QString& form)
    {
        const auto isDigitPart = [](QChar letter) { return QStringView(u"0#.,").contains(letter); };
        const auto first = std::find_if(form.begin(), form.end(), isDigitPart);
        const auto last = std::find_if_not(first, form.end(), isDigitPart);
        const auto point = std::find(first, last, u'.');
        const QStringView whole(first, point);
        const QStringView fraction(point == last ? last : point + 1, last);
        // "#,##0.0# Hz" gives one whole digit, one to two decimals, grouping and " Hz" after the
        // number. Without a "0" in the fraction, `lastIndexOf` returns -1 and the least count
        // becomes 0.
        return {int(whole.count(u'0')),
                int(fraction.lastIndexOf(u'0')) + 1,
                int(fraction.size()),
                whole.contains(u','),
                QStringView(form.begin(), first).toString(),
                QStringView(last, form.end()).toString()};
    }
};

QString write(Decimal number, const Picture& picture, const Culture& culture)
{
    number.roundTo(picture.mostDecimals);
    // The sign is decided after rounding, so -0.004 in the form "0.00" reads "0.00".
    QString text = number.negative && !number.digits.empty() ? "-" + picture.before : picture.before;
    for (int power = std::max(number.wholeDigits(), picture.leastWholeDigits) - 1; power >= 0; --power) {
        text += QLatin1Char(number.digitAt(power));
        // The power counts the digits still to come, so 1234567 gets a separator after the "1" and
        // after the "4".
        if (picture.grouped && power > 0 && power % 3 == 0)
            text += culture.groupSeparator();
    }
    const int decimals = std::max(number.decimals(), picture.leastDecimals);
    if (decimals > 0)
        text += culture.decimalSeparator();
    for (int place = 1; place <= decimals; ++place)
        text += QLatin1Char(number.digitAt(-place));
    return text + picture.after;
}

/// Every significant digit, with an exponent when the number is very large or very small.
QString writeGeneral(Decimal number, int significantDigits, const Culture& culture)
{
    const int power = number.exponent - 1;
    QString scale;
    // A double of 1e15 has power 15 and reads "1E+15", and 0.00001 reads "1E-05", while 0.0001 is
    // still written out. Exponent 1 puts the point behind the first digit.
    if (!number.digits.empty() && (power >= significantDigits || power < -4)) {
        number.exponent = 1;
        scale = QString::asprintf("E%+03d", power);
    }
    return write(number, {.mostDecimals = number.decimals(), .after = scale}, culture);
}

/// The digit count of a form such as "N2": `usual` when the letter stands alone, none for any other form.
std::optional<int> countAfter(QChar letter, const QString& form, int usual)
{
    // Allows the letter and at most two more characters, so "N100" is not a count and is read as a
    // picture.
    if (!form.startsWith(letter, Qt::CaseInsensitive) || form.size() > 3)
        return std::nullopt;
    bool isCount = true;
    const int count = form.size() == 1 ? usual : int(QStringView(form).sliced(1).toUInt(&isCount));
    return isCount ? std::optional(count) : std::nullopt;
}

QString formatDigits(long double value, int significantDigits, const QString& form, const Culture& culture)
{
    // These must be caught before `Decimal::of`, which relies on an exponent in the written text.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";

    const Decimal number = Decimal::of(value, significantDigits);
    if (form.isEmpty())
        return writeGeneral(number, significantDigits, culture);
    if (const auto places = countAfter(u'N', form, 2))
        return write(number, {.leastDecimals = *places, .mostDecimals = *places, .grouped = true}, culture);
    if (const auto places = countAfter(u'F', form, 2))
        return write(number, {.leastDecimals = *places, .mostDecimals = *places}, culture);
    // No decimals are allowed here, so 2.5 in the form "D3" is rounded to "003".
    if (const auto width = countAfter(u'D', form, 1))
        return write(number, {.leastWholeDigits = std::max(*width, 1)}, culture);
    return write(number, Picture::drawn(form), culture);
}

} // namespace

QString formatNumber(std::int64_t value, const QString& form, const Culture& culture)
{
    if (form.isEmpty())
        return QString::number(value);
    if (const auto width = countAfter(u'X', form, 1)) {
        // A negative value that fits 32 bits is written in 32: -1 gives "ffffffff" for "x", not
        // sixteen digits.
        const bool negative32 = value < 0 && value >= INT32_MIN;
        const QString digits = QString::number(negative32 ? quint32(value) : quint64(value), 16);
        return (form.front().isUpper() ? digits.toUpper() : digits).rightJustified(*width, u'0');
    }
    return formatDigits(value, integerDigits, form, culture);
}

QString formatNumber(float value, const QString& form, const Culture& culture)
{
    // The widened value of 0.1f carries further digits of binary error; seven significant digits
    // cut them off and leave 0.1.
    return formatDigits(value, floatDigits, form, culture);
}

QString formatNumber(double value, const QString& form, const Culture& culture)
{
    return formatDigits(value, doubleDigits, form, culture);
}

} // namespace Utilities
