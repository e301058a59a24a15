/*
 * Pins the bytes that headers, values and frames take on the wire by comparing them with hex
 * literals, and checks compression and encryption against the xz and openssl command-line tools. A
 * round trip alone would not notice writer and reader changing together, which is why fixed bytes
 * or a foreign program stand on one side. The Wire tests build packets from one hub, which holds
 * the settings and the serializer registry they share. The last two tests need no hub, but they
 * need both tools on the path.
 */
#include "Base/SafeFile.h"
#include "LinkFixture.h"
#include "PcLink/FileTransfer/Messages.h"
#include "PcLink/Messaging/Packets/PacketBuilder.h"

namespace {

using testing::HasSubstr;

// With the default arguments no data processor runs, so the result is the serializer's output
// alone.
Bytes written(const Payload& payload, const DataSerializer& serializer = ExplicitSerializer(),
              const DataProcessorList& processors = {}, const OptionMap& options = {})
{
    return serializer.SerialiseDataObject(payload, processors, options).ToArray();
}

// The command reaches the shell as it stands, so it may carry quoted arguments. The redirections
// bind to one simple command, so a pipeline would read and write the wrong files.
Bytes through(const std::string& command, const Bytes& input)
{
    const TemporaryFolder folder;
    EXPECT_FALSE(Base::writeFileSafely(folder / "in", input));
    EXPECT_EQ(std::system(fmt::format("cd '{}' && {} < in > out", folder.path().native(), command).c_str()), 0);
    return Base::readFile(folder / "out").value();
}

// The squares modulo 977 repeat every 977 numbers, so 9000 of them hold about nine passes of the
// same text: long, repeatable from run to run, and easy to compress. The largest square, 8999 *
// 8999, still fits an int.
Bytes sampleText()
{
    std::string text;
    for (int i = 0; i < 9000; ++i)
        text += std::to_string(i * i % 977) + ' ';
    return fromText(text);
}

// The test framework builds a new fixture for each test, so a setting changed on the hub in one
// test does not reach the next.
struct Wire : testing::Test {
    std::shared_ptr<LinkHub> hub = LinkHub::Create(std::make_shared<TestHost>());
};

TEST_F(Wire, RecordsAndValuesHaveTheirAgreedBytes)
{
    // One long item (key 0, value 0), then one string item (key 0, length 1, the letter A).
    // Numbers are little-endian.
    EXPECT_EQ(written(PacketHeader("A", 0)),
              fromHex("01000000 00000000 0000000000000000 01000000 00000000 01000000 41"));
    EXPECT_EQ(
        written(ConnectionInfo(ConnectionType::TCP, ShortGuid::Empty, {IPAddress::Parse("10.0.0.2"), 7734}, true)),
        fromHex("01000000 16000000" + QByteArray("41").repeated(22) +
                "08000000 31302e302e302e32 361e0000 01 01000000"));
    // A signed byte is not written in two's complement, which would give 80 here: -128 becomes 00.
    EXPECT_EQ(written(std::int8_t{-128}), fromHex("00"));
    EXPECT_EQ(written("abc"), fromHex("03000000 616263"));
    // Unlike the string above, an array of numbers carries no count, so a reader has to work it
    // out from the size.
    EXPECT_EQ(written(std::vector{1, 2}), fromHex("01000000 02000000"));
    // 0a is protobuf field 1 with a length, and 13 is that length: 19 letters.
    EXPECT_EQ(written("RequestDirStructure", ProtobufSerializer()), fromText("\x0a\x13RequestDirStructure"));
    // Field 1 is the local time in ticks of 100 ns since year 1: 05:00 UTC at an offset of -5 h is
    // midnight on 1 January 1970, or 621355968000000000. Field 2 is the offset in minutes, -300,
    // as a plain varint, which takes ten bytes for a negative number.
    EXPECT_EQ(written(FileTransfer::toSurrogate(std::chrono::system_clock::time_point(5h), -5h), ProtobufSerializer()),
              fromHex("08 8080d6bddffedfcf08 10 d4fdffffffffffffff01"));
    const auto surrogate = FileTransfer::toSurrogate(std::chrono::system_clock::time_point(5h + 1ms), -5h);
    EXPECT_EQ(FileTransfer::fromSurrogate(surrogate),
              (FileTransfer::MomentWithOffset{std::chrono::sys_time<Ticks>(5h + 1ms), -5h}));
    // The first three groups are stored with their bytes reversed, so the text starts from 33 22
    // 11 00. The base64 uses the URL alphabet ("_" for "/") and drops the two padding signs,
    // leaving 22 letters.
    EXPECT_EQ(ShortGuid::Encode("00112233-4455-6677-8899-aabbccddeeff"), "MyIRAFVEd2aImaq7zN3u_w");
    EXPECT_EQ(ShortGuid::Decode("MyIRAFVEd2aImaq7zN3u_w").ToString(), "MyIRAFVEd2aImaq7zN3u_w");
    EXPECT_EQ(Adler32Checksum::GenerateCheckSum(fromText("Wikipedia")), 0x11E60398);
}

TEST_F(Wire, AHeaderListsItsItemsInTheAgreedOrderAndFitsOneLengthByte)
{
    hub->Settings.EnablePacketCheckSumValidation = true;
    auto options = hub->Serializers.Options<ProtobufSerializer>();
    options.setReceiveConfirmationRequired(true);
    options.setIncludePacketConstructionTime(true);
    // The first byte counts what follows it: 0x76 is 118, of 119 bytes in all. Items keep a fixed
    // order that is not sorted by key: the long items run 0, 3, 1 and the strings 0, 2, 3, 1, 6.
    // The checksum travels as 32 hex letters, hence the length 20000000 and toHex() on the text
    // itself.
    EXPECT_EQ(Packet(*hub, "A", {}, options, "B").SerialiseHeader(),
              fromHex("76 03000000 00000000 0000000000000000 03000000 0080b5f7f57f9f08 01000000 0000000000000001"
                      "05000000 00000000 01000000 41 02000000 01000000 42 03000000 20000000" +
                      QByteArray("d41d8cd98f00b204e9800998ecf8427e").toHex() + "01000000 00000000 06000000 00000000"));

    hub->Settings.EnablePacketCheckSumValidation = false;
    const auto headerOf = [&](int typeLength) {
        return Packet(*hub, std::string(typeLength, 'x'), 1, hub->DefaultSendReceiveOptions).SerialiseHeader();
    };
    // With 215 letters the rest of the header takes 40 bytes, which makes 255, the most that one
    // length byte can hold. One more letter must throw instead of wrapping to 0.
    EXPECT_EQ(headerOf(215).size(), 256u);
    EXPECT_THROW(headerOf(216), SerialisationException);
}

TEST_F(Wire, FramesComeOutWholeWhereverTheBytesAreSplit)
{
    // The first payload starts with zero bytes, which must not be taken for null packets. The
    // empty one must still yield a frame.
    const std::vector payloads{fromHex("000001"), Bytes(), Bytes(700, std::byte{7})};
    Base::ByteWriter stream;
    for (const Bytes& payload : payloads) {
        // Two null packets go before each header. A zero can stand there because no header has the
        // length 0.
        stream.append(Bytes(2));
        stream.append(Packet(*hub, "A", payload, SendReceiveOptions()).SerialiseHeader());
        stream.append(payload);
    }

    // Covers every read size, from single bytes to the whole stream at once.
    for (std::size_t size = 1; size <= stream.view().size(); ++size) {
        PacketBuilder builder(hub->Log, 700);
        std::vector<Bytes> found;
        for (ByteView rest = stream.view(); !rest.empty(); rest = rest.subspan(std::min(size, rest.size()))) {
            builder.AddPartialPacket(rest.first(std::min(size, rest.size())));
            // One read can complete several frames with null packets between them, so both are
            // taken until neither is left. The continue keeps more true, and only a missing frame
            // ends the loop.
            for (bool more = true; more;) {
                if (builder.TakeNullPacket())
                    continue;
                const auto frame = builder.TakeFrame();
                if ((more = frame.has_value()))
                    found.push_back(frame->packet.payload);
            }
        }
        ASSERT_EQ(found, payloads) << "in reads of " << size;
        ASSERT_EQ(builder.TotalBytesCached(), 0);
    }
}

TEST_F(Wire, BadHeadersAreRefusedWithTheirReason)
{
    const QByteArray size = "01000000 00000000 0000000000000000";
    // Each case breaks one rule: a count or length larger than the bytes that remain, a length of
    // -1, or a key given twice. In the last, the count of long items is -1. That passes as a
    // count, and the header is refused because a required item is absent.
    for (const auto& [hex, reason] : std::initializer_list<std::pair<QByteArray, const char*>>{
             {"", "using byte[0]"},
             {"ffffff7f", "Number of long items"},
             {size + "02000000 0000000000000000", "Number of string items"},
             {size + "01000000 00000000 02000000 41", "Length string item"},
             {size + "01000000 00000000 ffffffff", "Error deserializing packetHeader. "},
             {size + "02000000 00000000 00000000 00000000 00000000", "same key"},
             {"ffffffff 01000000 00000000 01000000 41", "compulsory fields"}})
        EXPECT_THAT(failureOf<SerialisationException>([&] { (void)PacketHeader::FromBytes(fromHex(hex)); }),
                    HasSubstr(reason));
}

TEST_F(Wire, TheHeaderWordNamesOnlyWhatIsRegistered)
{
    DPSManager& registry = hub->Serializers;
    // Has to run before the options below are made: from then on the registry does find the
    // processor with id 1.
    EXPECT_THAT(failureOf([&] { (void)registry.GetSerializerDataProcessorsFromIdentifier(0x0101000000000000); }),
                HasSubstr("data processor with id=1."));
    const auto options = registry.Options<ProtobufSerializer, LZMACompressor, RijndaelPSKEncrypter>();
    // The top byte is the serializer's id and the next ones are the processors' in order, here 1,
    // then 1 and 4.
    EXPECT_EQ(DPSManager::CreateSerializerDataProcessorIdentifier(*options.DataSerializer(), options.DataProcessors()),
              0x0101040000000000);
    // Zero bytes between the ids are skipped, so the same processors come back in the same order.
    EXPECT_EQ(registry.GetSerializerDataProcessorsFromIdentifier(0x0100010000000400).DataProcessors(),
              options.DataProcessors());
    EXPECT_EQ(failureOf([&] { Packet(*hub, "A", 1, options); }), "This method has not been implemented for Win RT");
}

TEST_F(Wire, APaddedArrayEndsWithItsCountWhichMustBeTrue)
{
    auto options = hub->Serializers.Options<NullSerializer, DataPadder>();
    DataPadder::AddPaddingOptions(options.Options, 16, DataPadder::DataPaddingType::Zero, true);
    // Five data bytes and seven zeros, then 0b000000: 11 bytes of padding, its own four included,
    // to reach 16. The array's count, 5, follows outside the padded part.
    const QByteArray padded = "0102030405 00000000000000 0b000000";
    EXPECT_EQ(Packet(*hub, "A", fromHex("0102030405"), options).PacketData.ToArray(), fromHex(padded + "05000000"));
    EXPECT_EQ(options.Deserialise<Bytes>(fromHex(padded + "05000000")), fromHex("0102030405"));
    // 13 bytes and the four of the padding count would need 17, more than the 16 asked for.
    EXPECT_THROW(Packet(*hub, "A", Bytes(13), options), ArgumentException);

    // In turn: a count that is too small, a negative one, input too short to hold a count, padding
    // of 3 that does not cover its own four bytes, and padding of 5 in a part of only four.
    for (const QByteArray& bad : {padded + "04000000", padded + "ffffffff", QByteArray("010203"),
                                  QByteArray("03000000 00000000"), QByteArray("05000000 00000000")})
        EXPECT_THROW((void)options.Deserialise<Bytes>(fromHex(bad)), Base::CorruptData) << bad.toStdString();
}

TEST(Compressor, SpeaksTheFormatOfXzAndBelievesNoSizeBeyondTheLimit)
{
    const LZMACompressor compressor;
    for (const Bytes& plain : {sampleText(), Bytes()}) {
        const Bytes packed = compressor.ForwardProcessDataStream(plain, {});
        // The .lzma header opens with the property byte 5d and the dictionary size, 0x00800000 or
        // 8 MiB, in little-endian order.
        EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 5), fromHex("5d00008000"));
        EXPECT_EQ(through("xz --decompress --format=lzma", packed), plain);
        EXPECT_EQ(compressor.ReverseProcessDataStream(packed, {}, std::ssize(plain)), plain);
        // The last argument is the largest size accepted: the exact size passes above, and one
        // byte less is refused.
        EXPECT_THROW(compressor.ReverseProcessDataStream(packed, {}, std::ssize(plain) - 1), Base::CorruptData);
    }
    const Bytes packed = compressor.ForwardProcessDataStream(sampleText(), {});
    const auto failureAt = [&](std::size_t length) {
        return failureOf([&] { compressor.ReverseProcessDataStream(ByteView(packed).first(length), {}, 1 << 20); });
    };
    // The header has 13 bytes, five of properties and eight of size. Three bytes cut into the
    // properties, ten into the size, and half the input into the compressed data.
    EXPECT_EQ(failureAt(3), "input .lzma is too short");
    EXPECT_EQ(failureAt(10), "Can't Read 1");
    EXPECT_EQ(failureAt(packed.size() / 2), "Data Error");
}

TEST(Encrypter, GivesTheBytesThatOpensslDoes)
{
    const RijndaelPSKEncrypter encrypter(
        {'s', 'i', 'x', 't', 'e', 'e', 'n', ' ', 'b', 'y', 't', 'e', 's', '.', '.', '.'});
    OptionMap options;
    EXPECT_EQ(failureOf([&] { encrypter.ForwardProcessDataStream({}, options); }),
              "Options must contain encryption key");
    RijndaelPSKEncrypter::AddPasswordToOptions(options, "secret");

    const Bytes derived = through("openssl kdf -binary -keylen 32 -kdfopt digest:SHA1 -kdfopt pass:secret "
                                  "-kdfopt 'salt:sixteen bytes...' -kdfopt iter:1000 PBKDF2",
                                  {});
    const std::string key = fmt::format("{:02x}", fmt::join(derived, ""));
    for (const Bytes& plain : {sampleText(), Bytes(16), Bytes()}) {
        const Bytes secret = encrypter.ForwardProcessDataStream(plain, options);
        // The key is 64 hex digits, and the precision .32 cuts it to its first 16 bytes for the
        // IV.
        EXPECT_EQ(secret, through(fmt::format("openssl enc -aes-256-cbc -K {0} -iv {0:.32}", key), plain));
        // The size limit of 0 has no effect here, unlike in the compressor.
        EXPECT_EQ(encrypter.ReverseProcessDataStream(secret, options, 0), plain);
    }
}

} // namespace
