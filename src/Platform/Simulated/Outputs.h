#pragma once

#include <QMap>
#include <QString>

#include <filesystem>

namespace Platform {

/// The simulated unit's "outputs.ini": what the program last told the hardware.
class Outputs {
public:
    explicit Outputs(std::filesystem::path file);

    void set(const QString& name, const QString& value);
    [[nodiscard]] QString value(const QString& name) const { return values.value(name); }

private:
    void write() const;

    std::filesystem::path file;
    QMap<QString, QString> values{
        {"alarm", "false"}, {"tone", ""}, {"backlight", ""}, {"orientation", "90"}, {"power", "on"}};
};

} // namespace Platform
