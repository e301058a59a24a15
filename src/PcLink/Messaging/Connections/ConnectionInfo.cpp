/*
 * Builds, advances, serializes and prints the record of one connection. Apart from the default
 * constructor, the constructors end in the one that takes both end points, so its check for an
 * undefined protocol covers them. The two `Note` methods here refuse a step out of order, and
 * Shutdown bars both. `Serialize` and `Deserialize` have to handle the same fields in the same
 * order. Nothing locks, so a record shared between threads needs its owner's lock.
 */
#include "PcLink/Messaging/Connections/ConnectionInfo.h"

#include "PcLink/Messaging/Failures.h"
#include "PcLink/Messaging/Tools/Text.h"

namespace PcLink {
namespace {

// Keeps the address family of the other end, so that both ends of a record belong to the same one.
IPEndPoint wildcardLike(const IPEndPoint& other)
{
    return {other.Address.AnyOfFamily(), 0};
}

IPAddress addressOf(std::string_view text, const char* complaint, const char* parameter)
{
    const auto address = IPAddress::TryParse(text);
    if (!address)
        throw ArgumentException(complaint, parameter);
    return *address;
}

} // namespace

std::string_view MemberName(ConnectionType type)
{
    // The names follow the enum's numbering: UDP is 2 and picks the third. A number past the last
    // name throws `std::out_of_range`. A new enumerator needs its name at the same place.
    return std::array{"Undefined", "TCP", "UDP", "Bluetooth"}.at(static_cast<std::size_t>(type));
}

std::string_view MemberName(ConnectionState state)
{
    return std::array{"Undefined", "Establishing", "Established", "Shutdown"}.at(static_cast<std::size_t>(state));
}

std::string_view MemberName(ApplicationLayerProtocolStatus status)
{
    return std::array{"Undefined", "Enabled", "Disabled"}.at(static_cast<std::size_t>(status));
}

// `ServerSide` is settled here by the presence of a listener. The listener is kept as a weak
// pointer, so the record does not keep it alive.
ConnectionInfo::ConnectionInfo(PcLink::ConnectionType type, const IPEndPoint& remoteEndPoint,
                               const IPEndPoint& localEndPoint, Protocol protocol,
                               const std::shared_ptr<const ConnectionListenerBase>& listener)
    : ConnectionType(type), ApplicationLayerProtocol(protocol), LocalEndPoint(localEndPoint),
      RemoteEndPoint(remoteEndPoint), ServerSide(listener != nullptr), ConnectionListener(listener)
{
    if (protocol == Protocol::Undefined)
        throw ArgumentException(
            "A value of ApplicationLayerProtocolStatus.Undefined is invalid when creating instance of ConnectionInfo.",
            "applicationLayerProtocol");
}

// The type stays Undefined. The registry's look-up by `ConnectionInfo` throws for such a record,
// so a type must be set before that.
ConnectionInfo::ConnectionInfo(const IPEndPoint& remoteEndPoint, Protocol protocol)
    : ConnectionInfo(ConnectionType::Undefined, remoteEndPoint, wildcardLike(remoteEndPoint), protocol)
{
}

ConnectionInfo::ConnectionInfo(std::string_view remoteIPAddress, int remotePort, Protocol protocol)
    : ConnectionInfo(
          IPEndPoint::Checked(addressOf(remoteIPAddress, "Provided remoteIPAddress string was not successfully parsed.",
                                        "remoteIPAddress"),
                              remotePort),
          protocol)
{
}

ConnectionInfo::ConnectionInfo(PcLink::ConnectionType type, const ShortGuid& identifier,
                               const IPEndPoint& localEndPoint, bool isConnectable, Protocol protocol)
    : ConnectionInfo(type, wildcardLike(localEndPoint), localEndPoint, protocol)
{
    NetworkIdentifier = identifier;
    IsConnectable = isConnectable;
}

void ConnectionInfo::NoteStartConnectionEstablish()
{
    // Shutdown is tested first, so that a connection closed in the meantime is reported as closed
    // and not as out of order.
    if (ConnectionState == ConnectionState::Shutdown)
        throw ConnectionSetupException("Unable to mark as establishing as connection has already shutdown.");
    if (ConnectionState == ConnectionState::Establishing)
        throw ConnectionSetupException("Connection already marked as establishing");
    ConnectionState = ConnectionState::Establishing;
}

void ConnectionInfo::NoteCompleteConnectionEstablish(LocalTime now)
{
    if (ConnectionState == ConnectionState::Shutdown)
        throw ConnectionSetupException("Unable to mark as established as connection has already shutdown.");
    if (ConnectionState != ConnectionState::Establishing)
        throw ConnectionSetupException(
            "Connection should be marked as establishing before calling CompleteConnectionEstablish");
    ConnectionState = ConnectionState::Established;
    ConnectionEstablishedTime = now;
}

// The remote end point comes from the caller, not from the record received. State, type and local
// end point stay as they are.
void ConnectionInfo::UpdateInfoAfterRemoteHandshake(const ConnectionInfo& received, const IPEndPoint& remoteEndPoint)
{
    NetworkIdentifier = received.NetworkIdentifier;
    RemoteEndPoint = remoteEndPoint;
    IsConnectable = received.IsConnectable;
}

// The remote end point, the state and the times are not sent. `Deserialize` leaves those members
// untouched.
void ConnectionInfo::Serialize(Base::ByteWriter& output) const
{
    output.write(ConnectionType);
    output.writeText(NetworkIdentifier.ToString());
    output.writeText(LocalEndPoint.Address.ToString());
    output.write<std::int32_t>(LocalEndPoint.Port);
    output.writeBool(IsConnectable);
    output.write(ApplicationLayerProtocol);
}

void ConnectionInfo::Deserialize(Base::ByteReader& input)
{
    ConnectionType = input.read<PcLink::ConnectionType>();
    NetworkIdentifier = ShortGuid::Decode(input.readText());
    // The address is read in a statement of its own. As two arguments of one call, address and
    // port could be read in either order.
    const IPAddress address = addressOf(input.readText(), "Failed to parse IPAddress from localEndPointAddressStr",
                                        "localEndPointAddressStr");
    LocalEndPoint = IPEndPoint::Checked(address, input.read<std::int32_t>());
    IsConnectable = input.readBool();
    ApplicationLayerProtocol = input.read<Protocol>();
}

std::string ConnectionInfo::ToString() const
{
    // The state's number picks its letter: Established is 2 and gives the second 'E' in
    // "[TCP-E-E]", while the first means an enabled protocol.
    std::string text = fmt::format("[{}-{}-{}] {} -> {}", ConnectionType, ProtocolEnabled() ? 'E' : 'D',
                                   std::string_view("UIES").at(static_cast<std::size_t>(ConnectionState)),
                                   LocalEndPoint, RemoteEndPoint);
    if (NetworkIdentifier != ShortGuid::Empty)
        text += fmt::format(" ({})", NetworkIdentifier);
    return text;
}

// The state and times take no part, so the record of a closed connection equals the one it had
// while live. The registry's history relies on this to drop repeats.
bool ConnectionInfo::operator==(const ConnectionInfo& other) const
{
    return NetworkIdentifier == other.NetworkIdentifier && RemoteEndPoint == other.RemoteEndPoint &&
           LocalEndPoint == other.LocalEndPoint && ApplicationLayerProtocol == other.ApplicationLayerProtocol;
}

} // namespace PcLink
