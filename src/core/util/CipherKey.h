#pragma once
// The message key of the game's text cipher, from the setting "crypt_key": 32 one-byte characters
// (printable ASCII). The first 16 are the AES-128 key and, in both ciphers, the vector; all 32 are the
// AES-256 key. The local files and the message cipher take it by this one rule, so a key either serves
// both or neither. Read at each use; its value is never logged.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Tarvo::Lib {

class CipherKey {
public:
    static constexpr std::string_view kSetting = "crypt_key";
    static constexpr std::size_t kLength = 32;

    // The key in force; nullopt (logged without the value) when the setting is missing or malformed.
    [[nodiscard]] static std::optional<CipherKey> FromSettings();
    // Whether a text is a usable key.
    [[nodiscard]] static bool IsValid(std::string_view key);

    [[nodiscard]] std::string_view Key256() const { return key_; }
    [[nodiscard]] std::string_view Key128() const { return std::string_view(key_).substr(0, 16); }
    [[nodiscard]] std::string_view Vector() const { return Key128(); }

private:
    explicit CipherKey(std::string key) : key_(std::move(key)) {}
    std::string key_;
};

} // namespace Tarvo::Lib
