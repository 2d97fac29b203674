// A server killed while it writes keeps every upload it acknowledged: the server runs in a child
// process that is killed in the middle of a burst of uploads from several players at once, which it
// commits in groups.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ServiceFixture.h"
#include "engine/base/Settings.h"
#include "platform/net/HttpClient.h"
#include "web_server/WebServer.h"

namespace webserver::test {
namespace {

using namespace std::chrono_literals;

// Runs the server in a child and hands its port back through a pipe; the child waits to be killed.
pid_t StartChild(const std::string& db, const std::string& ca, int& port) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        WebServerOptions o;
        o.service.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.service.databasePath = db;
        o.caFile = ca;
        auto server = WebServer::Start(o);
        const int p = server ? (*server)->Port() : -1;
        if (::write(fds[1], &p, sizeof p) != sizeof p) ::_exit(2);
        for (;;) ::pause();
    }
    ::close(fds[1]);
    port = -1;
    if (pid > 0 && ::read(fds[0], &port, sizeof port) != sizeof port) port = -1;
    ::close(fds[0]);
    return pid;
}

TEST(KilledServer, LosesNoAcknowledgedUpload) {
    testsupport::ScratchDir scratch("websrv");
    const std::string db = (scratch.path / "records.db").string();
    const std::string ca = (scratch.path / "ca.pem").string();
    int port = -1;
    const pid_t child = StartChild(db, ca, port); // before this process starts a thread
    ASSERT_GT(child, 0);
    ASSERT_GT(port, 0);
    engine::Settings::Set("http_ca_file", ca);
    platform::HttpClient client;
    const std::string base = "https://127.0.0.1:" + std::to_string(port) + "/tarvo/release/";

    constexpr int kPlayers = 8;
    std::vector<int> uids;
    for (int p = 0; p < kPlayers; ++p) {
        auto login = client.PostMultipart(
            base + "first.php", {{"json", ServiceFixture::FirstJson("dev-k" + std::to_string(p), "9").dump()}});
        ASSERT_TRUE(login->Wait(10s));
        uids.push_back(Split({200, login->text()}).json["data"].value("uid", 0));
        ASSERT_GT(uids.back(), 0);
    }
    const auto uidOf = [&](int i) { return uids[static_cast<std::size_t>(i % kPlayers)]; };

    // A stream of combined uploads of the players in turn, one stage each, sent while earlier ones
    // are answered, so they reach the server together; it dies once a few were answered, so the
    // later ones are in flight or in their commit.
    constexpr int kMaxUploads = 2000;
    constexpr int kKillAfter = 30;
    std::vector<platform::HttpRequestPtr> reqs;
    std::vector<std::string> comm;
    const auto answered = [&] {
        int done = 0;
        for (const auto& r : reqs) done += r->isDone() ? 1 : 0;
        return done;
    };
    bool killed = false;
    const auto kill = [&] {
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        killed = true;
    };
    for (int i = 0; i < kMaxUploads && !killed; ++i) {
        const int sno = 1000 + i;
        comm.push_back("{\"sNo\":" + std::to_string(sno) + ",\"ver\":" + std::to_string(i) + "}");
        platform::HttpFields form;
        for (auto& f : ServiceFixture::UsrAllFormOf(uidOf(i), "9", sno, 0, "{\"ver\":" + std::to_string(i) + "}",
                                                    comm.back(), "{\"ver\":1}"))
            form.push_back(f);
        reqs.push_back(client.PostForm(base + "usrAll.php", form, {.timeoutMs = 15000}));
        if (answered() >= kKillAfter) kill();
    }
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (!killed && answered() < kKillAfter && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    if (!killed) kill();
    ASSERT_TRUE(killed);
    const int kUploads = static_cast<int>(reqs.size());

    std::vector<int> acknowledged;
    for (int i = 0; i < kUploads; ++i) {
        ASSERT_TRUE(reqs[static_cast<std::size_t>(i)]->Wait(20s));
        const auto& r = *reqs[static_cast<std::size_t>(i)];
        if (r.responseCode() != 200) continue;
        const auto sep = r.text().find("@KQ@");
        if (sep == std::string::npos) continue;
        if (Json::parse(r.text().substr(0, sep), nullptr, false).value("result", false)) acknowledged.push_back(i);
    }
    ASSERT_GE(acknowledged.size(), static_cast<std::size_t>(kKillAfter));
    EXPECT_LT(acknowledged.size(), static_cast<std::size_t>(kUploads)) << "the kill came after every answer";

    // The file after the crash: whole, and holding every acknowledged record as it was sent.
    auto store = RecordStore::Open(db);
    ASSERT_TRUE(store) << store.error();
    const auto read = (*store)->Transact([&](RecordStore::Tx& tx) {
        for (const int i : acknowledged) {
            const auto held = tx.StageComm(uidOf(i), 1000 + i);
            EXPECT_TRUE(held.has_value()) << "upload " << i << " was acknowledged and lost";
            if (held) EXPECT_EQ(*held, comm[static_cast<std::size_t>(i)]);
        }
        return true;
    });
    EXPECT_TRUE(read.committed) << read.error;
}

} // namespace
} // namespace webserver::test
