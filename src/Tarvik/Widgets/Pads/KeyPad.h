#pragma once

#include "Tarvik/Widgets/Pads/KeyPanel.h"

/// The numeric keypad. It keeps a typed number within bounds and decimals, and knows nothing of what the number means.
class KeyPad : public KeyPanel {
    Q_OBJECT

public:
    /// The keys in reading order.
    enum KeyInPath {
        SFFX,
        ENT,
        NUM_7,
        NUM_8,
        NUM_9,
        LU,
        NUM_4,
        NUM_5,
        NUM_6,
        LD,
        NUM_1,
        NUM_2,
        NUM_3,
        CAN,
        NUM_0,
        POINT,
        DEL
    };

    struct Setup {
        double MinValue = 0;
        double MaxValue = 0;
        int MaxPrecision = 0; ///< Decimals.
        double StepValue = 1;
        bool ModeIsInt = false;    ///< No point key.
        QString Suffix;            ///< The unit, after the value.
        QString FunctionBtnText;   ///< Empty for no function key.
        bool ExtNavEnabled = true; ///< With Enter and Cancel keys.
    };

    KeyPad(Setup setup, double value, QWidget* parent = nullptr);

    [[nodiscard]] const Setup& setup() const { return rules; }
    /// Changes the rules, as a switch of unit does. Set the value afterwards.
    void setSetup(Setup setup);
    void setSuffix(const QString& suffix);

    /// The typed number within the bounds. Where the bounds cross, the maximum holds.
    [[nodiscard]] double CurrentValue() const;
    /// Offers a value, which the next digit replaces.
    void setCurrentValue(double value);
    /// The value as it is shown, with its suffix.
    [[nodiscard]] QString displayText() const;
    [[nodiscard]] bool LineStepIsActive() const { return activeKey() == LU || activeKey() == LD; }

    [[nodiscard]] std::vector<Key> keys() const override;
    void arrowUpAsync() override;
    void arrowDownAsync() override;
    void arrowLeft() override;
    void arrowRight() override;
    [[nodiscard]] bool onKeypadArrowKey() const override { return LineStepIsActive(); }

signals:
    void FunctionKey();
    void ValueChanged();

private:
    [[nodiscard]] QSizeF grid() const override { return {4, 5}; }
    void press(int id) override;
    void hold(int id, int repeat) override;
    void paintEntry(QPainter& painter) const override;

    void typeDigit(QChar digit);
    void typePoint();
    void deleteLast();
    void step(int id, int factor);
    void confirm();
    void moveTo(int target);
    [[nodiscard]] int mapIndexToKey(int target) const;
    [[nodiscard]] QString formatInputValue(double value) const;
    void updateBoxDisplay(const QString& text);

    Setup rules;
    QString typed = "0"; ///< Always a number in the invariant culture.
    bool firstkey = true;
};
