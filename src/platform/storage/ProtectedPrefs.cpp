#include "platform/storage/ProtectedPrefs.h"

#include "platform/crypto/Crypto.h"
#include "platform/storage/Preferences.h"

#include "engine/base/Log.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>

namespace platform {
namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// A key name fit for a log line: control characters (the token key ends in NUL) written as \xNN.
std::string Printable(const std::string& key) {
    std::string out;
    for (char ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7f) {
            out.push_back(static_cast<char>(c));
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::optional<std::string> ReadKeyFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string key(kKeyBytes + 1, '\0');
    std::size_t got = 0;
    while (got < key.size()) {
        const ssize_t n = ::read(fd, key.data() + got, key.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got != kKeyBytes) return std::string(); // present but not a key
    key.resize(kKeyBytes);
    return key;
}

// Makes a new key file: 0, or the error (EEXIST when someone else made it first).
int WriteNewKeyFile(const std::string& path, const std::string& key) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    std::size_t put = 0;
    while (put < key.size()) {
        const ssize_t n = ::write(fd, key.data() + put, key.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        put += static_cast<std::size_t>(n);
    }
    int error = put == key.size() ? 0 : (errno ? errno : EIO);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    ::close(fd);
    if (error != 0) ::unlink(path.c_str());
    return error;
}

// The device key; with `create`, made when missing (a damaged key file is set aside first: what it
// protected cannot be read any more either way).
std::optional<std::string> DeviceKey(const std::string& path, bool create) {
    if (path.empty()) return std::nullopt;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (auto key = ReadKeyFile(path)) {
            if (!key->empty()) return key;
            if (!create) return std::nullopt;
            const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
            std::error_code ec;
            std::filesystem::rename(path, path + ".damaged-" + std::to_string(stamp), ec);
            engine::Log::Warning("protected preferences: the device key " + path + " is damaged and was set aside");
            if (ec) return std::nullopt;
        }
        if (!create) return std::nullopt;
        std::string key(kKeyBytes, '\0');
        if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(key.size())) != 1) {
            engine::Log::Warning("protected preferences: no random bytes for a device key");
            return std::nullopt;
        }
        const int error = WriteNewKeyFile(path, key);
        if (error == 0) return key;
        if (error != EEXIST) {
            engine::Log::Warning("protected preferences: cannot write the device key " + path + ": " +
                                 std::strerror(error));
            return std::nullopt;
        }
        // Made meanwhile by someone else: read theirs.
    }
    return std::nullopt;
}

std::optional<std::string> Seal(const std::string& key, const std::string& name, const std::string& plain) {
    std::string nonce(kNonceBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), static_cast<int>(nonce.size())) != 1)
        return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* iv = reinterpret_cast<const unsigned char*>(nonce.data());
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, k, iv) != 1)
        return std::nullopt;
    int len = 0;
    if (EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(name.data()),
                          static_cast<int>(name.size())) != 1)
        return std::nullopt;
    std::string sealed = nonce;
    sealed.resize(kNonceBytes + plain.size() + kTagBytes);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data() + kNonceBytes);
    if (EVP_EncryptUpdate(ctx.get(), out, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1)
        return std::nullopt;
    int tail = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), out + len, &tail) != 1) return std::nullopt;
    auto* tag = reinterpret_cast<unsigned char*>(sealed.data() + kNonceBytes + plain.size());
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), tag) != 1)
        return std::nullopt;
    return sealed;
}

std::optional<std::string> Open(const std::string& key, const std::string& name, const std::string& sealed) {
    if (sealed.size() < kNonceBytes + kTagBytes) return std::nullopt;
    const std::size_t bodyBytes = sealed.size() - kNonceBytes - kTagBytes;
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* iv = reinterpret_cast<const unsigned char*>(sealed.data());
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, k, iv) != 1)
        return std::nullopt;
    int len = 0;
    if (EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(name.data()),
                          static_cast<int>(name.size())) != 1)
        return std::nullopt;
    std::string plain(bodyBytes, '\0');
    if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len,
                          reinterpret_cast<const unsigned char*>(sealed.data() + kNonceBytes),
                          static_cast<int>(bodyBytes)) != 1)
        return std::nullopt;
    std::array<unsigned char, kTagBytes> tag{};
    std::memcpy(tag.data(), sealed.data() + kNonceBytes + bodyBytes, kTagBytes);
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) != 1)
        return std::nullopt;
    int tail = 0;
    if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len, &tail) != 1)
        return std::nullopt; // the tag does not match: another key, another name, or a changed value
    return plain;
}

} // namespace

std::string ProtectedPrefs::KeyFilePath(const Preferences& prefs) {
    const std::string& path = prefs.Path();
    if (path.empty() || path == ":memory:" || path.starts_with("file::memory:")) return {};
    return path + ".key";
}

bool ProtectedPrefs::SetString(Preferences& prefs, const std::string& key, const std::string& value) {
    const auto deviceKey = DeviceKey(KeyFilePath(prefs), true);
    std::optional<std::string> sealed;
    if (deviceKey) sealed = Seal(*deviceKey, key, value);
    if (!sealed) {
        engine::Log::Warning("protected preferences: " + Printable(key) + " was not stored");
        return false;
    }
    prefs.SetString(key, kPrefix + crypto::Base64Encode(*sealed));
    return true;
}

std::optional<std::string> ProtectedPrefs::GetString(const Preferences& prefs, const std::string& key) {
    if (!prefs.HasKey(key)) return std::nullopt;
    const std::string stored = prefs.GetString(key);
    const std::string_view prefix = kPrefix;
    std::optional<std::string> plain;
    if (stored.starts_with(prefix)) {
        const auto sealed = crypto::Base64Decode(std::string_view(stored).substr(prefix.size()));
        const auto deviceKey = sealed ? DeviceKey(KeyFilePath(prefs), false) : std::nullopt;
        if (deviceKey) plain = Open(*deviceKey, key, *sealed);
    }
    if (!plain) engine::Log::Warning("protected preferences: " + Printable(key) + " cannot be read");
    return plain;
}

void ProtectedPrefs::DeleteKey(Preferences& prefs, const std::string& key) { prefs.DeleteKey(key); }

} // namespace platform
