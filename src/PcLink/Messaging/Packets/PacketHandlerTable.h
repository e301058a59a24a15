#pragma once

#include "PcLink/Messaging/Packets/PacketHeader.h"
#include "PcLink/Messaging/Serialization/SendReceiveOptions.h"
#include "PcLink/Messaging/Tools/Delegate.h"

#include <any>

namespace PcLink {

class Connection;
class LinkLog;

template <class T>
using PacketHandlerCallBackDelegate = std::function<void(const PacketHeader&, Connection&, const T&)>;

/// A callback with its payload type hidden. It equals its own copies: keep one to remove it again.
class PacketHandler {
public:
    template <class T>
    [[nodiscard]] static PacketHandler For(PacketHandlerCallBackDelegate<T> callback)
    {
        return {[](Bytes bytes, const SendReceiveOptions& options, std::int64_t sizeLimit) {
                    return std::any(options.Deserialise<T>(std::move(bytes), sizeLimit));
                },
                [callback = std::move(callback)](const PacketHeader& header, Connection& connection,
                                                 const std::any& object) {
                    if (object.has_value())
                        callback(header, connection, std::any_cast<const T&>(object));
                    else
                        callback(header, connection, T());
                }};
    }

    [[nodiscard]] std::any DeSerialize(Bytes bytes, const SendReceiveOptions& options, std::int64_t sizeLimit) const
    {
        return decode(std::move(bytes), options, sizeLimit);
    }

    /// Throws `std::bad_any_cast` when another handler has decoded the object as another type.
    void Process(const PacketHeader& header, Connection& connection, const std::any& object) const
    {
        callback(header, connection, object);
    }

    bool operator==(const PacketHandler&) const = default;

private:
    using Decoder = std::any (*)(Bytes, const SendReceiveOptions&, std::int64_t);
    using Callback = Delegate<const PacketHeader&, Connection&, const std::any&>;

    PacketHandler(Decoder decode, Callback callback) : decode(decode), callback(std::move(callback)) {}

    Decoder decode;
    Callback callback;
};

/// Handlers by packet type, with the options that each type was first registered with. The hub has a table for all
/// connections, each connection has its own, and a listener has one that it copies into the connections it accepts.
class PacketHandlerTable {
public:
    virtual ~PacketHandlerTable() = default;

    /// Refuses a handler that the type already has, and options that conflict with the type's.
    void AppendIncomingPacketHandler(const std::string& packetType, const PacketHandler& handler,
                                     const OptionsOrDefault& options = {});

    template <class T>
    PacketHandler AppendIncomingPacketHandler(const std::string& packetType, PacketHandlerCallBackDelegate<T> callback,
                                              const OptionsOrDefault& options = {})
    {
        const auto handler = PacketHandler::For<T>(std::move(callback));
        AppendIncomingPacketHandler(packetType, handler, options);
        return handler;
    }

    /// For the raw bytes of a connection without the protocol. They are tested and removed under the type "Unmanaged".
    PacketHandler AppendIncomingUnmanagedPacketHandler(PacketHandlerCallBackDelegate<Bytes> callback);

    [[nodiscard]] bool IncomingPacketHandlerExists(const std::string& packetType) const;
    [[nodiscard]] bool IncomingPacketHandlerExists(const std::string& packetType, const PacketHandler& handler) const;

    void RemoveIncomingPacketHandler(const std::string& packetType, const PacketHandler& handler);
    /// Except in the hub's table, these two leave the options on record.
    void RemoveIncomingPacketHandler(const std::string& packetType);
    void RemoveIncomingPacketHandler();

    [[nodiscard]] std::optional<SendReceiveOptions> PacketTypeUnwrapperOptions(const std::string& packetType) const;
    /// A copy, in the order of registration.
    [[nodiscard]] std::vector<PacketHandler> GetPacketHandlerWrappers(const std::string& packetType) const;

protected:
    enum class Level { Global, Connection, Listener };

    PacketHandlerTable(Level level, const LinkLog& log) : level(level), tableLog(log) {}

    [[nodiscard]] virtual const SendReceiveOptions& defaultHandlerOptions() const = 0;
    /// Whose table this is, for the log.
    [[nodiscard]] virtual std::string ownerText() const = 0;
    void copyHandlersTo(PacketHandlerTable& other) const;

private:
    struct Entry {
        SendReceiveOptions options;
        std::vector<PacketHandler> handlers;
    };

    void checkUnmanaged(const OptionsOrDefault& options) const;
    /// What the log says of a change to the table.
    enum class Change { Added, RemovedLast, RemovedOne, RemovedType, RemovedAll };
    void note(Change change, std::string_view packetType = {}) const;

    Level level;
    const LinkLog& tableLog;
    mutable std::mutex tableMutex;
    std::map<std::string, Entry> entries;
};

} // namespace PcLink
