// The game's client offers the fast key exchange first, whatever the system's TLS settings put first: a
// one-shot server that would take any curve answers with the one the client's key share names.
#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/Settings.h"
#include "platform/net/HttpClient.h"
#include "support/ScratchDir.h"
#include "web_server/TlsIdentity.h"

namespace webserver::test {
namespace {

using namespace std::chrono_literals;

// Accepts one TLS connection, reads a request head and answers it; `group` is the key exchange's curve.
class OneShotTlsServer {
public:
    OneShotTlsServer(const TlsIdentity& id, const char* groups) {
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, id.Certificate());
        SSL_CTX_use_PrivateKey(ctx_, id.Key());
        SSL_CTX_set1_groups_list(ctx_, groups);
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 1);
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~OneShotTlsServer() {
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        thread_.join();
        SSL_CTX_free(ctx_);
    }
    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] int Group() const { return group_; }

private:
    void Serve() {
        const int fd = ::accept(listen_, nullptr, nullptr);
        if (fd < 0) return;
        SSL* ssl = SSL_new(ctx_);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) == 1) {
            group_ = static_cast<int>(SSL_get_negotiated_group(ssl));
            char buf[4096];
            (void)SSL_read(ssl, buf, sizeof buf);
            const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            SSL_write(ssl, reply, sizeof reply - 1);
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        ::close(fd);
        ERR_clear_error();
    }

    SSL_CTX* ctx_ = nullptr;
    int listen_ = -1;
    int port_ = 0;
    int group_ = 0;
    std::thread thread_;
};

// One identity the client trusts, for every server of the test.
class KeyExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = TlsIdentity::Make();
        ASSERT_TRUE(made) << made.error();
        id_ = std::make_unique<TlsIdentity>(std::move(*made));
        const std::string ca = (scratch_.path / "ca.pem").string();
        std::ofstream(ca) << id_->CertificatePem();
        engine::Settings::Set("http_ca_file", ca);
    }
    void TearDown() override { engine::Settings::Set("http_ca_file", ""); }

    // The curve a request of the game's client takes with a server of `groups`, and its reply.
    int GroupWith(const char* groups, std::string& reply) {
        OneShotTlsServer server(*id_, groups);
        platform::HttpClient client;
        auto req = client.Get("https://127.0.0.1:" + std::to_string(server.Port()) + "/");
        EXPECT_TRUE(req->Wait(10s)) << groups;
        EXPECT_EQ(req->responseCode(), 200) << groups;
        reply = req->text();
        client.Shutdown();
        return server.Group();
    }

    testsupport::ScratchDir scratch_{"kex"};
    std::unique_ptr<TlsIdentity> id_;
};

TEST_F(KeyExchangeTest, TheClientsKeyShareIsTheFastCurve) {
    // The server takes every curve, the slow one first, so the client's first share decides.
    std::string reply;
    const int group = GroupWith("P-384:P-521:P-256:X25519", reply);
    EXPECT_EQ(reply, "ok");
    EXPECT_EQ(group, NID_X25519) << OBJ_nid2sn(group);
}

// A server that offers only a slow curve is still reached: nothing is taken off the client's list.
TEST_F(KeyExchangeTest, AServerOfOneSlowCurveIsStillReached) {
    for (const auto& [groups, nid] : {std::pair{"P-384", NID_secp384r1}, std::pair{"P-521", NID_secp521r1}}) {
        std::string reply;
        EXPECT_EQ(GroupWith(groups, reply), nid) << groups;
        EXPECT_EQ(reply, "ok") << groups;
    }
}

} // namespace
} // namespace webserver::test
