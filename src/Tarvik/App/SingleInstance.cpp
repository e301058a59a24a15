#include "Tarvik/App/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace {

constexpr int patienceMs = 3000;
constexpr int longestUri = 4096;

} // namespace

SingleInstance::SingleInstance(const std::filesystem::path& root)
    : lock(std::make_unique<QLockFile>(QString::fromStdString(root / "tarvik.lock")))
{
    // A socket's path is too short to hold the root's, so it is named after it.
    const QByteArray path = QByteArray::fromStdString(std::filesystem::canonical(root));
    socketName = "tarvik-" + QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex();

    lock->setStaleLockTime(0);
    // A lock that cannot be written, as on a full disk, must not keep the instrument from starting.
    first = lock->tryLock() || lock->error() != QLockFile::LockFailedError;
}

void SingleInstance::listen()
{
    QLocalServer::removeServer(socketName);
    server = new QLocalServer(qApp);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->listen(socketName);
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::handOver(const QString& uri) const
{
    QLocalSocket socket;
    socket.connectToServer(socketName);
    return socket.waitForConnected(patienceMs) && socket.write(uri.toUtf8() + '\n') > 0 &&
           socket.waitForBytesWritten(patienceMs);
}

void SingleInstance::accept()
{
    while (QLocalSocket* const socket = server->nextPendingConnection()) {
        socket->setReadBufferSize(longestUri);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->canReadLine())
                emit activated(QString::fromUtf8(socket->readLine().chopped(1)));
        });
    }
}
