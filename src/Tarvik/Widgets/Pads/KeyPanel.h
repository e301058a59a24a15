#pragma once

#include "Platform/Clock.h"
#include "Tarvik/Widgets/Screen/IArrowKey.h"

#include <QWidget>

/// What the keypad, the address pad and the keyboard share: a grid of keys with one highlight, pressed by touch or by
/// Select, and repeating while a finger holds them. The opener removes a panel when it raises `Enter` or `Cancel`.
class KeyPanel : public QWidget, public IArrowKey {
    Q_OBJECT

public:
    struct Key {
        enum class Style { Character, Word, Confirm };

        int id;
        QRectF cell; ///< In columns and rows of the grid.
        QString label;
        QString icon;
        Style style = Style::Character;
        std::optional<QColor> tint;
    };

    /// The keys that are shown now.
    [[nodiscard]] virtual std::vector<Key> keys() const = 0;
    [[nodiscard]] int activeKey() const { return active; }
    [[nodiscard]] QRectF areaOf(const QRectF& cell) const;

    void select() override;

    [[nodiscard]] QSize sizeHint() const override;

signals:
    void Enter();
    void Cancel();

protected:
    explicit KeyPanel(QWidget* parent);

    /// In columns and rows.
    [[nodiscard]] virtual QSizeF grid() const = 0;
    virtual void press(int id) = 0;
    /// A finger has held the key for half a second (`repeat` 0), and again every 20 ms after that.
    virtual void hold(int /*id*/, int /*repeat*/) {}
    virtual void paintEntry(QPainter& painter) const = 0;

    void setActiveKey(int id);
    /// The plate on which the typed value stands.
    void paintEntryPlate(QPainter& painter, const QRectF& area) const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] std::optional<int> keyAt(const QPointF& point) const;
    void release();
    void paintKey(QPainter& painter, const Key& key) const;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent*) override { release(); }

    int active = -1;
    bool down = false;
    int repeats = 0;
    Platform::Timer holdTimer;
    Platform::Timer releaseTimer;
};
