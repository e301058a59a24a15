#pragma once

#include "Platform/Clock.h"

#include <QWidget>

/// What is on screen while the instrument starts: the logo, the version, the licence notice and the step under way.
class EulaSplash : public QWidget {
    Q_OBJECT

public:
    EulaSplash(Platform::Clock& clock, const QString& version, const QString& operatingSystem);

    [[nodiscard]] const QString& Status() const { return status; }
    void setStatus(const QString& text);
    /// Stops the progress ring for good.
    void showFailure(const QString& error);

private:
    // In the language of the interface, which is known only once the controller has read the display options.
    [[nodiscard]] QString SWVersion() const;
    [[nodiscard]] QString EulaWarning() const;

    void paintEvent(QPaintEvent* event) override;
    void paintProgressRing(QPainter& painter) const;

    Platform::Clock& clock;
    QString version;
    QString operatingSystem;
    QString status;
    Platform::Timer turning;
};
