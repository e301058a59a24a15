#include "Tarvik/Widgets/Pads/TextLine.h"

bool TextLine::insert(const QString& typed)
{
    const std::u32string fitting = typed.toStdU32String().substr(0, std::max(maxLength - length(), 0));
    characters.insert(at, fitting);
    at += int(fitting.size());
    return !fitting.empty();
}

bool TextLine::backspace()
{
    if (at == 0)
        return false;
    characters.erase(--at, 1);
    // An offered text may be longer than the limit; the first edit cuts it.
    characters.resize(std::min(length(), maxLength));
    setCaret(at);
    return true;
}
