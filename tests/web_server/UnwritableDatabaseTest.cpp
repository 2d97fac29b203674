// A database the server may not write: the start is refused, naming the file, and nothing is left
// beside it that would keep the next start from writing. The server is started in a child process that
// runs as an ordinary user, so write-protection holds even when the tests run as root.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ScratchDir.h"
#include "web_server/GameService.h"
#include "web_server/WebServer.h"

namespace webserver::test {
namespace {

namespace fs = std::filesystem;
constexpr uid_t kNobody = 65534;

// Opens the game service of a server on `db` in a child (as nobody when this process is root); ""
// when it opened, else its error.
std::string StartInChild(const std::string& db) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(3);
        // The service alone: its records are what a start opens first, and the child makes no key.
        ServiceOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.databasePath = db;
        auto service = GameService::Open(o);
        const std::string out = service ? "" : service.error();
        if (::write(fds[1], out.data(), out.size()) != static_cast<ssize_t>(out.size())) ::_exit(2);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return out;
}

void Own(const fs::path& p, mode_t mode) {
    if (::geteuid() == 0) ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0) << p;
    ASSERT_EQ(::chmod(p.c_str(), mode), 0) << p;
}

TEST(UnwritableDatabase, StartIsRefusedNamingTheFileAndLeavesNothingWriteProtected) {
    struct Case {
        const char* what;
        bool dbWritable;
        bool leftoverLogs; // write-protected log and shared-memory files beside it
    };
    for (const Case c : {Case{"write-protected file", false, false}, Case{"write-protected logs", true, true}}) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDir scratch("websrv");
        Own(scratch.path, 0755);
        const fs::path db = scratch.path / "records.db";
        {
            WebServerOptions o;
            o.service.dataDir = TARVO_DEFAULT_DATA_DIR;
            o.service.databasePath = db.string();
            auto made = WebServer::Start(o); // a database with its schema, closed cleanly
            ASSERT_TRUE(made) << made.error();
        }
        ASSERT_FALSE(fs::exists(db.string() + "-wal"));
        Own(db, c.dbWritable ? 0644 : 0444);
        if (c.leftoverLogs) {
            for (const char* end : {"-wal", "-shm"}) {
                std::ofstream(db.string() + end).put('\0');
                Own(db.string() + end, 0444);
            }
        }
        const std::string error = StartInChild(db.string());
        EXPECT_NE(error, "");
        EXPECT_NE(error.find(db.string()), std::string::npos) << error;
        // what the refused start leaves beside the database: only what was there
        for (const char* end : {"-wal", "-shm"}) {
            const fs::path side = db.string() + end;
            EXPECT_EQ(fs::exists(side), c.leftoverLogs) << end;
        }
        // with the file writable again, a start writes (the refused one made nothing in its way)
        if (!c.leftoverLogs) {
            Own(db, 0644);
            EXPECT_EQ(StartInChild(db.string()), "");
        }
    }
}

} // namespace
} // namespace webserver::test
