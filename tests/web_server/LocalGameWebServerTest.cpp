// The test wrapper that puts the loopback server's faults in front of the real endpoints.
#include "support/LocalGameWebServer.h"

#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "platform/net/HttpClient.h"

namespace webserver::test {
namespace {

using namespace std::chrono_literals;
using testsupport::WebFault;

TEST(LocalGameWebServer, RealEndpointsWithTheLoopbackFaultsOnTop) {
    testsupport::LocalGameWebServer server("pk");
    platform::HttpClient client;
    const auto first = [&] {
        auto req = client.PostMultipart(server.PageUrl("first.php"),
                                        {{"json", ServiceFixture::FirstJson("dev-a", "1").dump()}},
                                        {.timeoutMs = 1500});
        EXPECT_TRUE(req->Wait(10s));
        return req;
    };
    const auto good = first();
    ASSERT_EQ(good->error(), "");
    const auto r = Split({200, good->text()});
    EXPECT_EQ(r.json["data"]["uid"], 1);
    EXPECT_EQ(r.json["data"]["gData"]["bundle"]["lobby"]["url"], server.BaseUrl() + "bundles/lobby.zip");

    server.Loopback().SetFault("/pk/release/first.php", WebFault::BadDigest, 1);
    const auto tampered = first();
    const std::string body = tampered->text();
    const auto sep = body.find("@KQ@");
    ASSERT_NE(sep, std::string::npos);
    EXPECT_NE(body.substr(sep + 4), platform::crypto::Md5Hex(body.substr(0, sep)));
    EXPECT_EQ(Json::parse(body.substr(0, sep))["data"]["uid"], 1); // the real answer under the bad digest

    server.Loopback().SetFault("/pk/release/first.php", WebFault::Http500, 1);
    EXPECT_EQ(first()->responseCode(), 500);
    server.Loopback().SetFault("/pk/release/first.php", WebFault::DropConnection, 1);
    EXPECT_TRUE(first()->isTransportError());
    server.Loopback().SetFault("/pk/release/first.php", WebFault::Delay, 1, 3000ms);
    EXPECT_TRUE(first()->timedOut());
    EXPECT_EQ(Split({200, first()->text()}).json["data"]["uid"], 1); // faults spent: the endpoint again

    auto bundle = client.Get(server.BaseUrl() + "bundles/stage_100.zip");
    ASSERT_TRUE(bundle->Wait(10s));
    EXPECT_EQ(bundle->responseCode(), 200);
    EXPECT_FALSE(bundle->text().empty());
}

} // namespace
} // namespace webserver::test
