/*
 * Gives TCP and UDP sockets blocking calls that another thread can end. Every descriptor is
 * non-blocking underneath: an operation is tried, and if it would block, the thread polls and
 * tries again. Each call that touches a descriptor after construction first takes a shared lock
 * through use(). Closing sets a flag, shuts the first socket down to wake the pollers, then waits
 * for the exclusive lock before it closes anything. A thread that holds a use must therefore not
 * call close, or it would wait for itself.
 */
#include "PcLink/Messaging/Network/Sockets.h"

#include "PcLink/Messaging/Network/AsioAddresses.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>

#include <climits>
#include <ifaddrs.h>
#include <shared_mutex>
#include <thread>

namespace PcLink {
namespace {

using asio::ip::tcp;
using asio::ip::udp;
using Deadline = std::chrono::steady_clock::time_point;

Deadline after(Milliseconds timeout)
{
    return std::chrono::steady_clock::now() + timeout;
}

template <class Protocol>
typename Protocol::endpoint endpointOf(const IPEndPoint& endPoint)
{
    return {toAsio(endPoint.Address), endPoint.Port};
}

IPEndPoint endPointOf(const auto& endpoint)
{
    return {fromAsio(endpoint.address()), endpoint.port()};
}

/// Non-blocking sockets that are waited on and closed together. The first is the one that sends.
template <class Socket>
class Closable {
public:
    using Use = std::shared_lock<std::shared_mutex>;

    Closable(SocketContext context, Socket first) : context(std::move(context)) { add(std::move(first)); }

    void add(Socket socket)
    {
        // Without this, a read or write could block inside the kernel, past any deadline. The
        // close-on-exec flag below keeps a program started by this process from inheriting the
        // descriptor and holding the port.
        socket.non_blocking(true);
        ::fcntl(socket.native_handle(), F_SETFD, FD_CLOEXEC);
        sockets.push_back(std::move(socket));
    }

    Socket& socket() { return sockets.front(); }

    /// Keeps the descriptors from being closed, and so from being reused, until the result goes.
    [[nodiscard]] Use use()
    {
        // The lock comes before the check. The other way round, a close could finish between the
        // two and leave the caller with a closed descriptor.
        Use held(users);
        throwIfClosed();
        return held;
    }

    /// False when the deadline passes first. Only the first socket is watched for room to write.
    bool wait(short event, Deadline deadline = Deadline::max())
    {
        std::vector<pollfd> watched;
        // For reading, all sockets are watched, the first among them. That is why close needs to
        // shut down only the first to wake a waiter.
        for (Socket& each : std::span(sockets).first(event == POLLOUT ? 1 : sockets.size()))
            watched.push_back({each.native_handle(), event, 0});
        // A close that comes after this check is still noticed, since the poll returns at once for
        // a socket that has been shut down.
        throwIfClosed();
        // Rounded up, so that 0.4 ms left polls for 1 ms instead of spinning on 0. A deadline
        // already past polls once without blocking, and a distant one is cut to INT_MAX.
        const auto left = std::chrono::ceil<Milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        const int ready =
            ::poll(watched.data(), watched.size(), static_cast<int>(std::clamp<std::int64_t>(left, 0, INT_MAX)));
        throwIfClosed();
        // True does not promise readiness: a poll that was interrupted or cut short also gives
        // true while time is left. Callers must retry their operation and be ready to wait again.
        return ready > 0 || std::chrono::steady_clock::now() < deadline;
    }

    void close()
    {
        // A second closer waits here for the first, so the descriptors are closed whichever call
        // returns.
        const std::lock_guard once(closing);
        if (closed.exchange(true))
            return;
        // On Linux this wakes whoever waits on the socket, be it connected, listening or neither.
        ::shutdown(socket().native_handle(), SHUT_RDWR);
        // Granted once every use has ended, so no thread can be left with a descriptor number that
        // the system has given to something else.
        const std::lock_guard alone(users);
        std::error_code ignored;
        for (Socket& each : sockets)
            each.close(ignored);
    }

    // Declared before the sockets and so destroyed after them, as an asio socket must not outlive
    // its context.
    const SocketContext context;
    std::vector<Socket> sockets;
    std::atomic<bool> closed = false;

private:
    void throwIfClosed() const
    {
        if (closed)
            throw std::system_error(std::make_error_code(std::errc::operation_canceled), "The socket was closed");
    }

    std::mutex closing;
    std::shared_mutex users;
};

bool mustWait(std::error_code result)
{
    return result == asio::error::would_block || result == asio::error::interrupted;
}

struct Interface {
    std::string name;
    asio::ip::address_v4 broadcast;
};

/// The interface that has this address. The loopback interface has every address of its network.
std::optional<Interface> interfaceOf(const asio::ip::address_v4& address)
{
    ifaddrs* first = nullptr;
    if (::getifaddrs(&first) != 0)
        return std::nullopt;
    const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> release(first, ::freeifaddrs);
    const auto bitsOf = [](const sockaddr* given) {
        return ntohl(reinterpret_cast<const sockaddr_in*>(given)->sin_addr.s_addr);
    };

    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || !entry->ifa_netmask || entry->ifa_addr->sa_family != AF_INET)
            continue;
        const std::uint32_t mask = bitsOf(entry->ifa_netmask);
        const std::uint32_t difference = bitsOf(entry->ifa_addr) ^ address.to_uint();
        if ((entry->ifa_flags & IFF_LOOPBACK ? difference & mask : difference) == 0) {
            const std::string_view label = entry->ifa_name;
            return Interface{std::string(label.substr(0, label.find(':'))),
                             asio::ip::address_v4(address.to_uint() | ~mask)};
        }
    }
    return std::nullopt;
}

} // namespace

struct TcpSocket::Handle : Closable<tcp::socket> {
    using Closable::Closable;
};

struct TcpAcceptor::Handle : Closable<tcp::acceptor> {
    using Closable::Closable;
};

struct UdpSocket::Handle : Closable<udp::socket> {
    using Closable::Closable;
    // Room for the longest datagram that UDP's 16-bit length field allows, so none is cut short.
    Base::Bytes received = Base::Bytes(65536);
    std::size_t turn = 0; ///< The sockets are read in rotation, so that a flood on one does not starve the others.
};

SocketContext makeSocketContext()
{
    return std::make_shared<asio::io_context>();
}

TcpSocket::TcpSocket(const SocketContext& context, const IPAddress& peer)
    : TcpSocket(std::make_unique<Handle>(context, tcp::socket(*context, peer.IsV6() ? tcp::v6() : tcp::v4())))
{
}

TcpSocket::TcpSocket(std::unique_ptr<Handle> handle) : handle(std::move(handle)) {}

// Defaulted here, where Handle is complete, because unique_ptr needs that to delete it.
TcpSocket::~TcpSocket() = default;

void TcpSocket::Connect(const IPEndPoint& local, const IPEndPoint& remote, Milliseconds timeout)
{
    const auto use = handle->use();
    // With the any-address no bind takes place, so the port in local is ignored too and the system
    // picks both.
    if (!local.Address.IsAny())
        handle->socket().bind(endpointOf<tcp>(local));

    // Asio's own blocking connect can be neither timed nor cancelled.
    const int descriptor = handle->socket().native_handle();
    const tcp::endpoint peer = endpointOf<tcp>(remote);
    const Deadline deadline = after(timeout);
    // Calling connect again is how the outcome is learned: it succeeds or gives EISCONN once
    // connected, EALREADY while still trying, and otherwise the error that ended the attempt, such
    // as a refusal.
    while (::connect(descriptor, peer.data(), static_cast<socklen_t>(peer.size())) != 0 && errno != EISCONN) {
        if (errno != EINPROGRESS && errno != EALREADY)
            throw std::system_error(errno, std::generic_category());
        if (!handle->wait(POLLOUT, deadline))
            throw std::system_error(std::make_error_code(std::errc::timed_out));
    }
}

void TcpSocket::Configure(bool noDelay, int sendBufferSize)
{
    const auto use = handle->use();
    handle->socket().set_option(tcp::no_delay(noDelay));
    handle->socket().set_option(tcp::socket::send_buffer_size(sendBufferSize));
}

IPEndPoint TcpSocket::LocalEndPoint() const
{
    const auto use = handle->use();
    return endPointOf(handle->socket().local_endpoint());
}

IPEndPoint TcpSocket::RemoteEndPoint() const
{
    const auto use = handle->use();
    return endPointOf(handle->socket().remote_endpoint());
}

// The view returned lies within the caller's buffer. An empty buffer gives an empty result, which
// looks just like a peer that has closed. A Close from another thread can show as an empty view or
// as an exception, depending on whether the read or the wait meets it first.
Base::ByteView TcpSocket::Read(std::span<std::byte> buffer)
{
    const auto use = handle->use();
    for (;;) {
        std::error_code result;
        const std::size_t count = handle->socket().read_some(asio::buffer(buffer.data(), buffer.size()), result);
        if (!result || result == asio::error::eof)
            return buffer.first(count);
        if (!mustWait(result))
            throw std::system_error(result);
        handle->wait(POLLIN);
    }
}

bool TcpSocket::Write(Base::ByteView bytes, Milliseconds timeout)
{
    const auto use = handle->use();
    // One deadline covers the whole write, however many parts it takes.
    const Deadline deadline = after(timeout);
    while (!bytes.empty()) {
        std::error_code result;
        // On an error the count is 0, so the view stays as it was and the same bytes are tried
        // again.
        bytes = bytes.subspan(handle->socket().write_some(asio::buffer(bytes.data(), bytes.size()), result));
        if (result && !mustWait(result))
            throw std::system_error(result);
        // Some bytes may already have gone out by now, and the caller is not told how many, so the
        // stream may end in the middle of a message.
        if (result && !handle->wait(POLLOUT, deadline))
            return false;
    }
    return true;
}

void TcpSocket::Close()
{
    handle->close();
}

TcpAcceptor::TcpAcceptor(const SocketContext& context, const IPEndPoint& local)
    : handle(std::make_unique<Handle>(context, tcp::acceptor(*context, endpointOf<tcp>(local), /*reuse_address=*/true)))
{
}

TcpAcceptor::~TcpAcceptor() = default;

IPEndPoint TcpAcceptor::LocalEndPoint() const
{
    const auto use = handle->use();
    return endPointOf(handle->socket().local_endpoint());
}

std::shared_ptr<TcpSocket> TcpAcceptor::Accept()
{
    while (!handle->closed) {
        try {
            // Held only within the try, so it is released before the sleep below and does not
            // delay a Close. If the acceptor is closed, the exception from here or from the wait
            // is caught, and the loop condition then ends the call.
            const auto use = handle->use();
            handle->wait(POLLIN);
            auto accepted = std::make_unique<TcpSocket::Handle>(handle->context, handle->socket().accept());
            // The constructor is private and open to this class as a friend, which make_shared is
            // not.
            return std::shared_ptr<TcpSocket>(new TcpSocket(std::move(accepted)));
        } catch (const std::system_error& failure) {
            // Out of descriptors, most likely. The caller stays in the queue, so trying again at once would spin.
            if (!handle->closed && !mustWait(failure.code()))
                std::this_thread::sleep_for(50ms);
        }
    }
    return nullptr;
}

void TcpAcceptor::Close()
{
    handle->close();
}

UdpSocket::UdpSocket(const SocketContext& context, const IPEndPoint& wanted, const IPEndPoint& remote)
    : handle(std::make_unique<Handle>(context, udp::socket(*context, endpointOf<udp>(wanted))))
{
    // Without this option the system refuses to send to a broadcast address.
    handle->socket().set_option(udp::socket::broadcast(true));
    if (!remote.Address.IsAny())
        handle->socket().connect(endpointOf<udp>(remote));
    // Read back after the bind and connect, so it holds the port the system chose if 0 was wanted.
    // The stored copy stays readable after Close.
    local = endPointOf(handle->socket().local_endpoint());
}

UdpSocket::~UdpSocket() = default;

// Adds sockets to the vector without a lock, so a Receive at the same time could see it
// reallocated. A socket that cannot be bound is dropped quietly.
void UdpSocket::HearBroadcasts()
{
    const auto interface = local.Address.IsV6() ? std::nullopt : interfaceOf(toAsio(local.Address).to_v4());
    if (!interface)
        return;
    for (const asio::ip::address_v4& broadcast : {interface->broadcast, asio::ip::address_v4::broadcast()}) {
        // Every listener on the interface binds these same addresses, and each is given its own copy of a broadcast.
        udp::socket ear(*handle->context, udp::v4());
        ear.set_option(udp::socket::reuse_address(true));
        const bool confined = ::setsockopt(ear.native_handle(), SOL_SOCKET, SO_BINDTODEVICE, interface->name.data(),
                                           static_cast<socklen_t>(interface->name.size())) == 0;
        std::error_code failure;
        ear.bind({broadcast, local.Port}, failure);
        if (!failure && (confined || broadcast == interface->broadcast))
            handle->add(std::move(ear));
    }
}

std::optional<UdpSocket::Datagram> UdpSocket::Receive()
{
    try {
        const auto use = handle->use();
        for (;;) {
            handle->wait(POLLIN);
            // The socket whose turn it is need not be the ready one. Its read then reports that it
            // would block, and the next round moves on to the following socket.
            udp::socket& socket = handle->sockets[handle->turn++ % handle->sockets.size()];
            udp::endpoint sender;
            std::error_code result;
            const std::size_t count = socket.receive_from(asio::buffer(handle->received), sender, 0, result);
            // Empty datagrams are passed over. A read of 0 bytes after a shutdown also lands here,
            // and the next wait throws.
            if (!result && count > 0)
                return Datagram{Base::ByteView(handle->received).first(count), endPointOf(sender)};
            // A refusal tells of an earlier datagram that found nobody listening.
            if (result && !mustWait(result) && result != asio::error::connection_refused)
                throw std::system_error(result);
        }
    } catch (const std::system_error&) {
        if (handle->closed)
            return std::nullopt;
        throw;
    }
}

void UdpSocket::SendTo(Base::ByteView datagram, const IPEndPoint& destination, Milliseconds timeout)
{
    const auto use = handle->use();
    const Deadline deadline = after(timeout);
    for (;;) {
        std::error_code result;
        handle->socket().send_to(asio::buffer(datagram.data(), datagram.size()), endpointOf<udp>(destination), 0,
                                 result);
        if (!result)
            return;
        // A refusal belongs to an earlier datagram and is cleared by being reported, so this one
        // is sent again. When time runs out, the last error is thrown, not a timeout.
        if ((!mustWait(result) && result != asio::error::connection_refused) || !handle->wait(POLLOUT, deadline))
            throw std::system_error(result);
    }
}

void UdpSocket::Close()
{
    handle->close();
}

} // namespace PcLink
