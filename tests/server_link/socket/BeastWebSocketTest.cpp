#include <chrono>
#include <thread>

#include "core/events/ActId.h"
#include "core/json/JsonText.h"
#include "core/settings/NetworkSetting.h"
#include "engine/base/Settings.h"
#include "platform/services/MainThreadPump.h"
#include "server_link/socket/LoopbackWebSocketServer.h"
#include "server_link/socket/SocketFixture.h"

namespace Tarvo::Lib::testing {
namespace {

using Frame = LoopbackWebSocketServer::Frame;

class SocketOverTls : public SocketFixture {
protected:
    SocketOverTls() {
        platform::MainThreadPump::Install();
        client->socketFactory = MakeBeastWebSocket;
        cert = MakeTestCertificate(dir_ / "tls");
    }
    // Steps frames (and real time, for the I/O thread) until the condition holds.
    bool Until(const std::function<bool()>& done, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            e.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    std::string Address(const char* host, int port) {
        return "wss://" + std::string(host) + ":" + std::to_string(port) + "/game";
    }

    TestCertificate cert;
};

// The server reports the connection ready; the client signs in; the server answers the sign-in.
const Frame kReady{R"({"result":true,"act":40000,"data":{"state":0,"delstate":0}})"};

TEST_F(SocketOverTls, ATrustedServerIsSignedInToAndAnswered) {
    engine::Settings::Set("socket_ca_file", cert.certFile);
    gd().facebookKey = "secret";
    LoopbackWebSocketServer server(cert, {kReady}, [](const std::string& text) {
        const Json j = JsonText::Parse(text);
        if (j["act"] != kSockActLogin) return std::vector<Frame>{};
        return std::vector<Frame>{
            {R"({"result":true,"act":30000,"data":{"ready":true,"list":false,"wsid":"ws-77","del":false,"reconn":false}})"}};
    });
    ASSERT_TRUE(client->Open(Address("localhost", server.Port())));
    ASSERT_TRUE(Until([&] { return client->wsid == "ws-77"; }));
    EXPECT_TRUE(client->socket->IsOpen());
    const std::vector<std::string> got = server.Received();
    ASSERT_EQ(got.size(), 1u);
    const Json login = JsonText::Parse(got[0]);
    EXPECT_EQ(login["act"], kSockActLogin);
    EXPECT_EQ(login["data"]["android"]["imei"], "");
    EXPECT_EQ(gd().actID, kSockActChannelIn) << "chained on the bus";
    EXPECT_EQ(client->packetTimes[kSockActLogin].size(), 1u);
    client->Close();
    EXPECT_TRUE(Until([&] { return !client->socket->IsOpen(); }));
}

TEST_F(SocketOverTls, AByteFrameIsReadAsText) {
    engine::Settings::Set("socket_ca_file", cert.certFile);
    LoopbackWebSocketServer server(cert, {Frame{R"({"result":true,"act":21600,"data":{"giftCnt":9}})", true}}, nullptr);
    ASSERT_TRUE(client->Open(Address("localhost", server.Port())));
    EXPECT_TRUE(Until([&] { return gd().giftCount == 9; }));
}

TEST_F(SocketOverTls, TheHeartbeatPingsAtTheNetworkInterval) {
    engine::Settings::Set("socket_ca_file", cert.certFile);
    gd().network.heartbitTi = 0.02f;
    LoopbackWebSocketServer server(cert, {}, nullptr);
    ASSERT_TRUE(client->Open(Address("localhost", server.Port())));
    EXPECT_TRUE(Until([&] { return server.Pings() >= 3; }));
}

TEST_F(SocketOverTls, AServerWhoseCertificateIsNotTrustedIsNotSpokenTo) {
    LoopbackWebSocketServer server(cert, {kReady}, nullptr);
    ASSERT_TRUE(client->Open(Address("localhost", server.Port())));
    ASSERT_TRUE(Until([&] { return log_.Contains("socket error"); }));
    EXPECT_FALSE(client->socket->IsOpen());
    EXPECT_EQ(server.Handshakes(), 0);
    EXPECT_TRUE(server.Received().empty());
}

TEST_F(SocketOverTls, ACertificateForAnotherNameIsRefused) {
    engine::Settings::Set("socket_ca_file", cert.certFile);
    LoopbackWebSocketServer server(cert, {kReady}, nullptr);
    ASSERT_TRUE(client->Open(Address("127.0.0.1", server.Port()))); // the certificate names localhost only
    ASSERT_TRUE(Until([&] { return log_.Contains("socket error"); }));
    EXPECT_EQ(server.Handshakes(), 0);
}

TEST_F(SocketOverTls, ACertificateForTheAddressIsTaken) {
    const TestCertificate byAddress = MakeTestCertificate(dir_ / "tls-ip", true);
    engine::Settings::Set("socket_ca_file", byAddress.certFile);
    LoopbackWebSocketServer server(byAddress, {}, nullptr);
    ASSERT_TRUE(client->Open(Address("127.0.0.1", server.Port())));
    EXPECT_TRUE(Until([&] { return server.Handshakes() == 1; }));
}

TEST(SocketAddress, OnlyWssAddressesAreTaken) {
    struct Row {
        const char* uri;
        bool ok;
        const char* host;
        const char* port;
        const char* target;
    };
    for (const Row& r :
         {Row{"wss://game.example:8443/ws?x=1", true, "game.example", "8443", "/ws?x=1"},
          Row{"wss://game.example", true, "game.example", "443", "/"},
          Row{"wss://[::1]:9000/a", true, "::1", "9000", "/a"}, Row{"ws://game.example/", false, "", "", ""},
          Row{"wss://", false, "", "", ""}, Row{"wss://user@game.example/", false, "", "", ""},
          Row{"wss://game.example:99999/", false, "", "", ""}, Row{"wss://game.example:8x/", false, "", "", ""}}) {
        const std::optional<SocketAddress> a = ParseSocketAddress(r.uri);
        EXPECT_EQ(a.has_value(), r.ok) << r.uri;
        if (!a) continue;
        EXPECT_EQ(a->host, r.host) << r.uri;
        EXPECT_EQ(a->port, r.port) << r.uri;
        EXPECT_EQ(a->target, r.target) << r.uri;
    }
}

} // namespace
} // namespace Tarvo::Lib::testing
