#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

/// One row of a `RowList`. Texts are already translated; icons are Material names.
struct Row {
    enum class Kind {
        Menu,    ///< A label at the left and its value in bold at the right.
        Choice,  ///< The same, taller: one of the values to pick from.
        Tile,    ///< A small label over its value. Highlighting does not enlarge it, so that columns stay in line.
        Heading, ///< Names the rows below it. The highlight passes over it.
        Note,    ///< A wrapped text, or with a value a plain fact. The highlight passes over it.
    };
    enum class Tone { Normal, Warning, Good, Bad };
    struct Fact {
        QString label;
        QString value;
    };

    Kind kind = Kind::Menu;
    QString label;
    QString value;
    QString detail;          ///< A quiet second line.
    std::vector<Fact> facts; ///< Quiet lines under the label, in two columns.

    // At most one of these stands in front of the label.
    QString icon;
    std::optional<QColor> swatch;
    QImage picture;

    QString mark;       ///< An icon after the value: a tick, a lock.
    bool opens = false; ///< Shows the arrow of a row that opens something.
    bool enabled = true;
    Tone tone = Tone::Normal;       ///< Of the value and the mark, and of a note's text.
    std::optional<double> progress; ///< A thin bar along the foot, from 0 to 1.
    int height = 0;                 ///< In place of the kind's own.

    QString id;                   ///< When given, the highlight follows the row with this id through a rebuild.
    std::function<void()> action; ///< On a tap or Select.

    [[nodiscard]] bool isSelectable() const { return kind != Kind::Heading && kind != Kind::Note; }
    /// Including the gap below it.
    [[nodiscard]] int heightFor(int width, bool highlighted) const;
    void paint(QPainter& painter, const QRectF& area, bool highlighted) const;
};
