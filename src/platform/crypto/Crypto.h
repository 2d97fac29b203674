#pragma once
// Digests, Base64 and AES-CBC for the game's server traffic and stored secrets. Keys never live in code:
// callers read them from settings. Every failure is an empty optional plus a logged warning, never garbage.

#include <optional>
#include <string>
#include <string_view>

namespace platform::crypto {

[[nodiscard]] std::string Md5Hex(std::string_view data);        // lowercase hex, 32 characters
[[nodiscard]] std::string Sha256Base64(std::string_view data);  // 44 characters
[[nodiscard]] std::string Base64Encode(std::string_view bytes); // standard padded alphabet, no line breaks
[[nodiscard]] std::optional<std::string> Base64Decode(std::string_view text); // nullopt on bad text

// AES-CBC with PKCS7; key of 16 (AES-128) or 32 bytes (AES-256), iv of 16 bytes. Encrypt returns Base64 text.
[[nodiscard]] std::optional<std::string> AesCbcEncrypt(std::string_view plain, std::string_view key,
                                                       std::string_view iv);
// nullopt (and a logged warning) on bad Base64, bad padding, wrong key or iv size.
[[nodiscard]] std::optional<std::string> AesCbcDecrypt(std::string_view base64, std::string_view key,
                                                       std::string_view iv);

} // namespace platform::crypto
