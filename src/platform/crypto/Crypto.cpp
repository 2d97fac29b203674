#include "platform/crypto/Crypto.h"

#include "engine/base/Log.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

namespace platform::crypto {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// -1 for anything outside the standard alphabet.
int Sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::string Digest(const EVP_MD* md, std::string_view data) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
    unsigned int len = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &len, md, nullptr) != 1) {
        engine::Log::Error("crypto: digest failed");
        return {};
    }
    return std::string(reinterpret_cast<const char*>(out.data()), len);
}

const EVP_CIPHER* CipherForKey(std::string_view key, std::string_view iv, const char* what) {
    if (iv.size() != 16) {
        engine::Log::Warning(std::string("crypto: ") + what + ": iv must be 16 bytes, got " +
                             std::to_string(iv.size()));
        return nullptr;
    }
    if (key.size() == 16) return EVP_aes_128_cbc();
    if (key.size() == 32) return EVP_aes_256_cbc();
    engine::Log::Warning(std::string("crypto: ") + what + ": key must be 16 or 32 bytes, got " +
                         std::to_string(key.size()));
    return nullptr;
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// One pass of EVP encrypt or decrypt; padding is PKCS7 (the EVP default).
std::optional<std::string> RunCipher(const EVP_CIPHER* cipher, bool encrypt, std::string_view input,
                                     std::string_view key, std::string_view iv) {
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, v, encrypt ? 1 : 0) != 1) return std::nullopt;

    std::string out(input.size() + 16, '\0');
    int written = 0;
    int tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &tail) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

} // namespace

std::string Md5Hex(std::string_view data) {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::string raw = Digest(EVP_md5(), data);
    std::string hex;
    hex.reserve(raw.size() * 2);
    for (const char ch : raw) {
        const auto c = static_cast<unsigned char>(ch);
        hex.push_back(kHex[c >> 4]);
        hex.push_back(kHex[c & 0x0F]);
    }
    return hex;
}

std::string Sha256Base64(std::string_view data) { return Base64Encode(Digest(EVP_sha256(), data)); }

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    const auto byte = [&](size_t k) -> unsigned { return static_cast<unsigned char>(bytes[k]); };
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned v = byte(i) << 16;
        if (rest == 2) v |= byte(i + 1) << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // Strict: whole quads only, padding only at the very end, no stray characters.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        unsigned v = 0;
        for (size_t j = 0; j < 4; ++j) {
            int s = 0;
            if (j >= 4 - static_cast<size_t>(pad)) {
                s = 0;
            } else {
                s = Sextet(static_cast<unsigned char>(text[i + j]));
                if (s < 0) return std::nullopt;
            }
            v = (v << 6) | static_cast<unsigned>(s);
        }
        out.push_back(static_cast<char>((v >> 16) & 0xFF));
        if (pad < 2) out.push_back(static_cast<char>((v >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<char>(v & 0xFF));
    }
    return out;
}

std::optional<std::string> AesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    const EVP_CIPHER* cipher = CipherForKey(key, iv, "encrypt");
    if (!cipher) return std::nullopt;
    auto raw = RunCipher(cipher, true, plain, key, iv);
    if (!raw) {
        engine::Log::Warning("crypto: encrypt failed");
        return std::nullopt;
    }
    return Base64Encode(*raw);
}

std::optional<std::string> AesCbcDecrypt(std::string_view base64, std::string_view key, std::string_view iv) {
    const EVP_CIPHER* cipher = CipherForKey(key, iv, "decrypt");
    if (!cipher) return std::nullopt;
    const auto raw = Base64Decode(base64);
    if (!raw) {
        engine::Log::Warning("crypto: decrypt: the text is not valid Base64");
        return std::nullopt;
    }
    if (raw->empty() || raw->size() % 16 != 0) {
        engine::Log::Warning("crypto: decrypt: the cipher text is not a whole number of blocks");
        return std::nullopt;
    }
    auto plain = RunCipher(cipher, false, *raw, key, iv);
    if (!plain) {
        engine::Log::Warning("crypto: decrypt: bad padding or wrong key");
        return std::nullopt;
    }
    return plain;
}

} // namespace platform::crypto
