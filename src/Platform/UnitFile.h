#pragma once

#include "Platform/Clock.h"

#include <QMap>
#include <QObject>

#include <filesystem>
#include <mutex>
#include <optional>

namespace Platform {

/// A unit's "unit.ini", watched while the program runs. Keys are written "section/name".
/// A missing key keeps its default; so does a bad value, which is logged. The getters are callable from any thread.
class UnitFile : public QObject {
    Q_OBJECT

public:
    using Values = QMap<QString, QString>;

    /// `defaults` is the commented text that is written when there is no file yet.
    UnitFile(std::filesystem::path file, const QByteArray& defaults, Clock& clock);

    [[nodiscard]] QString text(const QString& key) const;
    [[nodiscard]] bool flag(const QString& key) const;
    /// None when the value is empty.
    [[nodiscard]] std::optional<double> number(const QString& key) const;

    /// Changes one line of the file, as someone with an editor would, and takes the change at once.
    void set(const QString& key, const QString& value);

    [[nodiscard]] static Values parse(const QByteArray& content);

signals:
    void changed(const QString& key);

private:
    void reload();
    void reportBadValue(const QString& key) const;

    std::filesystem::path file;
    const Values defaults;
    mutable std::mutex mutex;
    Values values;
    mutable QStringList reported;
    Timer poll;
};

} // namespace Platform
