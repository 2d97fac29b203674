/*
 * Keeps bundle files on disk by name and version, and expects the disk to fail at many points.
 * Save checks the bytes in memory, writes them to a part file, reads that file back and then
 * renames it, so the final path changes in that last step alone. Versions lists the folders that
 * hold a bundle file, and LoadLatest walks that list downwards through Load. The helpers that
 * write and compare report by string: empty means success, anything else is the reason.
 */
#include "engine/assets/AssetBundleStore.h"

#include "engine/base/Log.h"
#include "engine/object/Application.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "bundle.zip";

// Writes all bytes and flushes them to the disk, so the rename that follows never exposes a file
// whose data is still in flight when the machine stops.
std::string WriteDurably(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return path + ": cannot create: " + std::strerror(errno);
    // write may take fewer bytes than asked, so the loop goes on from done: of 10 bytes with 6
    // taken, the next call starts at 6 and asks for 4.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The reason is read before close, which may set errno itself.
            const std::string why = std::strerror(errno);
            ::close(fd);
            return path + ": cannot write: " + why;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        return path + ": cannot flush: " + why;
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0) return path + ": cannot close: " + std::strerror(errno);
    return {};
}

// Compares the file with bytes in pieces of up to 64 KiB. For 100000 bytes, full reads give 65536,
// then 34464, then 0 with at equal to the size, which is a match.
std::string SameBytes(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return path + ": cannot open: " + std::strerror(errno);
    char piece[64 * 1024];
    std::size_t at = 0;
    std::string bad;
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            bad = path + ": cannot read: " + std::strerror(errno);
            break;
        }
        const auto got = static_cast<std::size_t>(n);
        if (got == 0) {
            if (at != bytes.size()) bad = path + ": shorter than what was written";
            break;
        }
        // at never passes bytes.size(), so the subtraction cannot wrap; a larger got means the
        // file is longer than the bytes.
        if (got > bytes.size() - at || bytes.compare(at, got, std::string_view(piece, got)) != 0) {
            bad = path + ": holds other bytes than were written";
            break;
        }
        at += got;
    }
    ::close(fd);
    return bad;
}

// Flushes the folder entry that the rename changed, which fsync on the file itself need not cover.
// Failures are ignored, since the copy is already in place by then.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

AssetBundleStore::AssetBundleStore(std::string root) : root_(std::move(root)) {}

AssetBundleStore AssetBundleStore::Default() {
    return AssetBundleStore(Application::PersistentDataPath() + "/bundles");
}

// Joins the parts unchecked, so Save, Has and Load test the name before they call it. Root /data,
// name ui and version 3 give /data/ui/3/bundle.zip.
std::string AssetBundleStore::PathFor(std::string_view name, int version) const {
    return root_ + "/" + std::string(name) + "/" + std::to_string(version) + "/" + kFileName;
}

AssetBundleSave AssetBundleStore::Save(std::string_view name, int version, std::string_view bytes,
                                       std::optional<std::uint32_t> expectedCrc) {
    const std::string label = "bundle " + std::string(name) + " version " + std::to_string(version);
    const auto fail = [&](const std::string& what) {
        const std::string text = label + " not stored: " + what;
        Log::Error(text);
        return AssetBundleSave{false, {}, text};
    };
    if (!AssetBundle::IsValidName(name)) return fail("the name is not a valid bundle name");
    if (version < 0) return fail("the version must not be negative");

    // Check the bytes before anything touches the disk, then the file as it was written.
    const auto check = [&](AssetBundleLoad loaded) -> std::string {
        if (!loaded.bundle) return loaded.error;
        // A sound bundle under the wrong name or version is refused too, or it would be filed
        // where LoadLatest rejects it.
        if (loaded.bundle->Name() != name || loaded.bundle->Version() != version)
            return "the file is bundle " + loaded.bundle->Name() + " version " +
                   std::to_string(loaded.bundle->Version());
        return {};
    };
    if (const std::string bad = check(AssetBundle::LoadFromBytes(bytes, "download", expectedCrc)); !bad.empty())
        return fail(bad);

    const fs::path finalPath = PathFor(name, version);
    const fs::path folder = finalPath.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail(folder.string() + ": cannot create: " + ec.message());
    // A killed earlier save may have left its part file; it was never a stored copy.
    const std::string partPrefix = std::string(kFileName) + ".part-";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with(partPrefix)) fs::remove(it->path(), ec);
    // The part file lies in the target's own folder, so the rename stays within one file system
    // and can replace an earlier copy in one step.
    const fs::path temp = folder / (partPrefix + std::to_string(::getpid()));
    if (const std::string bad = WriteDurably(temp.string(), bytes); !bad.empty()) {
        fs::remove(temp, ec);
        return fail(bad);
    }
    // The bytes were checked above; the file need only hold them, compared a piece at a time so the
    // bundle is never held twice.
    if (const std::string bad = SameBytes(temp.string(), bytes); !bad.empty()) {
        fs::remove(temp, ec);
        return fail("the written copy does not read back: " + bad);
    }
    fs::rename(temp, finalPath, ec);
    if (ec) {
        // The message is taken first because remove overwrites ec.
        const std::string why = ec.message();
        fs::remove(temp, ec);
        return fail(finalPath.string() + ": cannot move into place: " + why);
    }
    SyncFolder(folder);
    Log::Info(label + " stored at " + finalPath.string());
    return AssetBundleSave{true, finalPath.string(), {}};
}

bool AssetBundleStore::Has(std::string_view name, int version) const {
    if (!AssetBundle::IsValidName(name) || version < 0) return false;
    std::error_code ec;
    // With an error code a missing path gives false instead of an exception; the contents are not
    // looked at.
    return fs::is_regular_file(PathFor(name, version), ec);
}

std::vector<int> AssetBundleStore::Versions(std::string_view name) const {
    std::vector<int> versions;
    if (!AssetBundle::IsValidName(name)) return versions;
    std::error_code ec;
    const fs::path folder = fs::path(root_) / std::string(name);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string v = it->path().filename().string();
        int n = 0;
        const auto [p, err] = std::from_chars(v.data(), v.data() + v.size(), n);
        // The folder name must be exactly the number PathFor writes: 12 passes, while 007 parses
        // as 7 but prints differently, 12x leaves a rest, and a number too large for int sets err.
        if (err != std::errc() || p != v.data() + v.size() || n < 0 || std::to_string(n) != v) continue;
        if (Has(name, n)) versions.push_back(n);
    }
    // Directory order is unspecified, and LoadLatest relies on ascending order.
    std::sort(versions.begin(), versions.end());
    return versions;
}

AssetBundleLoad AssetBundleStore::Load(std::string_view name, int version,
                                       std::optional<std::uint32_t> expectedCrc) const {
    if (!AssetBundle::IsValidName(name)) {
        const std::string text = "bundle '" + std::string(name) + "': not a valid bundle name";
        Log::Error(text);
        return {nullptr, text};
    }
    return AssetBundle::LoadFromFile(PathFor(name, version), expectedCrc);
}

AssetBundleLoad AssetBundleStore::LoadLatest(std::string_view name) const {
    const std::vector<int> versions = Versions(name);
    std::string errors;
    // With versions 1, 2 and 5 stored, 5 is tried first, then 2, then 1. A copy must also carry
    // the name and version it is filed under; the reasons for passing over others are joined for
    // the final message.
    for (auto it = versions.rbegin(); it != versions.rend(); ++it) {
        AssetBundleLoad loaded = Load(name, *it);
        if (loaded.bundle && loaded.bundle->Name() == name && loaded.bundle->Version() == *it) return loaded;
        errors += (errors.empty() ? "" : "; ") +
                  (loaded.bundle ? "version " + std::to_string(*it) + " names another bundle" : loaded.error);
    }
    const std::string text = "bundle " + std::string(name) + ": no good stored copy" +
                             (errors.empty() ? "" : " (" + errors + ")");
    Log::Warning(text);
    return {nullptr, text};
}

} // namespace engine
