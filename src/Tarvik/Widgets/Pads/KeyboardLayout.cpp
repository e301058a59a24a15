#include "Tarvik/Widgets/Pads/KeyboardLayout.h"

namespace {

constexpr QStringView digits = u"1234567890";
constexpr QStringView usualShifted = u"!@#$%^&*()";

constexpr KeyboardLayout english{
    {digits, u"qwertyuiop", u"asdfghjkl", u"zxcvbnm"},
    usualShifted,
    {digits, u"        -+", u"", u"      ."},
};
constexpr KeyboardLayout french{
    {digits, u"azertyuiop", u"qsdfghjkl", u"wxcvbnm"},
    usualShifted,
    {digits, u"äëïüÿ   -+", u"âêîôûœ", u"àèùéçæ."},
};
constexpr KeyboardLayout german{
    {digits, u"qwertzuiop", u"asdfghjkl", u"yxcvbnm"},
    u"!@~$%&/()=",
    {digits, u"        -+", u"äẞ", u"öü    ."},
};
constexpr KeyboardLayout spanish{
    {digits, u"qwertyuiop", u"asdfghjklñ", u"zxcvbnm"},
    usualShifted,
    {digits, u"        -+", u"áéíó", u"úü    ."},
};
constexpr KeyboardLayout portuguese{
    {digits, u"qwertyuiop", u"asdfghjklç", u"zxcvbnm"},
    usualShifted,
    {digits, u"-+éê üúíóô", u"áãâà    õ", u"      ."},
};
constexpr KeyboardLayout russian{
    {u"ё1234567890", u"йцукенгшщзхъ", u"фывапролджэ", u"ячсмитьбю"},
    u"Ё!\"№;%:?*()",
    {u" 1234567890", u"        -+", u"", u"      ."},
};

} // namespace

const KeyboardLayout& KeyboardLayout::of(Aapp::Language language)
{
    switch (language) {
    case Aapp::Language::FRENCH: return french;
    case Aapp::Language::GERMAN: return german;
    case Aapp::Language::SPANISH: return spanish;
    case Aapp::Language::PORTUGUESE: return portuguese;
    case Aapp::Language::RUSSIAN: return russian;
    default: return english;
    }
}

QString KeyboardLayout::label(int row, int column, bool shifted, bool symbolsLayer) const
{
    const QStringView characters = (symbolsLayer ? symbols : plain)[row];
    if (column >= characters.size() || characters[column] == u' ')
        return {};
    const QChar character = characters[column];
    if (!shifted)
        return character;
    if (row == 0)
        return shiftedNumberRow[column];
    // The sharp s is the one key whose capital is unshifted.
    return character.isUpper() ? character.toLower() : character.toUpper();
}
