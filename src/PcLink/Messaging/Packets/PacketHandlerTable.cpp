/*
 * Keeps, for each packet type, the options that unwrap it and the handlers that receive it. The
 * same code serves a global, a connection and a listener table, and the level decides the log text
 * and whether options outlive their handlers. The mutex guards the entries alone: lookups return
 * copies, and changes are logged after it has been released.
 */
#include "PcLink/Messaging/Packets/PacketHandlerTable.h"

#include "PcLink/Messaging/Failures.h"
#include "PcLink/Messaging/Tools/LinkLog.h"

namespace PcLink {

namespace {

/// What a change of a table logs, by level and then by `Change`: {0} is the packet type, {1} the connection or listener
/// that owns the table.
// clang-format off
constexpr std::array<std::array<const char*, 5>, 3> notes{{
    {"Added incoming packetHandler for '{0}' packetType.",
     "Removed a packetHandler for '{0}' packetType. No handlers remain.",
     "Removed a packetHandler for '{0}' packetType. Handlers remain.",
     "Removed all incoming packetHandlers for '{0}' packetType.",
     "Removed all incoming packetHandlers for all packetTypes"},
    {"Added connection specific incoming packetHandler for '{0}' packetType with {1}",
     "Removed a connection specific packetHandler for '{0}' packetType. No handlers remain with {1}",
     "Removed a connection specific packetHandler for '{0}' packetType. Handlers remain with {1}",
     "Removed all connection specific incoming packetHandlers for '{0}' packetType with {1}",
     "Removed all connection specific incoming packetHandlers for all packetTypes with {1}"},
    {"Added listener specific incoming packetHandler for '{0}' packetType on listener {1}",
     "Removed a listener specific packetHandler for '{0}' packetType. No handlers remain on listener {1}",
     "Removed a listener specific packetHandler for '{0}' packetType. Handlers remain on listener {1}",
     "Removed all listener specific incoming packetHandlers for '{0}' packetType on listener {1}",
     "Removed all listener specific incoming packetHandlers for all packetTypes on listener {1}"},
}};
// clang-format on

} // namespace

void PacketHandlerTable::AppendIncomingPacketHandler(const std::string& packetType, const PacketHandler& handler,
                                                     const OptionsOrDefault& options)
{
    if (packetType == ReservedPacketType::Unmanaged)
        checkUnmanaged(options);
    {
        // Without options of its own, the handler gets the table's defaults.
        const SendReceiveOptions& wanted = options ? *options : defaultHandlerOptions();
        const std::lock_guard lock(tableMutex);
        // The first handler of a type settles the options. For a type already present the entry
        // stays as it is, and the new options are only compared with it, because one packet is
        // unwrapped just once for all its handlers.
        Entry& entry = entries.try_emplace(packetType, Entry{wanted, {}}).first->second;
        if (!entry.options.OptionsCompatible(wanted))
            throw PacketHandlerException(
                "The provided SendReceiveOptions are not compatible with existing SendReceiveOptions already specified for this packetTypeStr.");
        // A handler may be listed once per type, so that a packet does not reach it twice.
        if (std::ranges::count(entry.handlers, handler) > 0)
            throw PacketHandlerException(
                "This specific packet handler delegate already exists for the provided packetTypeStr.");
        entry.handlers.push_back(handler);
    }
    note(Change::Added, packetType);
}

// Unmanaged data comes without a header, so its options may neither name a real serializer nor any
// data processors.
void PacketHandlerTable::checkUnmanaged(const OptionsOrDefault& options) const
{
    // Always throws. If the fault lies in the global defaults, which the caller did not pass, it
    // is an invalid operation, otherwise a bad argument.
    const auto refuse = [global = !options && level == Level::Global](std::string_view fault) {
        const std::string text = fmt::format(
            "Attempted to add packet handler for an unmanaged packet type when the {} send receive options {}",
            global ? "global" : "provided", fault);
        if (global)
            throw InvalidOperationException(text);
        throw ArgumentException(text);
    };
    const SendReceiveOptions& wanted = options ? *options : defaultHandlerOptions();
    if (!wanted.HasNullSerializer())
        refuse("serializer was not NullSerializer.");
    if (!wanted.DataProcessors().empty())
        refuse("contains data processors. Data processors may not be used inline with unmanaged packet types.");
}

// Passes options of its own, so the table's defaults play no part.
PacketHandler PacketHandlerTable::AppendIncomingUnmanagedPacketHandler(PacketHandlerCallBackDelegate<Bytes> callback)
{
    return AppendIncomingPacketHandler<Bytes>(ReservedPacketType::Unmanaged, std::move(callback), SendReceiveOptions());
}

bool PacketHandlerTable::IncomingPacketHandlerExists(const std::string& packetType) const
{
    // Asks for handlers, not for an entry, since an entry can remain with an empty list.
    return !GetPacketHandlerWrappers(packetType).empty();
}

bool PacketHandlerTable::IncomingPacketHandlerExists(const std::string& packetType, const PacketHandler& handler) const
{
    return std::ranges::count(GetPacketHandlerWrappers(packetType), handler) > 0;
}

void PacketHandlerTable::RemoveIncomingPacketHandler(const std::string& packetType, const PacketHandler& handler)
{
    std::unique_lock lock(tableMutex);
    const auto entry = entries.find(packetType);
    // With nothing to remove, the call returns without logging.
    if (entry == entries.end() || entry->second.handlers.empty())
        return;
    std::erase(entry->second.handlers, handler);
    const bool remain = !entry->second.handlers.empty();
    // When the last handler goes, the entry and its options go too, at any level. The type can
    // then be added again with different options.
    if (!remain)
        entries.erase(entry);
    lock.unlock();
    note(remain ? Change::RemovedOne : Change::RemovedLast, packetType);
}

void PacketHandlerTable::RemoveIncomingPacketHandler(const std::string& packetType)
{
    std::unique_lock lock(tableMutex);
    const auto entry = entries.find(packetType);
    if (entry == entries.end() || entry->second.handlers.empty())
        return;
    // Connection and listener tables keep the entry and empty its list. Its options can still be
    // looked up, and a handler added later must be compatible with them.
    if (level == Level::Global)
        entries.erase(entry);
    else
        entry->second.handlers.clear();
    lock.unlock();
    note(Change::RemovedType, packetType);
}

void PacketHandlerTable::RemoveIncomingPacketHandler()
{
    std::unique_lock lock(tableMutex);
    // Clearing leaves the loop below nothing to do, so only the other levels reach it with
    // entries, whose options they keep.
    if (level == Level::Global)
        entries.clear();
    for (auto& [packetType, entry] : entries)
        entry.handlers.clear();
    lock.unlock();
    note(Change::RemovedAll);
}

std::optional<SendReceiveOptions> PacketHandlerTable::PacketTypeUnwrapperOptions(const std::string& packetType) const
{
    const std::lock_guard lock(tableMutex);
    const auto entry = entries.find(packetType);
    return entry == entries.end() ? std::nullopt : std::optional(entry->second.options);
}

// Returns a copy, so the caller can run the handlers without the lock, and a handler may change
// the table meanwhile. An unknown type gives an empty list.
std::vector<PacketHandler> PacketHandlerTable::GetPacketHandlerWrappers(const std::string& packetType) const
{
    const std::lock_guard lock(tableMutex);
    const auto entry = entries.find(packetType);
    return entry == entries.end() ? std::vector<PacketHandler>() : entry->second.handlers;
}

// Works from a copy so that the two tables' locks are never held together; otherwise two tables
// copying to each other could deadlock. Types without handlers are not carried over, nor are their
// options. If the other table refuses a handler, as a duplicate or for its options, the exception
// ends the copying and what was added before stays.
void PacketHandlerTable::copyHandlersTo(PacketHandlerTable& other) const
{
    std::unique_lock lock(tableMutex);
    const auto copies = entries;
    lock.unlock();
    for (const auto& [packetType, entry] : copies) {
        for (const PacketHandler& handler : entry.handlers)
            other.AppendIncomingPacketHandler(packetType, handler, entry.options);
    }
}

// The texts are picked by the numeric values of the level and the change, so both enums must keep
// the order of the rows and columns in notes. The owner is asked for its text only when logging is
// on and the table is not global.
void PacketHandlerTable::note(Change change, std::string_view packetType) const
{
    if (tableLog.LoggingEnabled())
        tableLog.info(notes.at(std::size_t(level)).at(std::size_t(change)), packetType,
                      level == Level::Global ? std::string() : ownerText());
}

} // namespace PcLink
