/*
 * Lets two link hubs talk over real sockets on loopback addresses and checks connecting, handlers,
 * time-outs, damage, bans and discovery. A test usually opens a listener on unit, connects from pc
 * and sends packets whose handlers run on the link's own threads. Results therefore come back
 * through atomic counters and Outcome objects, and the tests wait for them in real time. The
 * unit's idle and ban periods follow the clock of unitHost instead, which moves when a test
 * advances it.
 */
#include "LinkFixture.h"
#include "PcLink/FileTransfer/UploadTables.h"
#include "PcLink/Messaging/Connections/TCP/TCPConnection.h"
#include "PcLink/Messaging/Connections/TCP/TCPConnectionListener.h"
#include "PcLink/Messaging/Connections/UDP/UDPConnectionListener.h"

namespace {

using testing::HasSubstr;
using Protocol = ApplicationLayerProtocolStatus;

/// Two hosts in one process, with their logs on so that every message is formatted. The unit answers "Ask" with
/// "Answer".
struct TwoPeers : testing::Test {
    TwoPeers()
    {
        unit->Log.EnableLogging();
        pc->Log.EnableLogging();
        unit->AppendGlobalConnectionCloseHandler([this](Connection&, int) { ++closes; });
        unit->GlobalHandlers().AppendIncomingPacketHandler<std::string>(
            "Ask", [](const PacketHeader&, Connection& connection, const std::string& text) {
                connection.SendObject("Answer", text + '!');
            });
    }

    IPEndPoint listen(ConnectionType type = ConnectionType::TCP)
    {
        // With no address given, the unit listens on the names its host reports; at(0) throws if
        // that opened no listener.
        return unit->Listeners.StartListening(type, {}).at(0)->LocalListenEndPoint();
    }
    std::shared_ptr<Connection> connect(const IPEndPoint& to)
    {
        return TCPConnection::GetConnection(*pc, ConnectionInfo(to));
    }
    static std::string ask(Connection& connection)
    {
        return connection.SendReceiveObject<std::string>("Ask", "Answer", 30s, "hello");
    }

    // The log, the counters and arrived are declared before the hubs because members are destroyed
    // in reverse order, and handlers held by the hubs write to them.
    LogCapture log;
    std::atomic<int> closes = 0;
    std::atomic<int> calls = 0;
    Outcome<Bytes> arrived;
    // Kept as a member so that a test can add a name or move the unit's clock. The host of pc is
    // not kept, so its clock stays at its start.
    std::shared_ptr<TestHost> unitHost = std::make_shared<TestHost>(std::vector{ownLoopbackAddress(0)});
    std::shared_ptr<LinkHub> unit = LinkHub::Create(unitHost);
    std::shared_ptr<LinkHub> pc = LinkHub::Create(std::make_shared<TestHost>(std::vector{ownLoopbackAddress(1)}));
    // Port 0 lets the system pick a free port, so tests do not collide over a fixed one.
    const IPEndPoint anyUnitPort{IPAddress::Parse(ownLoopbackAddress(0)), 0};
    const PacketHandlerCallBackDelegate<Bytes> noteArrival = [this](const PacketHeader&, Connection&,
                                                                    const Bytes& bytes) { arrived.Set(bytes); };
};

TEST_F(TwoPeers, ShakeHandsTalkAndRunTheirCloseCallbacksOnce)
{
    unit->AppendGlobalConnectionEstablishHandler([this](Connection&) { ++calls; });
    const IPEndPoint server = listen();
    // pc listens too, before it connects, so that the handshake has an end point to advertise. The
    // unit then knows the connection by that address and not by the port it was opened from.
    const IPEndPoint advertised = pc->Listeners.StartListening(ConnectionType::TCP, IPTools::BestLocalEndPoint(server))
                                      .at(0)
                                      ->LocalListenEndPoint();
    const auto connection = connect(server);
    EXPECT_EQ(connection->ToString(),
              fmt::format("[TCP-E-E] {} -> {} ({})", advertised, server, unit->NetworkIdentifier));
    // Connecting again to the same end point gives back the open connection, not a second one.
    EXPECT_EQ(connect(server), connection);
    EXPECT_EQ(ask(*connection), "hello!");
    EXPECT_TRUE(connection->ConnectionAlive(30s));
    // The client can be ready before the unit has run its establish handler, so the unit's side is
    // waited for.
    ASSERT_TRUE(eventually([&] { return calls == 1 && unit->Connections.ConnectionExists(pc->NetworkIdentifier); }));
    EXPECT_TRUE(unit->Connections.ConnectionExists(advertised, {}, ConnectionType::TCP, Protocol::Enabled));

    std::vector<int> peersLeft;
    // An exception from one connection's shutdown handler must not keep the hub-wide close
    // handlers from running.
    connection->AppendShutdownHandler([](Connection&, int) { throw std::runtime_error("careless"); });
    pc->AppendGlobalConnectionCloseHandler([&](Connection&, int peers) { peersLeft.push_back(peers); });
    connection->Dispose();
    EXPECT_THROW(connection->SendObject("Ask"), CommunicationException);
    pc->Shutdown();
    unit->Shutdown();
    // peersLeft is a plain vector written by a handler, so it is read after both hubs have shut
    // down.
    EXPECT_EQ(peersLeft, std::vector{0});
    EXPECT_EQ(closes, 1);
    // The closed connection is still listed, because true asks for the history as well.
    EXPECT_EQ(unit->Connections.AllConnectionInfo(true).size(), 1u);
    EXPECT_THAT(failureOf<ConnectionSetupException>([&] { connect(server); }),
                HasSubstr("Destination may not be listening"));
}

TEST_F(TwoPeers, AListenersHandlersRunBeforeTheHubsAndAFailingOneStopsNobody)
{
    const auto listener = std::make_shared<TCPConnectionListener>(*unit);
    listener->AppendIncomingPacketHandler<std::string>(
        "Ask", [](auto&, auto&, auto&) { throw std::runtime_error("careless"); });
    const auto counter =
        listener->AppendIncomingPacketHandler<std::string>("Ask", [this](auto&, auto&, auto&) { ++calls; });
    // The same delegate cannot be added twice for a packet type, and the next check refuses a
    // handler whose options do not fit those already there.
    EXPECT_THROW(listener->AppendIncomingPacketHandler("Ask", counter), PacketHandlerException);
    EXPECT_THROW(listener->AppendIncomingPacketHandler<Bytes>("Ask", noteArrival, SendReceiveOptions()),
                 PacketHandlerException);
    EXPECT_TRUE(log.contains(
        "Added listener specific incoming packetHandler for 'Ask' packetType on listener [TCP-E] Not Listening"));
    unit->Listeners.StartListening(listener, anyUnitPort);
    EXPECT_THAT(failureOf<ArgumentException>(
                    [&] { (void)unit->Listeners.ExistingLocalListenEndPoints(ConnectionType::Bluetooth); }),
                HasSubstr("is not defined for the connection type: Bluetooth"));

    EXPECT_EQ(ask(*connect(listener->LocalListenEndPoint())), "hello!");
    // No wait is needed: the answer comes from the hub's handler, which runs after the listener's
    // own, so calls has already been raised when ask returns.
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(
        unit->Listeners.StartListening(std::make_shared<TCPConnectionListener>(*unit), listener->LocalListenEndPoint()),
        CommsSetupShutdownException);
}

TEST_F(TwoPeers, AWaitEndsWithItsReplyItsTimeOutOrTheClose)
{
    // Shortened so that the confirmation that cannot come while "Hold" blocks is given up after
    // half a second.
    pc->Settings.PacketConfirmationTimeoutMS = 500ms;
    Outcome<bool> release;
    auto inTurn = unit->DefaultSendReceiveOptions;
    // At the highest priority "Hold" is handled in turn with the incoming data, so later packets
    // on this connection wait until it returns.
    inTurn.setReceiveHandlePriority(QueueItemPriority::Highest);
    const auto listener = std::make_shared<TCPConnectionListener>(*unit);
    listener->AppendIncomingPacketHandler<int>(
        "Hold", [&](auto&, auto&, auto&) { (void)release.Wait(30s); }, inTurn);
    listener->AppendIncomingPacketHandler<int>("Leave",
                                               [](auto&, Connection& connection, auto&) { connection.Dispose(); });
    unit->Listeners.StartListening(listener, anyUnitPort);
    const auto connection = connect(listener->LocalListenEndPoint());

    auto confirmed = pc->DefaultSendReceiveOptions;
    confirmed.setReceiveConfirmationRequired(true);
    // This send succeeds although its handler is still waiting, so a packet is confirmed before
    // its handler finishes.
    connection->SendObject("Hold", 1, confirmed);
    EXPECT_EQ(failureOf<ConfirmationTimeoutException>([&] { connection->SendObject("Other", 1, confirmed); }),
              "Confirmation packet timeout.");
    // The request waits behind "Hold", so 10 ms must run out. Its answer arrives after the release
    // with nobody waiting, and the connection has to survive that.
    EXPECT_THROW(connection->SendReceiveObject<std::string>("Ask", "Answer", 10ms, "late"),
                 ExpectedReturnTimeoutException);
    release.Set(true);
    EXPECT_TRUE(connection->ConnectionAlive(30s));
    // The handler closes the connection without replying; the waiting caller must learn of the
    // close at once and not sit out the 30 s.
    EXPECT_THROW(connection->SendReceiveObject<int>("Leave", "Farewell", 30s, 1), ConnectionShutdownException);
    // The "Hold" handler refers to release, a local of this test, so the unit is shut down before
    // release goes.
    unit->Shutdown();
}

TEST_F(TwoPeers, TheOlderWaysToListenPassOverAForeignAddressAndStopAllWhenOneOfAListFails)
{
    unitHost->names.push_back("192.0.2.7"); // an address of no host here
    TCPConnection::StartListening(*unit);
    UDPConnection::StartListening(*unit);
    EXPECT_EQ(UDPConnection::ExistingLocalListenEndPoints(*unit).size(), 1u);
    const IPEndPoint server = TCPConnection::ExistingLocalListenEndPoints(*unit, anyUnitPort.Address).at(0);
    EXPECT_EQ(ask(*connect(server)), "hello!");

    const TcpAcceptor squatter(unit->Sockets, anyUnitPort);
    // Asked for one end point that is taken, the older call moves to another port instead of
    // failing.
    EXPECT_NE(TCPConnection::StartListening(*unit, squatter.LocalEndPoint())->LocalListenEndPoint(),
              squatter.LocalEndPoint());
    EXPECT_THAT(failureOf<ArgumentException>([&] { TCPConnection::StartListening(*unit, IPEndPoint()); }),
                HasSubstr("IPAddress.Any may not be specified"));
    EXPECT_TRUE(TCPConnection::Listening(*unit));

    // The second entry is taken and false forbids another port, so the call throws. It also stops
    // the listeners that were already running, UDP ones included.
    const std::array list{anyUnitPort, squatter.LocalEndPoint()};
    EXPECT_THROW(TCPConnection::StartListening(*unit, list, false), CommsSetupShutdownException);
    EXPECT_FALSE(TCPConnection::Listening(*unit) || UDPConnection::Listening(*unit));
    EXPECT_EQ(ask(*connect(server)), "hello!"); // a connection outlives its listener
}

TEST_F(TwoPeers, ProcessorsAreUndoneInReverse)
{
    // The handler's options do not name DataPadder, yet the data must come back whole: the
    // padding, put on last, has to come off before LZMA can read its stream.
    unit->GlobalHandlers().AppendIncomingPacketHandler<Bytes>(
        "Data", noteArrival, unit->Serializers.Options<NullSerializer, LZMACompressor>());
    auto options = pc->Serializers.Options<NullSerializer, LZMACompressor, DataPadder>();
    DataPadder::AddPaddingOptions(options.Options, 4096, DataPadder::DataPaddingType::Random, true);
    const Bytes data(100'000, std::byte{3});
    connect(listen())->SendObject("Data", data, options);
    EXPECT_EQ(arrived.Wait(30s), data);
}

TEST_F(TwoPeers, ACorruptedPacketIsSentAgainUpToTenTimes)
{
    // Set on both sides, since the sender has to supply the checksum that the receiver compares.
    unit->Settings.EnablePacketCheckSumValidation = pc->Settings.EnablePacketCheckSumValidation = true;
    unit->GlobalHandlers().AppendIncomingPacketHandler<Bytes>("Data", noteArrival);
    const auto connection = connect(listen());
    const auto sendDamaged = [&](const char* text) {
        // The checksum is made from text and the payload is swapped afterwards. "payload",
        // "forlorn" and "damaged" are all 7 bytes long, so the length in the header still holds
        // and the checksum alone is wrong.
        Packet packet(*pc, "Data", fromText(text), pc->DefaultSendReceiveOptions);
        packet.PacketData = StreamSendWrapper(fromText("damaged"));
        connection->SendObject("Data", packet);
    };

    // The cache goes by checksum, so the sound packet of another type is what is sent again.
    unit->GlobalHandlers().AppendIncomingPacketHandler<Bytes>(
        "Sound", [this](auto&, auto&, const Bytes& bytes) { calls += bytes == fromText("payload"); });
    connection->SendObject("Sound", static_cast<const Bytes&>(fromText("payload")));
    sendDamaged("payload");
    // One call comes from the sound packet itself and the second from its being sent again in
    // answer to the damaged one.
    EXPECT_TRUE(eventually([&] { return calls == 2; }));

    // No sound packet with this checksum was ever sent, so sending again cannot help and the
    // connection ends up closed.
    sendDamaged("forlorn");
    EXPECT_TRUE(eventually([&] { return connection->State() == ConnectionState::Shutdown; }));
    EXPECT_TRUE(log.contains("catastrophic checksum check exception"));
    EXPECT_FALSE(arrived.Wait(0ms));
}

TEST_F(TwoPeers, ASourceThatEndsEarlyClosesTheConnection)
{
    const auto connection = connect(listen());
    // The wrapper promises 20,001 bytes from a stream of 20,000. After such a short packet the
    // receiver could not tell where the next begins, so the connection is given up.
    EXPECT_THROW(connection->SendObject(
                     "Data", StreamSendWrapper(StreamTools::ThreadSafeStream::Owning(Bytes(20'000)), 0, 20'001)),
                 CommunicationException);
    EXPECT_EQ(connection->State(), ConnectionState::Shutdown);
}

TEST_F(TwoPeers, AQuietConnectionGetsANullPacket)
{
    const auto connection = connect(listen());
    // The unit must know the connection before its clock jumps, or the 31 s would not count as
    // silence on it.
    ASSERT_TRUE(eventually([&] { return unit->Connections.PeerCount() == 1; }));
    unitHost->advance(31s);
    EXPECT_TRUE(eventually([&] { return log.contains("null packet removed"); }));
    EXPECT_EQ(ask(*connection), "hello!");
}

TEST_F(TwoPeers, WithoutTheProtocolBytesTravelRaw)
{
    const auto listener = std::make_shared<TCPConnectionListener>(*unit, SendReceiveOptions(), Protocol::Disabled);
    listener->AppendIncomingUnmanagedPacketHandler(noteArrival);
    unit->Listeners.StartListening(listener, anyUnitPort);
    const ConnectionInfo raw(listener->LocalListenEndPoint(), Protocol::Disabled);
    // Without the protocol the default options are refused, so the next call passes empty ones.
    EXPECT_THROW(TCPConnection::GetConnection(*pc, raw), ArgumentException);
    TCPConnection::GetConnection(*pc, raw, SendReceiveOptions())->SendUnmanagedBytes(fromHex("0001"));
    EXPECT_EQ(arrived.Wait(30s), fromHex("0001"));
}

TEST_F(TwoPeers, ABannedOrForbiddenPeerIsRefusedAndTheListenerGoesOn)
{
    unit->Settings.AllowedIncomingIPRanges = {IPRange(ownLoopbackAddress(1) + "/32")};
    unit->DOSProtection.Enabled = true;
    const IPEndPoint tcp = listen();
    const IPEndPoint udp = listen(ConnectionType::UDP);
    // The source address is left to the system here and falls outside the one allowed /32 range;
    // the later calls bind to that address themselves.
    EXPECT_THROW(connect(tcp), CommsException);
    UdpSocket(pc->Sockets, {}).SendTo(fromText("from a stranger"), udp, 1s);

    const ConnectionInfo allowed(ConnectionType::TCP, tcp, IPEndPoint{IPAddress::Parse(ownLoopbackAddress(1)), 0},
                                 Protocol::Enabled);
    EXPECT_EQ(
        ask(*UDPConnection::GetConnection(*pc, {ConnectionType::UDP, udp, allowed.LocalEndPoint, Protocol::Enabled})),
        "hello!");
    // Each bad datagram closes its connection, and waiting for that makes sure both offences are
    // counted. The ban goes by address, so it then holds for TCP too.
    for (int offence = 1; offence <= 2; ++offence) {
        UdpSocket(pc->Sockets, allowed.LocalEndPoint).SendTo(fromText("\x04junk"), udp, 1s);
        ASSERT_TRUE(eventually([&] { return closes == offence; }));
    }
    EXPECT_THROW(TCPConnection::GetConnection(*pc, allowed), CommsException);
    // Eleven minutes outlast the ban, and the same listener must accept the peer again.
    unitHost->advance(11min);
    EXPECT_EQ(ask(*TCPConnection::GetConnection(*pc, allowed)), "hello!");
}

TEST_F(TwoPeers, UdpShakesHandsWhenAskedAndCarriesOnePacketToADatagram)
{
    unit->Settings.DefaultUDPOptions = UDPOptions::Handshake;
    unit->GlobalHandlers().AppendIncomingPacketHandler<Bytes>("D", noteArrival);
    const auto connection =
        UDPConnection::GetConnection(*pc, ConnectionInfo(listen(ConnectionType::UDP)), UDPOptions::Handshake);
    EXPECT_EQ(connection->Info().NetworkIdentifier, unit->NetworkIdentifier);
    EXPECT_TRUE(connection->ConnectionAlive(30s));

    // Header and data share one datagram: 65506 - 54 = 65452 bytes of data still go through, and
    // one byte more is refused before sending.
    constexpr int headerSize = 54;
    connection->SendObject("D", Bytes(65506 - headerSize));
    EXPECT_EQ(arrived.Wait(30s), Bytes(65506 - headerSize));
    EXPECT_THAT(failureOf<CommunicationException>([&] { connection->SendObject("D", Bytes(65507 - headerSize)); }),
                HasSubstr("length is 65507 bytes"));
}

TEST_F(TwoPeers, UdpPeersAndTheHistoryAreBounded)
{
    unit->Settings.UDPPeersPerListenerLimit = unit->Settings.ClosedConnectionHistoryLimit = 3;
    const IPEndPoint server = listen(ConnectionType::UDP);
    const auto regular = UDPConnection::GetConnection(*pc, ConnectionInfo(server));
    // The list keeps every socket open, so each passer-by holds a port of its own and counts as a
    // separate peer.
    std::list<UdpSocket> passersBy;
    for (int i = 0; i < 10; ++i) {
        passersBy.emplace_back(pc->Sockets, IPEndPoint()).SendTo(Bytes(1), server, 1s);
        // Talking after each newcomer keeps the regular peer in use, and it must not be the one
        // dropped to make room.
        ASSERT_EQ(ask(*regular), "hello!");
    }
    // Ten passers-by and the regular make 11 peers; with 3 allowed, 8 are closed. The history
    // keeps 3 of those, so 3 open and 3 closed give the 6 entries below.
    EXPECT_EQ(closes, 8);
    EXPECT_EQ(unit->Connections.TotalNumConnections(), 3);
    EXPECT_EQ(unit->Connections.AllConnectionInfo(true).size(), 6u);
}

TEST_F(TwoPeers, FindEachOtherByBroadcastOnTheFirstFreePort)
{
    EXPECT_THROW(pc->Discovery.DiscoverPeers(), InvalidOperationException);
    // Port 10000 is taken on the unit's address, so its discovery has to settle on 10001, as
    // expected says.
    const UdpSocket squatter(unit->Sockets, {anyUnitPort.Address, 10000});
    unit->Discovery.EnableDiscoverable();
    pc->Discovery.EnableDiscoverable();
    listen();

    const PeerDiscovery::PeerEndPoints expected{{ConnectionType::UDP, {{anyUnitPort.Address, 10001}}}};
    pc->Discovery.OnPeerDiscovered.Append(
        [this, expected](const ShortGuid& peer, const PeerDiscovery::PeerEndPoints& endPoints) {
            calls += peer == unit->NetworkIdentifier && endPoints == expected;
        });
    pc->Discovery.DiscoverPeersAsync();
    EXPECT_TRUE(eventually([&] { return calls == 1; }));

    std::map<ShortGuid, PeerDiscovery::PeerEndPoints> peers;
    // A round of 100 ms may end before the reply arrives, so rounds are repeated until the unit
    // shows up.
    EXPECT_TRUE(
        eventually([&] { return (peers = pc->Discovery.DiscoverPeers(100ms)).contains(unit->NetworkIdentifier); }));
    EXPECT_EQ(peers[unit->NetworkIdentifier], expected);
    EXPECT_FALSE(peers.contains(pc->NetworkIdentifier));
}

TEST_F(TwoPeers, BlocksPairWithinTheirConnectionWhichClosesWhenTooManyWait)
{
    pc->Settings.ReceiveLimitBytes = 10'000;
    const auto first = connect(listen());
    // Each call of listen opens another end point; with the same one, connect would return the
    // first connection again.
    const auto second = connect(listen());
    const auto block = std::make_shared<const Bytes>(4000);
    const auto info = FileTransfer::describeBlock({}, 4000, 0, 1);
    FileTransfer::UploadTables tables;
    EXPECT_FALSE(tables.AddData(*first, 1, block));
    EXPECT_FALSE(tables.AddInfo(*second, info));
    EXPECT_TRUE(tables.AddInfo(*first, info));

    // Block 1 has been paired and no longer counts. Blocks 2 and 3 make 8000 waiting bytes, the
    // repeated 3 adds nothing, and block 4 would make 12,000, over the limit of 10,000.
    for (const int sequenceNumber : {2, 3, 3, 4}) {
        EXPECT_EQ(first->State(), ConnectionState::Established);
        EXPECT_FALSE(tables.AddData(*first, sequenceNumber, block));
    }
    EXPECT_EQ(first->State(), ConnectionState::Shutdown);
    // The second connection's info from above is still waiting, untouched by the closing of the
    // first.
    EXPECT_TRUE(tables.AddData(*second, 1, block));
}

} // namespace
