#pragma once

#include "PcLink/Messaging/Network/IPAddress.h"
#include "PcLink/Messaging/Tools/Time.h"

#include <memory>

namespace asio {
class io_context;
}

namespace PcLink {

// Blocking sockets for threads of their own. `Close`, from any thread, ends every call that is waiting and has freed
// the port when it returns. Failures are `std::system_error`, never a signal.

using SocketContext = std::shared_ptr<asio::io_context>;
[[nodiscard]] SocketContext makeSocketContext();

class TcpSocket {
public:
    /// Not yet connected; of the family of `peer`.
    TcpSocket(const SocketContext& context, const IPAddress& peer);
    ~TcpSocket();

    /// From `local`, unless that has the any-address.
    void Connect(const IPEndPoint& local, const IPEndPoint& remote, Milliseconds timeout);
    void Configure(bool noDelay, int sendBufferSize);
    [[nodiscard]] IPEndPoint LocalEndPoint() const;
    [[nodiscard]] IPEndPoint RemoteEndPoint() const;

    /// Whatever has arrived, as soon as anything has. Nothing when the peer has closed.
    [[nodiscard]] Base::ByteView Read(std::span<std::byte> buffer);
    /// False when the peer has not taken it all in time.
    [[nodiscard]] bool Write(Base::ByteView bytes, Milliseconds timeout);
    void Close();

private:
    friend class TcpAcceptor;
    struct Handle;
    explicit TcpSocket(std::unique_ptr<Handle> handle);

    std::unique_ptr<Handle> handle;
};

class TcpAcceptor {
public:
    TcpAcceptor(const SocketContext& context, const IPEndPoint& local);
    ~TcpAcceptor();

    [[nodiscard]] IPEndPoint LocalEndPoint() const;
    /// Null once it is closed.
    [[nodiscard]] std::shared_ptr<TcpSocket> Accept();
    void Close();

private:
    struct Handle;
    std::unique_ptr<Handle> handle;
};

class UdpSocket {
public:
    struct Datagram {
        Base::ByteView bytes; ///< Valid until the next `Receive`.
        IPEndPoint sender;
    };

    /// With a `remote` other than the any-address, it hears that peer alone.
    UdpSocket(const SocketContext& context, const IPEndPoint& local, const IPEndPoint& remote = {});
    ~UdpSocket();

    /// Linux gives a socket that is bound to one address no broadcasts. This adds those of that address's interface.
    /// Call it before `Receive`.
    void HearBroadcasts();
    [[nodiscard]] IPEndPoint LocalEndPoint() const { return local; }

    /// For one thread. None once it is closed.
    [[nodiscard]] std::optional<Datagram> Receive();
    void SendTo(Base::ByteView datagram, const IPEndPoint& destination, Milliseconds timeout);
    void Close();

private:
    struct Handle;
    std::unique_ptr<Handle> handle;
    IPEndPoint local;
};

} // namespace PcLink
