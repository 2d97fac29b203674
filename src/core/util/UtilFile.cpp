#include "core/util/UtilFile.h"

#include "core/util/CipherKey.h"

#include "engine/assets/Zip.h"

#include "engine/base/Log.h"
#include "engine/base/Result.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"
#include "platform/crypto/Crypto.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarvo::Lib {

namespace fs = std::filesystem;

namespace {

std::mutex gWriteMutex; // one writer at a time, so the exists test and the replace go together

bool IsInside(const fs::path& path, const fs::path& base) {
    auto [b, p] = std::mismatch(base.begin(), base.end(), path.begin(), path.end());
    return b == base.end() && p != path.end();
}

std::string ErrnoText() { return std::strerror(errno); }

// Where a path really leads: its existing folders resolved through their symlinks, and a final
// component that is a symlink followed too, even one whose target does not exist yet.
fs::path RealTarget(const fs::path& path) {
    std::error_code ec;
    fs::path full = fs::weakly_canonical(path.parent_path(), ec) / path.filename();
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(full, ec)); ++hops) {
        const fs::path target = fs::read_symlink(full, ec);
        if (ec) break;
        const fs::path next = target.is_absolute() ? target : full.parent_path() / target;
        full = fs::weakly_canonical(next.parent_path(), ec) / next.filename();
    }
    return full.lexically_normal();
}

// Writes the whole text to a fresh temporary beside `path` (".<name>.XXXXXX", made new so it can never
// be another document, such as a player's "<name>.tmp") and flushes it to the disk; the temporary's path,
// or the reason with no temporary left.
engine::Result<fs::path> WriteTempBeside(const fs::path& path, std::string_view text) {
    std::string name = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return engine::Error{"open: " + ErrnoText()};
    const fs::path temp = name;
    auto fail = [&](std::string reason, bool open) -> engine::Result<fs::path> {
        if (open) ::close(fd);
        std::error_code ec;
        fs::remove(temp, ec);
        return engine::Error{std::move(reason)};
    };
    if (::fchmod(fd, 0644) != 0) return fail("chmod: " + ErrnoText(), true);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("write: " + (n < 0 ? ErrnoText() : std::string("nothing written")), true);
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("sync: " + ErrnoText(), true);
    if (::close(fd) != 0) return fail("close: " + ErrnoText(), false);
    return temp;
}

} // namespace

std::optional<fs::path> UtilFile::Resolve(std::string_view filename) {
    std::string name(filename);
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name.find('\0') != std::string::npos || name.back() == '/') {
        engine::Log::Error("file name refused: \"" + std::string(filename) + "\"");
        return std::nullopt;
    }
    std::error_code ec;
    fs::path base = fs::absolute(engine::Application::PersistentDataPath(), ec).lexically_normal();
    if (!base.has_filename()) base = base.parent_path();
    const fs::path canonical = fs::weakly_canonical(base, ec);
    fs::path path(name);
    if (path.is_relative()) path = base / path;
    path = path.lexically_normal();
    // Callers may name the folder as the app gave it or as the system resolves it.
    // And a symlink inside the folder may not lead out of it.
    if (!path.has_filename() || (!IsInside(path, base) && !IsInside(path, canonical)) ||
        !IsInside(RealTarget(path), canonical)) {
        engine::Log::Error("file name refused, outside the data folder: \"" + std::string(filename) + "\"");
        return std::nullopt;
    }
    return path;
}

bool UtilFile::ZipFile(std::string_view filename) {
    const auto path = Resolve(filename);
    if (!path) return false;
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) return false;
    const engine::ZipData bytes = engine::ReadWholeFile(path->string());
    if (!bytes.data) {
        engine::Log::Error("zip: " + bytes.error);
        return false;
    }
    engine::ZipWriter zip;
    if (!zip.Add(path->filename().string(), *bytes.data)) {
        engine::Log::Error("zip: " + zip.Error());
        return false;
    }
    // Whole archive to a temporary first, then over the old one.
    const fs::path target = path->string() + ".zip";
    std::lock_guard lock(gWriteMutex);
    const engine::Result<fs::path> written = WriteTempBeside(target, zip.Finish());
    if (!written) {
        engine::Log::Error("zip: cannot write " + target.string() + ", " + written.error());
        return false;
    }
    const fs::path& temp = written.value();
    fs::rename(temp, target, ec);
    if (ec) {
        engine::Log::Error("zip: cannot replace " + target.string() + ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::optional<std::string> UtilFile::Encrypt(std::string_view plain) {
    const auto key = CipherKey::FromSettings();
    if (!key) return std::nullopt;
    return platform::crypto::AesCbcEncrypt(plain, key->Key128(), key->Vector());
}

std::optional<std::string> UtilFile::Decrypt(std::string_view base64) {
    const auto key = CipherKey::FromSettings();
    if (!key) return std::nullopt;
    return platform::crypto::AesCbcDecrypt(base64, key->Key128(), key->Vector());
}

bool UtilFile::Exists(std::string_view filename) {
    const auto path = Resolve(filename);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

UtilFile::SaveResult UtilFile::SaveFile(std::string_view content, std::string_view filename, bool overwrite) {
    const auto path = Resolve(filename);
    if (!path) return SaveResult::Failed;
    std::lock_guard lock(gWriteMutex);
    std::error_code ec;
    if (fs::exists(*path, ec) && !overwrite) return SaveResult::Kept;

    // Enciphering first: when it fails, the old file must still be there.
    const auto cipher = Encrypt(content);
    if (!cipher) {
        engine::Log::Error("file not saved, the text cannot be enciphered: " + path->string());
        return SaveResult::Failed;
    }
    fs::create_directories(path->parent_path(), ec);
    if (ec) {
        engine::Log::Error("file not saved, folder " + path->parent_path().string() + ": " + ec.message());
        return SaveResult::Failed;
    }
    const engine::Result<fs::path> written = WriteTempBeside(*path, *cipher);
    if (!written) {
        engine::Log::Error("file not saved, " + written.error() + ": " + path->string());
        return SaveResult::Failed;
    }
    const fs::path& temp = written.value();
    fs::rename(temp, *path, ec);
    if (ec) {
        fs::remove(temp, ec);
        engine::Log::Error("file not saved, rename: " + path->string());
        return SaveResult::Failed;
    }
    return SaveResult::Written;
}

std::string UtilFile::LoadFile(std::string_view filename) {
    const auto path = Resolve(filename);
    if (!path) return "";
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) return "";
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        engine::Log::Warning("file cannot be read: " + path->string());
        return "";
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Decrypt(text.str()).value_or("");
}

} // namespace Tarvo::Lib
