/*
 * Runs the HTTP client against a real web server inside the test process and checks both ends:
 * what the request handle reports and what the server received. Each call returns a handle at
 * once; tests then poll isDone() like a game frame, or block in Wait(), before reading the error,
 * code and text. Faults set on the server produce delays, dropped connections and endless replies.
 * Time limits sit between the expected duration and that of the wrong behaviour, so a client that
 * hangs or queues its requests fails.
 */
#include "platform/net/HttpClient.h"

#include "engine/base/Settings.h"
#include "platform/crypto/Crypto.h"
#include "platform/net/HttpTransfer.h"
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
    // isDone() is looked at before the clock, so a request that finishes right at the limit still
    // counts as done. On false the transfer is still running; nothing here cancels it.
    const auto end = Clock::now() + limit;
    while (!req->isDone()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Keeps both limits short, so that a broken transfer ends with its own error before the waits of
// about 3 s in the tests give up.
HttpOptions Quick(int timeoutMs = 2000) {
    HttpOptions o;
    o.timeoutMs = timeoutMs;
    o.connectTimeoutMs = 1000;
    return o;
}

std::string ReadFile(const fs::path& p) {
    // Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened
    // reads as an empty string, so compare against known content, not against emptiness.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives each test its own server, client and scratch directory. The members are destroyed in
// reverse order, so client_ goes before server_ and its transfers end while the server is still
// there. TearDown runs earlier still, with both alive.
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
        // mkdtemp writes the chosen name over the six X characters in place, so it needs a
        // writable buffer; dir_ is set only after it has succeeded.
        std::string tmpl = (fs::temp_directory_path() / "tarvo-http-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // The error_code overload reports a failed removal instead of throwing, so cleanup cannot
        // fail a test that passed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // directory_iterator gives no fixed order, so the result can be compared directly only when at
    // most one file is expected. Sort it before expecting more.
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
    const HttpFields fields = {{"code", "4821"},
                               {"uid", "77"},
                               {"uniq", "1700000000"},
                               {"sno", "3"},
                               {"json", "{\"name\":\"caf\xc3\xa9 & co=1+2\"}"},
                               {"md5", "abc"},
                               {"rc", ""}};
    auto req = client_.PostForm(server_.Url("/release/usr.php"), fields, Quick());
    ASSERT_TRUE(RunFramesUntilDone(req, 3s));
    EXPECT_EQ(req->error(), "");
    EXPECT_EQ(req->responseCode(), 200);
    const std::string json = "{\"result\":true,\"data\":{\"coin\":100}}";
    // HandleJson frames its reply as the JSON, the mark "@KQ@" and the MD5 hex of that JSON. The
    // client hands this text over untouched; it neither checks nor strips the digest.
    EXPECT_EQ(req->text(), json + "@KQ@" + platform::crypto::Md5Hex(json));

    const auto got = server_.RequestsTo("/release/usr.php");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].Header("content-type"), "application/x-www-form-urlencoded");
    // The server's decoded fields must equal the originals, so the quotes, "&", "=", "+" and UTF-8
    // bytes inside json have to be escaped on the way out. An unescaped "&" would split that value
    // into two fields.
    EXPECT_EQ(got[0].fields, fields);
    // 26 characters reach just past "uniq=1700", in the middle of that value, which is enough to
    // fix the order of the first three fields on the wire.
    EXPECT_EQ(got[0].body.substr(0, 26), "code=4821&uid=77&uniq=1700");
}

TEST_F(HttpClientTest, MultipartPostKeepsItsSections) {
    // The line break inside the second value checks that a section's content is carried as it is
    // and not taken for the end of the section.
    const HttpFields fields = {{"json", "{\"pf\":0,\"uid\":\"a b\"}"}, {"extra", "line1\r\nline2"}};
    auto req = client_.PostMultipart(server_.Url("/release/first.php"), fields, Quick());
    ASSERT_TRUE(RunFramesUntilDone(req, 3s));
    EXPECT_EQ(req->responseCode(), 404); // no handler: the reply still arrives
    EXPECT_TRUE(req->isHttpError());
    const auto got = server_.RequestsTo("/release/first.php");
    ASSERT_EQ(got.size(), 1u);
    // Only the start is compared, because a multipart content type goes on with its boundary
    // string.
    EXPECT_TRUE(got[0].Header("content-type").value_or("").starts_with("multipart/form-data"));
    EXPECT_EQ(got[0].fields, fields);
}

TEST_F(HttpClientTest, GetAndRawPostCarryTheirBytes) {
    auto get = client_.Get(server_.Url("/release/noti.php?json=%7B%7D"), Quick());
    // The count of 10 covers nine written characters and the literal's closing zero. Without a
    // count the string would end at the embedded zero. The content-length check below expects the
    // same 10.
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
        // The server picks a port and gives it up at the end of this block, which leaves a number
        // where a connection is refused.
        GameWebServer gone;
        closedPort = gone.Port();
    }
    // The flags keep the two kinds of failure apart: a 500 is a complete reply and so an HTTP
    // error only, while a broken connection is a transport error. A truncated reply has code 200
    // and is still a transport error, because its status line arrived before the body broke off.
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
        // Clears the previous row's fault first, so that each row runs with its own fault alone.
        server_.ClearFaults();
        server_.SetFault("/release/usr.php", c.fault);
        const std::string url = c.refused ? "http://127.0.0.1:" + std::to_string(closedPort) + "/release/usr.php"
                                          : server_.Url("/release/usr.php");
        const auto start = Clock::now();
        // The 300 ms limit is what ends the delayed row; the 1500 ms bound below leaves room for a
        // slow machine.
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
    // Six replies delayed by 300 ms would take at least 1800 ms one after another, so the 1200 ms
    // bound at the end holds only if they overlap.
    server_.SetFault("/release/usr.php", WebFault::Delay, -1, 300ms);
    const auto start = Clock::now();
    std::vector<HttpRequestPtr> reqs;
    for (int i = 0; i < 6; ++i)
        reqs.push_back(client_.PostForm(server_.Url("/release/usr.php"), {{"n", std::to_string(i)}}, Quick()));
    auto slowestPoll = Clock::duration::zero();
    int frames = 0;
    for (bool all = false; !all && Clock::now() - start < 3s; ++frames) {
        all = true;
        for (auto& r : reqs) {
            const auto t0 = Clock::now();
            // isDone() stands left of && so that every request is polled and timed in each frame.
            // The other way round, the first pending request would cut off the polls of those
            // after it.
            all = r->isDone() && all;
            slowestPoll = std::max(slowestPoll, Clock::now() - t0);
        }
        std::this_thread::sleep_for(1ms);
    }
    for (auto& r : reqs) {
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->responseCode(), 200);
    }
    EXPECT_GT(frames, 10); // the frames went on while they ran
    EXPECT_LT(slowestPoll, 5ms);
    EXPECT_LT(Clock::now() - start, 1200ms); // six delayed replies at once, not one after another
}

TEST_F(HttpClientTest, DownloadReportsProgressAndRenamesWhenComplete) {
    std::string payload(256 * 1024, '\0');
    // Cut to a byte, the formula gives 7, 38, 69 and so on, so a zeroed stretch or a shift of a
    // few bytes shows up in the comparison.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 31 + 7);
    // Eight pieces with 30 ms pauses stretch the transfer over many of the 2 ms polls, so partial
    // progress is sure to be seen.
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
        // Only values strictly between 0 and 1 say that the transfer is still under way. At 1 the
        // file may already have its final name.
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
    // The body went to the file, so no copy is kept as text. The directory check after it shows
    // that the temporary file is gone too.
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
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the first download starts.
    std::ofstream(target) << "old version";
    struct Case {
        const char* path;
        WebFault fault;
    };
    const Case cases[] = {
        {"/bundle/icons", WebFault::TruncatedBody},
        {"/bundle/icons", WebFault::Http500},
        {"/bundle/missing", WebFault::None},
        {"/bundle/icons", WebFault::DropConnection},
    };
    // All rows aim at the same target in turn, so the old content must survive every one of these
    // failures, and no partial file may remain beside it. "/bundle/missing" has no handler and
    // fails by its 404 reply alone.
    for (const auto& c : cases) {
        server_.ClearFaults();
        server_.SetFault("", c.fault);
        auto req = client_.Download(server_.Url(c.path), target.string(), Quick(2000));
        ASSERT_TRUE(req->Wait(3s));
        EXPECT_NE(req->error(), "") << c.path;
        EXPECT_EQ(ReadFile(target), "old version");
        EXPECT_EQ(FilesInDir(), std::vector<std::string>{"icons.bundle"});
    }
    // The last row's DropConnection fault is still set here, yet the error must name the file:
    // failing to open the target comes before anything the server does.
    auto bad = client_.Download(server_.Url("/bundle/icons"), (dir_ / "no-such-dir" / "x").string(), Quick());
    ASSERT_TRUE(bad->Wait(3s));
    EXPECT_NE(bad->error().find("cannot write"), std::string::npos) << bad->error();
}

TEST_F(HttpClientTest, CancelAndDropEndTransfersAtOnce) {
    server_.SetFault("", WebFault::Delay, -1, 2000ms);
    auto req = client_.Get(server_.Url("/echo"), Quick(5000));
    // Waits until the server has the request, so that Cancel() meets a running transfer and not
    // one still waiting to start.
    ASSERT_TRUE(server_.WaitForRequests(1, 2s));
    req->Cancel();
    // There is no wait after Cancel(): the handle must be done, with its final error, by the time
    // the call returns.
    EXPECT_TRUE(req->isDone());
    EXPECT_TRUE(req->isCancelled());
    EXPECT_TRUE(req->isTransportError());
    EXPECT_EQ(req->error(), "cancelled");
    req->Cancel(); // twice is harmless

    // dropping the only handle mid-transfer cancels it; the client keeps nothing running
    client_.Get(server_.Url("/echo"), Quick(5000)).reset();
    // With the handle gone there is nothing to wait on, so the client's own count is polled. It
    // may reach zero a little later, hence the loop and its deadline.
    const auto end = Clock::now() + 2s;
    while (client_.InFlight() > 0 && Clock::now() < end) std::this_thread::sleep_for(2ms);
    EXPECT_EQ(client_.InFlight(), 0u);
}

// A request counts as in flight from the call that makes it until it is done, with no moment between
// (the game keeps its frames near the wall clock while one is out, so a gap lets its time-outs run ahead).
TEST_F(HttpClientTest, ARequestCountsAsInFlightFromItsCallUntilItIsDone) {
    // A delay of only 5 ms brings the change from running to done round quickly, and 40 rounds
    // give a brief gap many chances to show.
    server_.SetFault("/echo", WebFault::Delay, -1, 5ms);
    int gaps = 0;
    for (int i = 0; i < 40; ++i) {
        auto req = client_.Get(server_.Url("/echo"), Quick());
        // Polls without sleeping, to catch even a short gap. The second isDone() is needed because
        // the request may finish after the loop's own check; a count of zero is then right and
        // must not be taken for a gap.
        while (!req->isDone())
            if (client_.InFlight() == 0 && !req->isDone()) ++gaps;
        EXPECT_EQ(req->responseCode(), 200);
    }
    EXPECT_EQ(gaps, 0) << "polls that saw no request in flight while one was out";
}

TEST_F(HttpClientTest, ShutdownWithTransfersRunningEndsThemAndRefusesNewOnes) {
    server_.SetFault("", WebFault::Delay, -1, 2000ms);
    // A download is used so that Shutdown() must also remove a partly written file, which the
    // empty directory proves below.
    auto running = client_.Download(server_.Url("/echo"), (dir_ / "f").string(), Quick(5000));
    ASSERT_TRUE(server_.WaitForRequests(1, 2s));
    const auto start = Clock::now();
    client_.Shutdown();
    // The server holds its reply for 2 s, so staying under 1 s shows that Shutdown() breaks the
    // transfer off and does not wait for it.
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_TRUE(running->isDone());
    EXPECT_TRUE(running->isCancelled());
    EXPECT_TRUE(FilesInDir().empty());
    // After Shutdown() a call still returns a usable handle, already done and carrying an error,
    // so callers need no null check.
    auto late = client_.Get(server_.Url("/echo"));
    EXPECT_TRUE(late->isDone());
    EXPECT_NE(late->error(), "");
}

TEST_F(HttpClientTest, RejectsOtherSchemesAndBrokenHeaders) {
    HttpOptions injected = Quick();
    // A line break inside a value would end this header and begin another one on the wire, so the
    // whole request is refused.
    injected.headers = {{"X-Test", "a\r\nX-Evil: 1"}};
    struct Case {
        HttpRequestPtr req;
        const char* errorPart;
    };
    std::vector<Case> cases;
    cases.push_back({client_.Get("file:///etc/passwd", Quick()), "Unsupported protocol"});
    cases.push_back({client_.Get(server_.Url("/echo"), injected), "bad request header"});
    HttpOptions colon = Quick();
    // Here the name itself holds a colon and would be read as a different header with its own
    // value.
    colon.headers = {{"X-Evil: 1", "v"}};
    cases.push_back({client_.Get(server_.Url("/echo"), colon), "bad request header \"X-Evil: 1\""});
    cases.push_back(
        {client_.PostRaw(server_.Url("/echo"), "x", "text/plain\r\nX-Evil: 1", Quick()), "bad content type"});
    for (auto& c : cases) {
        ASSERT_TRUE(c.req->Wait(3s));
        EXPECT_NE(c.req->error().find(c.errorPart), std::string::npos) << c.req->error();
        EXPECT_TRUE(c.req->isTransportError());
    }
    // The refusals must happen before anything is sent: the server has seen no request at all, not
    // even one with the bad part left out.
    EXPECT_TRUE(server_.Requests().empty());
}

// A setting for the length of one test.
struct ScopedSetting {
    std::string key;
    // k is moved into key first, so the body has to use key; k is empty by then.
    ScopedSetting(std::string k, const std::string& value) : key(std::move(k)) { engine::Settings::Set(key, value); }
    // Clears the setting and does not bring an earlier value back. With two of these on one key,
    // the end of the inner one already removes the value of the outer.
    ~ScopedSetting() { engine::Settings::Clear(key); }
};

// A reply body held in memory stops at its cap, whether announced (Content-Length) or streamed; a
// download to a file has its own cap and leaves no file behind.
TEST_F(HttpClientTest, RepliesPastTheirCapEndWithASizeError) {
    ScopedSetting cap("http_max_reply_bytes", "1000");
    ScopedSetting downloadCap("http_max_download_bytes", "3000");
    server_.Handle("/bytes", [](const WebRequest& r) {
        WebReply reply;
        reply.body = std::string(static_cast<size_t>(std::stoi(r.Field("n").value_or("0"))), 'b');
        return reply;
    });
    // The cap is inclusive: 1000 bytes pass and 1001 fail. The failed reply keeps no text, so a
    // caller cannot take the first 1000 bytes for the whole.
    auto at = client_.Get(server_.Url("/bytes?n=1000"), Quick());
    auto past = client_.Get(server_.Url("/bytes?n=1001"), Quick());
    ASSERT_TRUE(at->Wait(3s) && past->Wait(3s));
    EXPECT_EQ(at->error(), "");
    EXPECT_EQ(at->text().size(), 1000u);
    EXPECT_EQ(past->error(), "reply larger than 1000 bytes (setting http_max_reply_bytes)");
    EXPECT_TRUE(past->isTransportError());
    EXPECT_EQ(past->text(), "");

    server_.SetFault("/endless", WebFault::Endless);
    const auto start = Clock::now();
    // The request's own time-out is 5 s, so ending within 2 s with the size error shows that the
    // cap stopped it while bytes were still coming in.
    auto endless = client_.Get(server_.Url("/endless"), Quick(5000));
    ASSERT_TRUE(endless->Wait(3s));
    EXPECT_LT(Clock::now() - start, 2s);
    EXPECT_EQ(endless->error(), "reply larger than 1000 bytes (setting http_max_reply_bytes)");

    const fs::path target = dir_ / "big.bundle";
    auto fits = client_.Download(server_.Url("/bytes?n=3000"), target.string(), Quick());
    ASSERT_TRUE(fits->Wait(3s));
    EXPECT_EQ(fits->error(), "");
    // Removes the file that fitted, so that the empty directory at the end speaks for the two
    // oversized downloads alone.
    fs::remove(target);
    auto big = client_.Download(server_.Url("/bytes?n=3001"), target.string(), Quick());
    auto streamed = client_.Download(server_.Url("/endless"), target.string(), Quick(5000));
    ASSERT_TRUE(big->Wait(3s) && streamed->Wait(3s));
    EXPECT_EQ(big->error(), "download larger than 3000 bytes (setting http_max_download_bytes)");
    EXPECT_EQ(streamed->error(), big->error());
    EXPECT_TRUE(FilesInDir().empty());
}

// Without a time-out of its own a request still ends: a silent server by the default time-out, one
// that drips a byte at a time by the low-speed limit.
TEST_F(HttpClientTest, SilentOrDrippingServersEndWithATimeOut) {
    ScopedSetting timeout("http_timeout_ms", "400");
    server_.SetFault("/silent", WebFault::Silent, -1, 3000ms);
    // timeoutMs is left as constructed, so the http_timeout_ms setting decides: 400 ms here, well
    // before the silent server's 3 s are over.
    HttpOptions noTimeout;
    noTimeout.connectTimeoutMs = 1000;
    auto start = Clock::now();
    auto silent = client_.Get(server_.Url("/silent"), noTimeout);
    ASSERT_TRUE(silent->Wait(3s));
    EXPECT_LT(Clock::now() - start, 1500ms);
    EXPECT_TRUE(silent->timedOut()) << silent->error();

    // Replaces the 400 ms set above, which would otherwise end the dripping request before the
    // one-second low-speed window had passed.
    ScopedSetting longer("http_timeout_ms", "20000");
    ScopedSetting speed("http_low_speed_bytes", "50");
    ScopedSetting window("http_low_speed_seconds", "1");
    server_.Handle("/drip", [](const WebRequest&) {
        WebReply reply;
        reply.body = std::string(100, 'd');
        return reply;
    });
    // At 10 bytes a second the 100-byte reply would need 10 s. That is below the 50 bytes a second
    // demanded over one second, so the request must end as too slow, long before the 20 s
    // time-out.
    server_.SetFault("/drip", WebFault::Drip, -1, 100ms); // 10 bytes a second
    start = Clock::now();
    auto drip = client_.Get(server_.Url("/drip"), noTimeout);
    ASSERT_TRUE(drip->Wait(5s));
    EXPECT_LT(Clock::now() - start, 3500ms);
    EXPECT_TRUE(drip->timedOut()) << drip->error();
    EXPECT_NE(drip->error().find("too slow"), std::string::npos) << drip->error();
}

// A request's own headers go with a redirect to its own origin only; a post redirected by 302 or 303
// becomes a get, by 307 it stays a post with its body.
TEST_F(HttpClientTest, RedirectsKeepHeadersOnlyOnTheSameOrigin) {
    // A second server on another port makes a different origin, and its "other" prefix shows in
    // the reply which of the two answered.
    GameWebServer other;
    other.Handle("/echo", [](const WebRequest& r) {
        WebReply reply;
        reply.body = "other " + r.method + " " + r.body;
        return reply;
    });
    server_.Handle("/away", [&](const WebRequest&) { return GameWebServer::Redirect(302, other.Url("/echo")); });
    // The target is a bare path, so the client has to resolve it against the address it came from.
    // That stays on the same origin and keeps the session header.
    server_.Handle("/home", [&](const WebRequest&) { return GameWebServer::Redirect(301, "/echo"); });
    server_.Handle("/keep", [&](const WebRequest&) { return GameWebServer::Redirect(307, other.Url("/echo")); });
    server_.Handle("/loop", [&](const WebRequest&) { return GameWebServer::Redirect(302, "/loop"); });
    HttpOptions withSession = Quick();
    withSession.headers = {{"X-Session", "s3cret"}};

    auto away = client_.Get(server_.Url("/away"), withSession);
    auto home = client_.Get(server_.Url("/home"), withSession);
    ASSERT_TRUE(away->Wait(3s) && home->Wait(3s));
    EXPECT_EQ(away->text(), "other GET ");
    EXPECT_EQ(home->text(), "GET ");
    // url() stays the address that was asked for, not the one the redirect led to.
    EXPECT_EQ(away->url(), server_.Url("/away"));
    // Checked before the posts below, since those are redirected to the same /echo and would raise
    // this count.
    ASSERT_EQ(other.RequestsTo("/echo").size(), 1u);
    EXPECT_EQ(other.RequestsTo("/echo")[0].Header("x-session"), std::nullopt);
    ASSERT_EQ(server_.RequestsTo("/echo").size(), 1u);
    EXPECT_EQ(server_.RequestsTo("/echo")[0].Header("x-session"), "s3cret");

    auto posted = client_.PostRaw(server_.Url("/away"), "coins=5", "text/plain", Quick());
    auto kept = client_.PostRaw(server_.Url("/keep"), "coins=5", "text/plain", Quick());
    auto loop = client_.Get(server_.Url("/loop"), Quick());
    ASSERT_TRUE(posted->Wait(3s) && kept->Wait(3s) && loop->Wait(3s));
    // The text ends in a space because the body is empty: after a 302 the post has become a get
    // and its coins=5 is gone.
    EXPECT_EQ(posted->text(), "other GET ");
    EXPECT_EQ(kept->text(), "other POST coins=5");
    EXPECT_EQ(loop->error(), "more than 10 redirects");
    // Eleven requests are the first one and ten redirects followed; the eleventh reply asks for
    // one more and ends the request.
    EXPECT_EQ(server_.RequestsTo("/loop").size(), 11u);
}

TEST(HttpRedirects, NeverFromHttpsToHttpAndOriginsByPort) {
    using platform::detail::RedirectRefusal;
    using platform::detail::SameOrigin;
    // RedirectRefusal returns the reason for refusing, or an empty string when the redirect may be
    // followed. Schemes compare without regard to case, and moving from http up to https is
    // allowed.
    EXPECT_EQ(RedirectRefusal("https://game.example/a", "http://game.example/b"),
              "redirect from https to http refused");
    EXPECT_EQ(RedirectRefusal("HTTPS://game.example/a", "HTTP://other.example/"),
              "redirect from https to http refused");
    EXPECT_EQ(RedirectRefusal("http://game.example/a", "https://game.example/b"), "");
    EXPECT_EQ(RedirectRefusal("https://game.example/a", "https://cdn.example/b"), "");
    EXPECT_EQ(RedirectRefusal("http://game.example/a", "file:///etc/passwd"), "redirect to file refused");
    EXPECT_TRUE(SameOrigin("http://127.0.0.1/a", "http://127.0.0.1:80/b?c"));
    EXPECT_TRUE(SameOrigin("http://Game.Example/a", "http://game.example/"));
    EXPECT_FALSE(SameOrigin("http://127.0.0.1:8080/a", "http://127.0.0.1:8081/a"));
    EXPECT_FALSE(SameOrigin("http://127.0.0.1/a", "https://127.0.0.1/a"));
    EXPECT_FALSE(SameOrigin("http://127.0.0.1/a", "http://localhost/a"));
}

TEST_F(HttpClientTest, TlsToAPlainServerFailsInsteadOfFallingBack) {
    engine::Settings::Set("http_ca_file", "/no/such/ca-bundle.pem");
    auto req = client_.Get("https://127.0.0.1:" + std::to_string(server_.Port()) + "/echo", Quick());
    ASSERT_TRUE(req->Wait(3s));
    EXPECT_TRUE(req->isTransportError());
    // Code 0 and an empty text show that no reply was read from the plain server, so the client
    // did not retry without TLS.
    EXPECT_EQ(req->responseCode(), 0);
    EXPECT_EQ(req->text(), "");
}

TEST(HttpClientShared, IsOneClientForTheGame) {
    EXPECT_EQ(&HttpClient::Shared(), &HttpClient::Shared());
    GameWebServer server;
    server.HandleJson("/ping", [](const WebRequest&) { return nlohmann::ordered_json{{"result", true}}; });
    auto req = HttpClient::Shared().Get(server.Url("/ping"), Quick());
    // The shared client outlives this test but the server does not, so the request has to be
    // finished before the function returns.
    ASSERT_TRUE(req->Wait(3s));
    EXPECT_EQ(req->text(), GameWebServer::GameReply("{\"result\":true}"));
}

} // namespace
