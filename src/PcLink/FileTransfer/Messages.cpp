/*
 * Orders the file ids that key each connection's uploads in UploadTables, fills in the messages
 * that describe a file or a block, and turns moments into wire ticks and back. Equality rests on
 * the ordering, so the two cannot disagree. The two conversions are a pair: one adds the clock's
 * offset, the other takes it off again.
 */
#include "PcLink/FileTransfer/Messages.h"

namespace PcLink::FileTransfer {

SendReceiveOptions Defaults::SRO()
{
    return SendReceiveOptions(std::make_shared<ProtobufSerializer>());
}

std::strong_ordering operator<=>(const TarvFileId& a, const TarvFileId& b)
{
    // The flag stands before each text because the getter gives an empty string for an absent
    // field too. The views point into the ids, so comparing copies no text.
    const auto fieldsOf = [](const TarvFileId& id) {
        return std::tuple(id.filecategory(), id.has_application(), std::string_view(id.application()),
                          id.has_technique(), std::string_view(id.technique()), id.has_filename(),
                          std::string_view(id.filename()));
    };
    return fieldsOf(a) <=> fieldsOf(b);
}

bool operator==(const TarvFileId& a, const TarvFileId& b)
{
    return std::is_eq(a <=> b);
}

TarvFileId fileIn(TarvFileId folder, const std::string& filename)
{
    folder.set_filename(filename);
    return folder;
}

SendInfo describeBlock(const TarvFileId& file, std::uint64_t totalBytes, std::int64_t bytesStart,
                       std::int64_t packetSequenceNumber)
{
    SendInfo info;
    *info.mutable_file() = file;
    info.set_totalbytes(totalBytes);
    info.set_bytesstart(bytesStart);
    info.set_packetsequencenumber(packetSequenceNumber);
    return info;
}

DateTimeOffsetSurrogate toSurrogate(std::chrono::system_clock::time_point moment, std::chrono::seconds offset)
{
    DateTimeOffsetSurrogate surrogate;
    surrogate.set_datetimeticks(wireTicks(LocalTime(std::chrono::floor<Ticks>(moment.time_since_epoch()) + offset)));
    // Whole minutes, cut towards zero: an offset of 19800 s is sent as 330.
    surrogate.set_offsetminutes(static_cast<std::int16_t>(offset / 1min));
    return surrogate;
}

MomentWithOffset fromSurrogate(const DateTimeOffsetSurrogate& surrogate)
{
    const std::chrono::minutes offset(static_cast<std::int16_t>(surrogate.offsetminutes()));
    // Taking off ticksAt1970 moves the origin to 1970, and taking off the offset leads back to
    // UTC: 12:00 with 330 minutes is 06:30.
    return {std::chrono::sys_time<Ticks>(Ticks(surrogate.datetimeticks()) - ticksAt1970 - offset), offset};
}

} // namespace PcLink::FileTransfer
