#pragma once
// The text cipher of the encrypted local files (the stored game data and stage data copies) and the
// digests of the web traffic. The cipher is AES-CBC with PKCS7 over the UTF-8 bytes, written as Base64,
// with the first 16 characters of the game's message key as the AES-128 key and, in both ciphers, as the
// vector: files written by earlier builds must stay readable, so the form cannot change. The key is a
// setting ("crypt_key", 32 one-byte characters, the rule of CipherKey), never code; it is read at each
// call and never logged.

#include <optional>
#include <string>
#include <string_view>

namespace Tarvo::Lib {

class Crypt {
public:
    Crypt() = delete;

    // The key's setting and length: one rule with the local files (CipherKey).
    static constexpr const char* kKeySetting = "crypt_key";
    static constexpr std::size_t kKeyLength = 32;

    // Base64 of the AES-128-CBC cipher text; nullopt when the key setting is missing or malformed.
    [[nodiscard]] static std::optional<std::string> encryptAES128(std::string_view plain);
    // The deciphered text; the empty text for anything that does not decipher (not Base64, wrong key, bad
    // padding, no key setting).
    [[nodiscard]] static std::string decryptAES128(std::string_view encrypt);
    // The same with the whole 32-character key (AES-256) and the same 16-character vector; nullopt on any
    // failure.
    [[nodiscard]] static std::optional<std::string> encryptAES256(std::string_view plain);
    [[nodiscard]] static std::optional<std::string> decryptAES256(std::string_view encrypt);
    // Base64 (44 characters) of the SHA-256 digest.
    [[nodiscard]] static std::optional<std::string> encryptSHA256(std::string_view plain);
    // The MD5 digest as 32 lowercase hexadecimal digits.
    [[nodiscard]] static std::string GetMd5Hash(std::string_view input);
};

} // namespace Tarvo::Lib
