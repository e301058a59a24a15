#include "Platform/Simulated/Outputs.h"

#include <QFile>

namespace Platform {

Outputs::Outputs(std::filesystem::path file) : file(std::move(file))
{
    write();
}

void Outputs::set(const QString& name, const QString& value)
{
    if (std::exchange(values[name], value) != value)
        write();
}

void Outputs::write() const
{
    QString text = "[outputs]\n";
    for (auto entry = values.begin(); entry != values.end(); ++entry)
        text += entry.key() + '=' + entry.value() + '\n';

    // These stand for wires, not records: an alarm must not wait for a flush to the disk.
    const std::filesystem::path next = std::filesystem::path(file) += ".next";
    if (QFile out(next); out.open(QIODevice::WriteOnly))
        out.write(text.toUtf8());
    std::error_code ignored;
    std::filesystem::rename(next, file, ignored);
}

} // namespace Platform
