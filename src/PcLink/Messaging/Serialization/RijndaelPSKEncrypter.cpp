/*
 * Encrypts and decrypts whole payloads with AES-256 in CBC mode, under a key stretched from a
 * password that travels in the options map. Both directions meet in `transform`, which looks up
 * the password, derives the key and runs the cipher once over the input. The key is not kept
 * between calls, so each call needs the password in its options, and both peers need the same
 * password and `salt`.
 */
#include "PcLink/Messaging/Failures.h"
#include "PcLink/Messaging/Serialization/DataProcessors.h"

#include <openssl/evp.h>

#include <limits>

namespace PcLink {
namespace {

constexpr auto PasswordOption = "RijndaelPSKEncrypter_PASSWORD";
constexpr int iterations = 1000;
constexpr std::size_t blockSize = 16;

void check(int result)
{
    // OpenSSL returns 1 for success, and the bool conditions passed in turn into 1 or 0, so one
    // test serves both.
    if (result != 1)
        throw Base::CorruptData("The cipher refused the payload.");
}

} // namespace

void RijndaelPSKEncrypter::AddPasswordToOptions(OptionMap& options, std::string password)
{
    options[PasswordOption] = std::move(password);
}

Bytes RijndaelPSKEncrypter::ForwardProcessDataStream(ByteView input, const OptionMap& options) const
{
    return transform(input, options, Direction::Encrypt);
}

Bytes RijndaelPSKEncrypter::ReverseProcessDataStream(ByteView input, const OptionMap& options, std::int64_t) const
{
    return transform(input, options, Direction::Decrypt);
}

Bytes RijndaelPSKEncrypter::transform(ByteView input, const OptionMap& options, Direction direction) const
{
    const auto password = options.find(PasswordOption);
    if (password == options.end())
        throw ArgumentException("Options must contain encryption key", "options");
    // OpenSSL counts in int. Leaving one block spare keeps the cast of the input size and the sum
    // `body + tail` within range.
    check(input.size() < std::numeric_limits<int>::max() - blockSize);

    // Peers derive the vector from the same inputs as the key, so it is the key's first half.
    std::array<unsigned char, 32> key;
    check(PKCS5_PBKDF2_HMAC_SHA1(password->second.data(), static_cast<int>(password->second.size()),
                                 reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                                 iterations, key.size(), key.data()));
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> cipher(EVP_CIPHER_CTX_new(),
                                                                                 EVP_CIPHER_CTX_free);
    check(cipher && EVP_CipherInit_ex(cipher.get(), EVP_aes_256_cbc(), nullptr, key.data(), key.data(),
                                      direction == Direction::Encrypt));

    // Padding adds 1 to 16 bytes when encrypting: 20 bytes become 32, and 16 also become 32. One
    // extra block is therefore always room enough.
    Bytes output(input.size() + blockSize);
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int body = 0;
    int tail = 0;
    check(EVP_CipherUpdate(cipher.get(), out, &body, reinterpret_cast<const unsigned char*>(input.data()),
                           static_cast<int>(input.size())));
    // When decrypting, this step checks the padding, so damaged, cut or empty input is usually
    // refused here and not earlier.
    check(EVP_CipherFinal_ex(cipher.get(), out + body, &tail));
    output.resize(body + tail);
    return output;
}

} // namespace PcLink
