#pragma once

#include "Tarvik/Widgets/Pads/KeyPanel.h"

/// The pad for a dotted IPv4 address. It offers Enter only while the text is one.
class IPAddressPad : public KeyPanel {
    Q_OBJECT

public:
    /// The keys in reading order.
    enum KeyInPath { NUM_7, NUM_8, NUM_9, NUM_4, NUM_5, NUM_6, NUM_1, NUM_2, NUM_3, NUM_0, POINT, DEL, ENT, CAN };

    /// Offers an address, which the first digit replaces.
    explicit IPAddressPad(QString offered, QWidget* parent = nullptr);

    [[nodiscard]] const QString& CurrentValue() const { return typed; }
    /// Four decimal numbers up to 255 with points between them. Leading zeros are allowed.
    [[nodiscard]] static bool ValidIPAddress(const QString& text);

    [[nodiscard]] std::vector<Key> keys() const override;
    void arrowUpAsync() override;
    void arrowDownAsync() override;
    void arrowLeft() override;
    void arrowRight() override;

signals:
    void ValueChanged();

private:
    [[nodiscard]] QSizeF grid() const override { return {3, 6}; }
    void press(int id) override;
    void paintEntry(QPainter& painter) const override;

    void moveTo(int target);
    void updateBoxDisplay(const QString& text);

    QString typed;
    bool firstkey = true;
};
