#pragma once

#include <QCoroTask>
#include <QImage>
#include <QObject>

class ECController;
class ValueRequests;

/// Pictures of the page, filed by what it was showing.
class Screenshots : public QObject {
    Q_OBJECT

public:
    Screenshots(ECController& controller, QWidget& page, ValueRequests& requests);

signals:
    /// The frame that tells the operator that a picture was taken.
    void flash(bool on);

private:
    struct Shot {
        QImage image;
        QString folder;
        QString subfolder;
    };

    void takeScreenshot();
    [[nodiscard]] Shot capture() const;
    void nameAndSave(const Shot& shot);
    QCoro::Task<> save(Shot shot, QString name);

    ECController& controller;
    QWidget& page;
    ValueRequests& requests;
};
