#pragma once

#include "PcLink/Messaging/Network/IPRange.h"
#include "PcLink/Messaging/Serialization/DataSerializer.h"

namespace PcLink {

enum class UDPOptions : std::int32_t { None, Handshake };

/// The link's threads read these without a lock: change them only while nothing listens and nothing is connected.
struct LinkSettings {
    Milliseconds ConnectionEstablishTimeoutMS = 10s;
    Milliseconds PacketConfirmationTimeoutMS = 5s;
    Milliseconds ConnectionAliveTestTimeoutMS = 1s;
    /// A connection that has been quiet for this long is sent a null packet. None switches that off.
    std::optional<std::chrono::seconds> ConnectionKeepAlivePollIntervalSecs = 30s;

    int InitialReceiveBufferSizeBytes = 512;
    int MaxReceiveBufferSizeBytes = 8000;
    int SendBufferSizeBytes = 8000;
    /// The largest payload that a peer may send, before or after its processors are undone. Sends have no limit.
    std::int64_t ReceiveLimitBytes = defaultReceiveLimit;

    /// Packets carry an MD5 of their payload, and small ones are kept for a while in case the peer asks for them again.
    bool EnablePacketCheckSumValidation = false;
    int CheckSumMismatchSentPacketCacheMaxByteLimit = 75000;
    std::chrono::duration<double, std::ratio<60>> MinimumSentPacketCacheTimeMinutes = 1min;

    /// The time allowed for a write starts at the default, then follows the connection's own recent rate.
    bool DisableConnectionSendTimeouts = false;
    int DefaultMSPerKBSendTimeout = 1000;
    double MinimumMSPerKBSendTimeout = 20;
    Milliseconds MinSendTimeoutMS = 2s;
    int MinNumSendsBeforeConnectionSpecificSendTimeout = 4;
    int MaxNumSendTimes = 100;
    double NumberOfStDeviationsForWriteTimeout = 3;

    bool IgnoreUnknownPacketTypes = false;
    bool EnableNagleAlgorithmForNewConnections = false;
    UDPOptions DefaultUDPOptions = UDPOptions::None;
    /// With ranges, peers outside them are refused.
    std::optional<std::vector<IPRange>> AllowedIncomingIPRanges;
    /// Read once, when the hub is made.
    RijndaelPSKEncrypter::Salt SALT = RijndaelPSKEncrypter::DefaultSalt;

    /// What outside input can add to. Past its limit, each table drops what has been unused longest.
    std::size_t ClosedConnectionHistoryLimit = 1024;
    std::size_t UDPPeersPerListenerLimit = 256;
    std::size_t DiscoveredEndPointLimit = 1024;
};

} // namespace PcLink
