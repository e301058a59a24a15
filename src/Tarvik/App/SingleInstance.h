#pragma once

#include <QObject>

#include <filesystem>
#include <memory>

class QLocalServer;
class QLockFile;

/// Keeps to one running program per unit. A later start hands its URI to the first and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const std::filesystem::path& root);
    ~SingleInstance() override;

    [[nodiscard]] bool isFirst() const { return first; }
    /// For the first program, once its event loop exists.
    void listen();
    /// False when the first program does not answer.
    [[nodiscard]] bool handOver(const QString& uri) const;

signals:
    void activated(const QString& uri);

private:
    void accept();

    QString socketName;
    std::unique_ptr<QLockFile> lock;
    bool first = false;
    QLocalServer* server = nullptr;
};
