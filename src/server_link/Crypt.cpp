#include "server_link/Crypt.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "platform/Crypto.h"

namespace Tarvo::Lib {

namespace {

// The whole message key from the settings, or nullopt (logged without its value) when it is unusable.
std::optional<std::string> Key() {
    auto key = engine::Settings::Get(Crypt::kKeySetting);
    if (!key) {
        engine::Log::Error("crypt: setting crypt_key is missing; local files cannot be enciphered or read");
        return std::nullopt;
    }
    if (key->size() != Crypt::kKeyLength) {
        engine::Log::Error("crypt: setting crypt_key must hold 32 characters, holds " + std::to_string(key->size()));
        return std::nullopt;
    }
    return key;
}

std::string_view Key128(const std::string& key) { return std::string_view(key).substr(0, 16); }

} // namespace

std::optional<std::string> Crypt::encryptAES128(std::string_view plain) {
    auto key = Key();
    if (!key) return std::nullopt;
    return platform::crypto::AesCbcEncrypt(plain, Key128(*key), Key128(*key));
}

std::string Crypt::decryptAES128(std::string_view encrypt) {
    auto key = Key();
    if (!key) return {};
    return platform::crypto::AesCbcDecrypt(encrypt, Key128(*key), Key128(*key)).value_or(std::string());
}

std::optional<std::string> Crypt::encryptAES256(std::string_view plain) {
    auto key = Key();
    if (!key) return std::nullopt;
    return platform::crypto::AesCbcEncrypt(plain, *key, Key128(*key));
}

std::optional<std::string> Crypt::decryptAES256(std::string_view encrypt) {
    auto key = Key();
    if (!key) return std::nullopt;
    return platform::crypto::AesCbcDecrypt(encrypt, *key, Key128(*key));
}

std::optional<std::string> Crypt::encryptSHA256(std::string_view plain) {
    std::string digest = platform::crypto::Sha256Base64(plain);
    if (digest.empty()) return std::nullopt;
    return digest;
}

std::string Crypt::GetMd5Hash(std::string_view input) { return platform::crypto::Md5Hex(input); }

} // namespace Tarvo::Lib
