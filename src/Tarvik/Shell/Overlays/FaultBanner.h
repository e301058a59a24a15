#pragma once

#include <QWidget>

class ECController;

/// The stack of messages that the operator must see. The newest is on top; a touch or any key removes it.
class FaultBanner : public QWidget {
    Q_OBJECT

public:
    static constexpr auto lowBatteryTag = "low_battery";
    static constexpr auto shutDownTag = "shut_down";
    static constexpr auto updateWaitTag = "update_wait";

    FaultBanner(ECController& controller, QWidget* parent);

    /// An empty message adds nothing. A tag lets the entry be found again.
    void addFaultDisplay(const QString& message, const QString& tag = {});
    /// Removes the top entry: the operator has touched the banner or pressed a key. False when there was none.
    bool FaultHandlerDismissed();
    void dismissProbeMismatchFault();
    void removeOldest(const QString& tag);

    [[nodiscard]] bool holds(const QString& tag) const;
    /// Oldest first.
    [[nodiscard]] QStringList messages() const;
    /// Where the card of the newest message lies, with the edges of those beneath, in the banner's coordinates; empty
    /// while there is none.
    [[nodiscard]] QRect cardArea() const;

signals:
    void probeMismatchShown();
    /// By `FaultHandlerDismissed`.
    void dismissed();
    /// Whenever a message comes or goes.
    void cardChanged();

private:
    struct Fault {
        QString message;
        QString tag;
    };

    void showFaults();
    [[nodiscard]] QRect topCard() const;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent*) override { FaultHandlerDismissed(); }

    ECController& controller;
    std::vector<Fault> faults;
};
