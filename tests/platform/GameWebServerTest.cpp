// The loopback game web server is a test tool; these tests pin the faults other tests rely on.
#include "support/GameWebServer.h"

#include "platform/crypto/Crypto.h"
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using platform::HttpClient;
using testsupport::GameWebServer;
using testsupport::WebFault;
using testsupport::WebRequest;

platform::HttpOptions Quick() {
    platform::HttpOptions o;
    o.timeoutMs = 2000;
    o.connectTimeoutMs = 1000;
    return o;
}

// Splits a reply in the game's form and checks its digest the way the game does.
bool DigestMatches(const std::string& body) {
    const size_t sep = body.find("@KQ@");
    if (sep == std::string::npos) return false;
    const std::string json = body.substr(0, sep);
    std::string digest = body.substr(sep + 4);
    if (const size_t more = digest.find("@KQ@"); more != std::string::npos) digest.resize(more);
    return platform::crypto::Md5Hex(json) == digest;
}

TEST(GameWebServer, AnswersInTheGameReplyFormAndCountsDownFaults) {
    GameWebServer server;
    server.HandleJson("/release/jp.php", [](const WebRequest& r) {
        return nlohmann::ordered_json{{"result", true}, {"data", r.Field("json").value_or("")}, {"act", 0}};
    });
    server.SetFault("/release/jp.php", WebFault::BadDigest, 1);
    HttpClient client;
    auto bad = client.PostForm(server.Url("/release/jp.php"), {{"json", "{}"}}, Quick());
    ASSERT_TRUE(bad->Wait(3s));
    EXPECT_EQ(bad->responseCode(), 200);
    EXPECT_FALSE(DigestMatches(bad->text()));
    EXPECT_TRUE(bad->text().starts_with(R"({"result":true,"data":"{}","act":0}@KQ@)"));

    auto good = client.PostForm(server.Url("/release/jp.php"), {{"json", "{}"}}, Quick());
    ASSERT_TRUE(good->Wait(3s));
    EXPECT_TRUE(DigestMatches(good->text()));
    EXPECT_EQ(good->text(), GameWebServer::GameReply(R"({"result":true,"data":"{}","act":0})"));

    auto missing = client.Get(server.Url("/release/none.php"), Quick());
    ASSERT_TRUE(missing->Wait(3s));
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_EQ(server.Requests().size(), 3u);
    EXPECT_EQ(server.RequestsTo("/release/jp.php").size(), 2u);
}

TEST(GameWebServer, StopsAtOnceWithADelayedReplyInFlight) {
    HttpClient client;
    platform::HttpRequestPtr req;
    const auto start = std::chrono::steady_clock::now();
    {
        GameWebServer server;
        server.SetFault("", WebFault::Delay, -1, 10s);
        req = client.Get(server.Url("/slow"), Quick());
        ASSERT_TRUE(server.WaitForRequests(1, 2s));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    ASSERT_TRUE(req->Wait(3s));
    EXPECT_TRUE(req->isTransportError());
}

} // namespace
