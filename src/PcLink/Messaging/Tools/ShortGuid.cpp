/*
 * Makes random GUIDs and turns them into short text and back through OpenSSL's base64, which has /
 * and + where the short form has _ and -. The padding is cut off when writing and put back before
 * reading.
 */
#include "PcLink/Messaging/Tools/ShortGuid.h"

#include "PcLink/Messaging/Failures.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <charconv>

namespace PcLink {
namespace {
constexpr std::size_t textLength = 22;
}

ShortGuid ShortGuid::NewGuid()
{
    ShortGuid made;
    if (RAND_bytes(made.Guid.data(), made.Guid.size()) != 1)
        throw std::runtime_error("The system has no random bytes to give.");
    // The third field is little-endian, so the version sits in byte 7, not 6.
    made.Guid[7] = (made.Guid[7] & 0x0F) | 0x40; // version 4
    made.Guid[8] = (made.Guid[8] & 0x3F) | 0x80; // the standard variant
    return made;
}

ShortGuid ShortGuid::Decode(std::string_view shortText)
{
    if (shortText.empty())
        return Empty;
    std::basic_string<unsigned char> base64(shortText.begin(), shortText.end());
    std::ranges::replace(base64, '_', '/');
    std::ranges::replace(base64, '-', '+');
    base64.append(2, '=');

    // OpenSSL counts the padding as zero bytes, so 24 characters give 18 bytes and the last two
    // are dropped. The length is tested first, as a longer text would overrun this array.
    std::array<std::uint8_t, 18> decoded;
    if (shortText.size() != textLength || shortText.find('=') != shortText.npos ||
        EVP_DecodeBlock(decoded.data(), base64.data(), static_cast<int>(base64.size())) != std::ssize(decoded))
        throw FormatException("A network identifier is 22 characters of base64url.");
    ShortGuid result;
    std::copy_n(decoded.begin(), result.Guid.size(), result.Guid.begin());
    return result;
}

std::string ShortGuid::Encode(std::string_view hyphenated)
{
    // Byte 0 comes from characters 6 and 7, the end of the first field. The pairs cover all places
    // but 8, 13, 18 and 23, so the four hyphens can only stand there.
    static constexpr std::array<std::size_t, 16> placeOfByte{6, 4, 2, 0, 11, 9, 16, 14, 19, 21, 24, 26, 28, 30, 32, 34};
    ShortGuid parsed;
    bool valid = hyphenated.size() == 36 && std::ranges::count(hyphenated, '-') == 4;
    for (std::size_t i = 0; valid && i < placeOfByte.size(); ++i) {
        const char* digits = hyphenated.data() + placeOfByte[i];
        valid = std::from_chars(digits, digits + 2, parsed.Guid[i], 16).ptr == digits + 2;
    }
    if (!valid)
        throw FormatException("A GUID is 32 hexadecimal digits with 4 hyphens.");
    return parsed.ToString();
}

std::string ShortGuid::ToString() const
{
    // Room for 22 characters, two of padding and the closing zero.
    std::array<unsigned char, textLength + 3> base64;
    EVP_EncodeBlock(base64.data(), Guid.data(), static_cast<int>(Guid.size()));
    std::string text(base64.begin(), base64.begin() + textLength);
    std::ranges::replace(text, '/', '_');
    std::ranges::replace(text, '+', '-');
    return text;
}

} // namespace PcLink
