#include "title_lobby/bundles/BundleFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace Tarvo::LobbyScene {
namespace fs = std::filesystem;

namespace {

bool IsDiskFull(int err) { return err == ENOSPC || err == EDQUOT; }

BundleFile::WriteResult Fail(const std::string& path, int err) {
    BundleFile::WriteResult r;
    r.outcome = IsDiskFull(err) ? BundleFile::Outcome::DiskFull : BundleFile::Outcome::Failed;
    r.error = path + ": " + std::strerror(err);
    return r;
}

} // namespace

BundleFile::WriteResult BundleFile::Write(const std::string& path, std::string_view bytes) {
    lastWriter_.store(std::this_thread::get_id());
    const std::string temp = path + ".part";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(path, errno);
    int err = 0;
    std::size_t done = 0;
    while (done < bytes.size() && err == 0) {
        if (const int fault = writeFault_.load(); fault != 0) {
            err = fault;
            break;
        }
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno != EINTR) err = errno;
            continue;
        }
        done += static_cast<std::size_t>(n);
    }
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return Fail(path, err);
    }
    return {Outcome::Written, {}};
}

bool BundleFile::Remove(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    return !ec && !fs::exists(path, ec);
}

bool BundleFile::Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool BundleFile::MakeFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

} // namespace Tarvo::LobbyScene
