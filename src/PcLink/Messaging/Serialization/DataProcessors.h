#pragma once

#include "PcLink/Messaging/Serialization/Streams.h"

#include <array>
#include <map>

namespace PcLink {

using OptionMap = std::map<std::string, std::string, std::less<>>;

/// A reversible transform of a serialized payload. It keeps no state, so every thread shares one.
class DataProcessor {
public:
    virtual ~DataProcessor() = default;

    /// Its byte in the header's `SerializerProcessors` word; never zero.
    [[nodiscard]] virtual std::uint8_t Identifier() const = 0;
    [[nodiscard]] virtual bool IsSecurityCritical() const { return false; }

    [[nodiscard]] virtual Bytes ForwardProcessDataStream(ByteView input, const OptionMap& options) const = 0;
    /// The input is a peer's: a result that would outgrow both it and `sizeLimit` is refused.
    [[nodiscard]] virtual Bytes ReverseProcessDataStream(ByteView input, const OptionMap& options,
                                                         std::int64_t sizeLimit) const = 0;
};

/// In the order in which a sender applies them.
using DataProcessorList = std::vector<std::shared_ptr<const DataProcessor>>;
inline constexpr std::size_t mostDataProcessors = 7;

/// Fills a payload up to a fixed size, and ends it with the int32 count of bytes to strip again.
class DataPadder final : public DataProcessor {
public:
    enum class DataPaddingType : std::int32_t { Zero, Random };

    static void AddPaddingOptions(OptionMap& options, std::int32_t paddedSize, DataPaddingType paddingType,
                                  bool throwExceptionOnNotEnoughPadding);

    std::uint8_t Identifier() const override { return 5; }
    Bytes ForwardProcessDataStream(ByteView input, const OptionMap& options) const override;
    Bytes ReverseProcessDataStream(ByteView input, const OptionMap& options, std::int64_t sizeLimit) const override;
};

/// AES-256-CBC under a key derived from a password that both peers know.
class RijndaelPSKEncrypter final : public DataProcessor {
public:
    /// Two peers understand each other only when their salts are equal.
    using Salt = std::array<char, 16>;
    static constexpr Salt DefaultSalt{'T', 'a', 'r', 'v', 'i', 'k', ' ', 'P', 'C', ' ', 'l', 'i', 'n', 'k', ' ', '1'};

    explicit RijndaelPSKEncrypter(const Salt& salt = DefaultSalt) : salt(salt) {}
    static void AddPasswordToOptions(OptionMap& options, std::string password);

    std::uint8_t Identifier() const override { return 4; }
    bool IsSecurityCritical() const override { return true; }
    Bytes ForwardProcessDataStream(ByteView input, const OptionMap& options) const override;
    Bytes ReverseProcessDataStream(ByteView input, const OptionMap& options, std::int64_t sizeLimit) const override;

private:
    enum class Direction { Decrypt, Encrypt };
    [[nodiscard]] Bytes transform(ByteView input, const OptionMap& options, Direction direction) const;

    Salt salt;
};

/// The layout of a .lzma file, with the length stated and no end marker.
class LZMACompressor final : public DataProcessor {
public:
    std::uint8_t Identifier() const override { return 1; }
    Bytes ForwardProcessDataStream(ByteView input, const OptionMap& options) const override;
    Bytes ReverseProcessDataStream(ByteView input, const OptionMap& options, std::int64_t sizeLimit) const override;
};

} // namespace PcLink
