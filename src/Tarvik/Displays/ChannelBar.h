#pragma once

#include <QWidget>

#include <array>
#include <optional>

/// The head channel's frequency, rotation, scales, gain and drive, each on a plate that can be tapped.
class ChannelBar : public QWidget {
    Q_OBJECT

public:
    enum class Item { Channel, Rotation, ScaleX, ScaleY, Gain, Drive };

    explicit ChannelBar(QWidget* parent = nullptr);

    [[nodiscard]] QString text(Item item) const { return plates[static_cast<int>(item)].text; }
    [[nodiscard]] QString caption(Item item) const { return plates[static_cast<int>(item)].caption; }
    /// Empty for a mix channel's gain and drive, which it does not have.
    [[nodiscard]] QRect area(Item item) const;

signals:
    void tapped(ChannelBar::Item item);

protected:
    void showEvent(QShowEvent*) override { updateChannelBar(); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Plate {
        QString caption;
        QString text;
        double share = 0; ///< of the bar's width
        bool adjusting = false;

        bool operator==(const Plate&) const = default;
    };

    void updateChannelBar();
    [[nodiscard]] std::optional<Item> itemAt(QPoint point) const;

    std::array<Plate, 6> plates;
    QColor channelColor;
    std::optional<Item> pressed;
};
