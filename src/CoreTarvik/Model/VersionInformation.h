#pragma once

#include <QByteArray>
#include <QString>

/// Which software and which FPGA made a recording, and which software last saved it.
struct VersionInformation {
    QString SwVersionWhenAcquired;
    QString FpgaVersionWhenAcquired;
    QString SwVersionWhenSaved;

    /// Major, minor, build and revision, such as "1.0.0.0".
    [[nodiscard]] static QString CurrentSwVersion();

    /// `fpgaVersion` is that of the instrument's inquiry.
    void setAllToCurrent(const QString& fpgaVersion);
    void clearVersions() { *this = {}; }

    /// Stamps the record as saved by this software.
    [[nodiscard]] QByteArray saveTo();
    [[nodiscard]] bool loadFrom(QByteArrayView document);
};
