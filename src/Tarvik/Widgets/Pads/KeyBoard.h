#pragma once

#include "Tarvik/Widgets/Look/Theme.h"
#include "Tarvik/Widgets/Pads/KeyPanel.h"
#include "Tarvik/Widgets/Pads/KeyboardLayout.h"
#include "Tarvik/Widgets/Pads/TextLine.h"

/// The on-screen keyboard, in the layout of the interface language. Its switch hands the typing to the system's own
/// input, which is the physical keyboard, and back.
class KeyBoard : public KeyPanel {
    Q_OBJECT

public:
    /// The ids of the keys that are not characters.
    enum SpecialKeys { EnterKey, Backspace, Shift, CancelKey, Left, Right, Symbols, Space, InputSwitch };

    KeyBoard(const QString& text, int maxLength, QWidget* parent = nullptr);

    [[nodiscard]] QString CurrentInputText() const { return line.text(); }
    [[nodiscard]] int caret() const { return line.caret(); }
    /// Shows a dot for each character, for a secret.
    void setMasked(bool on) { masked = on; }

    [[nodiscard]] std::vector<Key> keys() const override;
    void arrowUpAsync() override { moveVertically(-1); }
    void arrowDownAsync() override { moveVertically(1); }
    void arrowLeft() override { moveSideways(-1); }
    void arrowRight() override { moveSideways(1); }

signals:
    void InputTextChanged();

private:
    /// Rows of key ids for the arrow keys. A wide key fills several cells, and all rows are equally long.
    using Cells = std::vector<std::vector<int>>;

    [[nodiscard]] QSizeF grid() const override;
    void press(int id) override;
    void hold(int id, int repeat) override;
    void paintEntry(QPainter& painter) const override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

    [[nodiscard]] int columns() const { return int(layout.plain[1].size()); }
    [[nodiscard]] QString labelOf(int id) const;
    void addCharacterKeys(std::vector<Key>& shown) const;
    void addSpecialKeys(std::vector<Key>& shown) const;
    void edit(int id);
    void announceIf(bool changed);
    void UpdateOSKMode();

    [[nodiscard]] Cells cells() const;
    [[nodiscard]] QPoint activeCell(const Cells& grid) const;
    void moveSideways(int direction);
    void moveVertically(int direction);
    void moveTo(const Cells& grid, QPoint cell);

    [[nodiscard]] QRectF entryArea() const;
    [[nodiscard]] QString shownBefore(int position) const;
    [[nodiscard]] QFont entryFont() const;
    [[nodiscard]] qreal xOf(int position) const;
    bool placeCaretAt(const QPointF& point);

    const KeyboardLayout& layout = KeyboardLayout::of(Aapp::CurrentLanguage());
    TextLine line;
    QPoint lastCell; ///< Which cell of a wide key the arrows came to.
    bool use_osk = false;
    bool masked = false;
};
