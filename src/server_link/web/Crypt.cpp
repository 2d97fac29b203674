#include "server_link/web/Crypt.h"

#include "core/util/CipherKey.h"

#include "platform/crypto/Crypto.h"

namespace Tarvo::Lib {

namespace {

// The key by the one rule the local files share; logged (without its value) when unusable.
std::optional<CipherKey> Key() { return CipherKey::FromSettings(); }

} // namespace

std::optional<std::string> Crypt::encryptAES128(std::string_view plain) {
    auto key = Key();
    if (!key) return std::nullopt;
    return platform::crypto::AesCbcEncrypt(plain, key->Key128(), key->Vector());
}

std::string Crypt::decryptAES128(std::string_view encrypt) {
    auto key = Key();
    if (!key) return {};
    return platform::crypto::AesCbcDecrypt(encrypt, key->Key128(), key->Vector()).value_or(std::string());
}

std::optional<std::string> Crypt::encryptAES256(std::string_view plain) {
    auto key = Key();
    if (!key) return std::nullopt;
    return platform::crypto::AesCbcEncrypt(plain, key->Key256(), key->Vector());
}

std::optional<std::string> Crypt::decryptAES256(std::string_view encrypt) {
    auto key = Key();
    if (!key) return std::nullopt;
    return platform::crypto::AesCbcDecrypt(encrypt, key->Key256(), key->Vector());
}

std::optional<std::string> Crypt::encryptSHA256(std::string_view plain) {
    std::string digest = platform::crypto::Sha256Base64(plain);
    if (digest.empty()) return std::nullopt;
    return digest;
}

std::string Crypt::GetMd5Hash(std::string_view input) { return platform::crypto::Md5Hex(input); }

} // namespace Tarvo::Lib
