#include "platform/HttpClient.h"

#include "platform/Crypto.h"
#include "engine/base/Settings.h"
#include "support/GameWebServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpFields;
using platform::HttpOptions;
using platform::HttpRequestPtr;
using testsupport::GameWebServer;
using testsupport::WebFault;
using testsupport::WebReply;
using testsupport::WebRequest;

using Clock = std::chrono::steady_clock;

// Polls the way a frame-stepped routine does: one look per frame, never blocking.
bool RunFramesUntilDone(const HttpRequestPtr& req, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (!req->isDone()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

HttpOptions Quick(int timeoutMs = 2000) {
    HttpOptions o;
    o.timeoutMs = timeoutMs;
    o.connectTimeoutMs = 1000;
    return o;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Handle("/echo", [](const WebRequest& r) {
            WebReply reply;
            reply.body = r.method + " " + r.body;
            return reply;
        });
        server_.HandleJson("/release/usr.php", [](const WebRequest&) {
            return nlohmann::ordered_json{{"result", true}, {"data", {{"coin", 100}}}};
        });
        std::string tmpl = (fs::temp_directory_path() / "tarvo-http-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        return out;
    }

    GameWebServer server_;
    HttpClient client_;
    fs::path dir_;
};

TEST_F(HttpClientTest, FormPostArrivesWithFieldsInOrder) {
    const HttpFields fields = {{"code", "4821"}, {"uid", "77"}, {"uniq", "1700000000"}, {"sno", "3"},
                               {"json", "{\"name\":\"caf\xc3\xa9 & co=1+2\"}"}, {"md5", "abc"}, {"rc", ""}};
    auto req = client_.PostForm(server_.Url("/release/usr.php"), fields, Quick());
    ASSERT_TRUE(RunFramesUntilDone(req, 3s));
    EXPECT_EQ(req->error(), "");
    EXPECT_EQ(req->responseCode(), 200);
    const std::string json = "{\"result\":true,\"data\":{\"coin\":100}}";
    EXPECT_EQ(req->text(), json + "@KQ@" + platform::crypto::Md5Hex(json));

    const auto got = server_.RequestsTo("/release/usr.php");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].Header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(got[0].fields, fields);
    EXPECT_EQ(got[0].body.substr(0, 26), "code=4821&uid=77&uniq=1700");
}

TEST_F(HttpClientTest, MultipartPostKeepsItsSections) {
    const HttpFields fields = {{"json", "{\"pf\":0,\"uid\":\"a b\"}"}, {"extra", "line1\r\nline2"}};
    auto req = client_.PostMultipart(server_.Url("/release/first.php"), fields, Quick());
    ASSERT_TRUE(RunFramesUntilDone(req, 3s));
    EXPECT_EQ(req->responseCode(), 404); // no handler: the reply still arrives
    EXPECT_TRUE(req->isHttpError());
    const auto got = server_.RequestsTo("/release/first.php");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].Header("content-type").value_or("").starts_with("multipart/form-data"));
    EXPECT_EQ(got[0].fields, fields);
}

TEST_F(HttpClientTest, GetAndRawPostCarryTheirBytes) {
    auto get = client_.Get(server_.Url("/release/noti.php?json=%7B%7D"), Quick());
    const std::string raw("a=1&b=\xff\x00z", 10);
    auto post = client_.PostRaw(server_.Url("/echo"), raw, "application/x-www-form-urlencoded", Quick());
    ASSERT_TRUE(RunFramesUntilDone(get, 3s));
    ASSERT_TRUE(RunFramesUntilDone(post, 3s));
    EXPECT_EQ(post->text(), "POST " + raw);
    EXPECT_EQ(post->responseCode(), 200);
    const auto noti = server_.RequestsTo("/release/noti.php");
    ASSERT_EQ(noti.size(), 1u);
    EXPECT_EQ(noti[0].method, "GET");
    EXPECT_EQ(noti[0].Field("json"), "{}");
    const auto echo = server_.RequestsTo("/echo");
    ASSERT_EQ(echo.size(), 1u);
    EXPECT_EQ(echo[0].Header("content-length"), "10");
}

TEST_F(HttpClientTest, FailuresCompleteWithTheirErrorAndNeverHang) {
    // a port that nothing listens on: take one from a server that is gone
    int closedPort = 0;
    {
        GameWebServer gone;
        closedPort = gone.Port();
    }
    struct Case {
        const char* name;
        WebFault fault;
        bool refused;
        bool transport, http, timedOut;
        long code;
        const char* errorPart;
    };
    const Case cases[] = {
        {"time-out", WebFault::Delay, false, true, false, true, 0, "Timeout"},
        {"500", WebFault::Http500, false, false, true, false, 500, "HTTP/1.1 500 Internal Server Error"},
        {"refused", WebFault::None, true, true, false, false, 0, "connect"},
        {"dropped", WebFault::DropConnection, false, true, false, false, 0, "Empty reply"},
        {"truncated", WebFault::TruncatedBody, false, true, false, false, 200, "transfer closed"},
    };
    for (const auto& c : cases) {
        server_.ClearFaults();
        server_.SetFault("/release/usr.php", c.fault);
        const std::string url = c.refused ? "http://127.0.0.1:" + std::to_string(closedPort) + "/release/usr.php"
                                          : server_.Url("/release/usr.php");
        const auto start = Clock::now();
        auto req = client_.PostForm(url, {{"json", "{}"}}, Quick(300));
        ASSERT_TRUE(RunFramesUntilDone(req, 2s)) << c.name;
        EXPECT_LT(Clock::now() - start, 1500ms) << c.name;
        EXPECT_NE(req->error().find(c.errorPart), std::string::npos) << c.name << ": " << req->error();
        EXPECT_EQ(req->isTransportError(), c.transport) << c.name;
        EXPECT_EQ(req->isHttpError(), c.http) << c.name;
        EXPECT_EQ(req->timedOut(), c.timedOut) << c.name;
        EXPECT_EQ(req->responseCode(), c.code) << c.name;
    }
}

TEST_F(HttpClientTest, PollingDoesNotBlockAndSeveralRunAtOnce) {
    server_.SetFault("/release/usr.php", WebFault::Delay, -1, 300ms);
    const auto start = Clock::now();
    std::vector<HttpRequestPtr> reqs;
    for (int i = 0; i < 6; ++i) reqs.push_back(client_.PostForm(server_.Url("/release/usr.php"), {{"n", std::to_string(i)}}, Quick()));
    auto slowestPoll = Clock::duration::zero();
    int frames = 0;
    for (bool all = false; !all && Clock::now() - start < 3s; ++frames) {
        all = true;
        for (auto& r : reqs) {
            const auto t0 = Clock::now();
            all = r->isDone() && all;
            slowestPoll = std::max(slowestPoll, Clock::now() - t0);
        }
        std::this_thread::sleep_for(1ms);
    }
    for (auto& r : reqs) {
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->responseCode(), 200);
    }
    EXPECT_GT(frames, 10);                         // the frames went on while they ran
    EXPECT_LT(slowestPoll, 5ms);
    EXPECT_LT(Clock::now() - start, 1200ms);      // six delayed replies at once, not one after another
}

TEST_F(HttpClientTest, DownloadReportsProgressAndRenamesWhenComplete) {
    std::string payload(256 * 1024, '\0');
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 31 + 7);
    server_.Handle("/bundle/lobby", [&](const WebRequest&) {
        WebReply r;
        r.body = payload;
        r.contentType = "application/octet-stream";
        r.pieces = 8;
        r.pause = 30ms;
        return r;
    });
    const fs::path target = dir_ / "lobby.bundle";
    auto req = client_.Download(server_.Url("/bundle/lobby"), target.string(), Quick(5000));
    std::vector<float> seen;
    const auto end = Clock::now() + 5s;
    while (!req->isDone() && Clock::now() < end) {
        seen.push_back(req->downloadProgress());
        if (seen.back() > 0 && seen.back() < 1) {
            EXPECT_FALSE(fs::exists(target)) << "the file appears only when complete";
        }
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(req->isDone());
    EXPECT_EQ(req->error(), "");
    EXPECT_EQ(req->downloadProgress(), 1.f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.05f && p < 0.95f; }));
    EXPECT_EQ(ReadFile(target), payload);
    EXPECT_EQ(req->text(), "");
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"lobby.bundle"});
}

TEST_F(HttpClientTest, FailedDownloadLeavesNoHalfFileAndKeepsTheOldOne) {
    server_.Handle("/bundle/icons", [](const WebRequest&) {
        WebReply r;
        r.body = std::string(64 * 1024, 'n');
        return r;
    });
    const fs::path target = dir_ / "icons.bundle";
    std::ofstream(target) << "old version";
    struct Case { const char* path; WebFault fault; };
    const Case cases[] = {
        {"/bundle/icons", WebFault::TruncatedBody},
        {"/bundle/icons", WebFault::Http500},
        {"/bundle/missing", WebFault::None},
        {"/bundle/icons", WebFault::DropConnection},
    };
    for (const auto& c : cases) {
        server_.ClearFaults();
        server_.SetFault("", c.fault);
        auto req = client_.Download(server_.Url(c.path), target.string(), Quick(2000));
        ASSERT_TRUE(req->Wait(3s));
        EXPECT_NE(req->error(), "") << c.path;
        EXPECT_EQ(ReadFile(target), "old version");
        EXPECT_EQ(FilesInDir(), std::vector<std::string>{"icons.bundle"});
    }
    auto bad = client_.Download(server_.Url("/bundle/icons"), (dir_ / "no-such-dir" / "x").string(), Quick());
    ASSERT_TRUE(bad->Wait(3s));
    EXPECT_NE(bad->error().find("cannot write"), std::string::npos) << bad->error();
}

TEST_F(HttpClientTest, CancelAndDropEndTransfersAtOnce) {
    server_.SetFault("", WebFault::Delay, -1, 2000ms);
    auto req = client_.Get(server_.Url("/echo"), Quick(5000));
    ASSERT_TRUE(server_.WaitForRequests(1, 2s));
    req->Cancel();
    EXPECT_TRUE(req->isDone());
    EXPECT_TRUE(req->isCancelled());
    EXPECT_TRUE(req->isTransportError());
    EXPECT_EQ(req->error(), "cancelled");
    req->Cancel(); // twice is harmless

    // dropping the only handle mid-transfer cancels it; the client keeps nothing running
    client_.Get(server_.Url("/echo"), Quick(5000)).reset();
    const auto end = Clock::now() + 2s;
    while (client_.InFlight() > 0 && Clock::now() < end) std::this_thread::sleep_for(2ms);
    EXPECT_EQ(client_.InFlight(), 0u);
}

TEST_F(HttpClientTest, ShutdownWithTransfersRunningEndsThemAndRefusesNewOnes) {
    server_.SetFault("", WebFault::Delay, -1, 2000ms);
    auto running = client_.Download(server_.Url("/echo"), (dir_ / "f").string(), Quick(5000));
    ASSERT_TRUE(server_.WaitForRequests(1, 2s));
    const auto start = Clock::now();
    client_.Shutdown();
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_TRUE(running->isDone());
    EXPECT_TRUE(running->isCancelled());
    EXPECT_TRUE(FilesInDir().empty());
    auto late = client_.Get(server_.Url("/echo"));
    EXPECT_TRUE(late->isDone());
    EXPECT_NE(late->error(), "");
}

TEST_F(HttpClientTest, RejectsOtherSchemesAndBrokenHeaders) {
    HttpOptions injected = Quick();
    injected.headers = {{"X-Test", "a\r\nX-Evil: 1"}};
    struct Case { HttpRequestPtr req; const char* errorPart; };
    std::vector<Case> cases;
    cases.push_back({client_.Get("file:///etc/passwd", Quick()), "Unsupported protocol"});
    cases.push_back({client_.Get(server_.Url("/echo"), injected), "bad request header"});
    cases.push_back({client_.PostRaw(server_.Url("/echo"), "x", "text/plain\r\nX-Evil: 1", Quick()), "bad content type"});
    for (auto& c : cases) {
        ASSERT_TRUE(c.req->Wait(3s));
        EXPECT_NE(c.req->error().find(c.errorPart), std::string::npos) << c.req->error();
        EXPECT_TRUE(c.req->isTransportError());
    }
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(HttpClientTest, TlsToAPlainServerFailsInsteadOfFallingBack) {
    engine::Settings::Set("http_ca_file", "/no/such/ca-bundle.pem");
    auto req = client_.Get("https://127.0.0.1:" + std::to_string(server_.Port()) + "/echo", Quick());
    ASSERT_TRUE(req->Wait(3s));
    EXPECT_TRUE(req->isTransportError());
    EXPECT_EQ(req->responseCode(), 0);
    EXPECT_EQ(req->text(), "");
}

TEST(HttpClientShared, IsOneClientForTheGame) {
    EXPECT_EQ(&HttpClient::Shared(), &HttpClient::Shared());
    GameWebServer server;
    server.HandleJson("/ping", [](const WebRequest&) { return nlohmann::ordered_json{{"result", true}}; });
    auto req = HttpClient::Shared().Get(server.Url("/ping"), Quick());
    ASSERT_TRUE(req->Wait(3s));
    EXPECT_EQ(req->text(), GameWebServer::GameReply("{\"result\":true}"));
}

} // namespace
