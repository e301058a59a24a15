#pragma once

#include "PcLink/Messaging/Connections/Connection.h"

namespace PcLink {

/// The exchange of identity records that opens a connection. The client sends first, and the server answers once it has
/// accepted the record. Each side then knows the other under the port that the other advertised.
class Handshake {
public:
    explicit Handshake(Connection& connection) : connection(connection), hub(connection.Hub()) {}

    /// The establishing thread's side. Throws `ConnectionSetupException`.
    void Run();
    /// The receiving thread's side: a "ConnectionSetup" packet has come.
    void ConnectionSetupHandler(Bytes packetDataSection);

    /// Ends the wait for the peer's record; with a text, as a failure.
    void Settle(std::string failure = {}) { outcome.Set(std::move(failure)); }
    [[nodiscard]] bool WaitUntilSettled(Milliseconds timeout) const { return outcome.Wait(timeout).has_value(); }

private:
    void runAsClient();
    [[nodiscard]] std::optional<IPEndPoint> endPointToAdvertise() const;
    void sendRecord(const IPEndPoint& local, bool isConnectable);
    /// `timeoutText` has the connection as {}; `side` heads a recorded failure.
    void awaitPeerRecord(std::string_view timeoutText, std::string_view side);

    /// Why the peer's record cannot be accepted; empty when it can.
    [[nodiscard]] std::string objectionTo(const ConnectionInfo& peer);
    void adoptIdentity(const ConnectionInfo& peer);

    Connection& connection;
    LinkHub& hub;
    Outcome<std::string> outcome;
};

} // namespace PcLink
