/*
 * Draws a row of dials and turns the selected one, by touch or by keys. The screen itself holds
 * just the selection; the values belong to whoever supplied the dials, whose text functions are
 * asked anew at a repaint and whose turn functions carry out the steps.
 */
#include "Tarvik/Tools/Unit/DialPicker.h"

#include "Tarvik/Widgets/Look/Paint.h"

#include <QBoxLayout>
#include <QMouseEvent>

/// One column for each dial: the up arrow, the value, the down arrow.
class DialPicker::Face final : public QWidget {
public:
    explicit Face(DialPicker& picker) : picker(picker) { setFixedHeight(3 * cellHeight); }

private:
    static constexpr int cellHeight = 72;

    [[nodiscard]] int columns() const { return int(picker.dials.size()); }

    [[nodiscard]] QRectF cell(int column, int row) const
    {
        // The width is extended by one gap because the last column needs none after it: a width of
        // 312 with a gap of, say, 12 and 3 columns gives a pitch of 108 and cells of 96.
        const qreal pitch = qreal(width() + Theme::gap) / columns();
        return QRectF(column * pitch, row * cellHeight, pitch - Theme::gap, cellHeight - Theme::smallGap);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor& ink = Theme::colors().SettingsFontColor;
        for (int column = 0; column < columns(); ++column) {
            for (const int row : {0, 1, 2})
                Paint::rowPlate(painter, cell(column, row), row == 1 && column == picker.current);
            Paint::icon(painter, cell(column, 0), "expand_less", ink, 32);
            Paint::readout(painter, cell(column, 1), picker.dials[column].text(), Theme::entryType, ink, Paint::centre);
            Paint::icon(painter, cell(column, 2), "expand_more", ink, 32);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        picker.current = std::clamp(event->pos().x() * columns() / width(), 0, columns() - 1);
        // Rows 0, 1 and 2 give 1, 0 and -1, so a press on the value selects the dial without
        // turning it.
        picker.turn(1 - event->pos().y() / cellHeight);
    }

    DialPicker& picker;
};

DialPicker::DialPicker(const QString& title, std::vector<Dial> dials) : dials(std::move(dials))
{
    setTitle(title);
    body().addWidget(new Face(*this));
}

void DialPicker::turn(int steps)
{
    if (steps != 0)
        dials[current].turn(steps);
    update();
}

void DialPicker::moveBy(int direction)
{
    if (current + direction < 0 || current + direction >= std::ssize(dials))
        return Cleanup();
    current += direction;
    update();
}
