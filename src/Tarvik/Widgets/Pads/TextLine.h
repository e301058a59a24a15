#pragma once

#include <QString>

/// A line being edited, with its caret. Positions and the length limit count characters, never bytes or halves of one.
class TextLine {
public:
    TextLine(const QString& text, int maxLength) : characters(text.toStdU32String()), maxLength(maxLength) {}

    [[nodiscard]] QString text() const { return before(length()); }
    /// The text in front of a position.
    [[nodiscard]] QString before(int position) const
    {
        return QString::fromStdU32String(characters.substr(0, position));
    }
    [[nodiscard]] int length() const { return int(characters.size()); }
    [[nodiscard]] int caret() const { return at; }
    void setCaret(int position) { at = std::clamp(position, 0, length()); }

    // Each tells whether the text changed.
    bool insert(const QString& typed);
    bool backspace();

private:
    std::u32string characters;
    int maxLength;
    int at = length();
};
