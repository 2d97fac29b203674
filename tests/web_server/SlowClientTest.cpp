// Slow, silent and too many clients against the web server on the loopback address: none of them
// keeps a player from signing in, and none is held past the deadline of its handshake and head.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ScratchServer.h"
#include "ServiceFixture.h"
#include "engine/base/Settings.h"
#include "platform/net/HttpClient.h"
#include "web_server/WebServer.h"

namespace webserver::test {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// A plain TCP connection to the server on 127.0.0.1; closed with the object.
class Socket {
public:
    explicit Socket(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    [[nodiscard]] int fd() const { return fd_; }
    bool Send(std::string_view bytes) const {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // True when the server closed the connection within `wait` (what it sent before is read and dropped).
    [[nodiscard]] bool ClosedWithin(std::chrono::milliseconds wait) const {
        const auto until = SteadyClock::now() + wait;
        for (;;) {
            const auto left = std::max(
                0ms, std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now()));
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            char buf[512];
            if (::recv(fd_, buf, sizeof buf, 0) <= 0) return true;
        }
    }

private:
    int fd_ = -1;
};

// A client that completes its TLS handshake (trusting anything: the server's identity is not what is
// tested here) and then writes what it is told, byte by byte if asked.
class TlsClient {
public:
    TlsClient(SSL_CTX* ctx, int port) : socket_(port) {
        ssl_ = SSL_new(ctx);
        SSL_set_fd(ssl_, socket_.fd());
        connected_ = socket_.fd() >= 0 && SSL_connect(ssl_) == 1;
    }
    ~TlsClient() { SSL_free(ssl_); }
    TlsClient(const TlsClient&) = delete;
    TlsClient& operator=(const TlsClient&) = delete;

    [[nodiscard]] bool connected() const { return connected_; }
    bool Send(std::string_view bytes) {
        return SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
    }
    [[nodiscard]] const Socket& socket() const { return socket_; }

private:
    Socket socket_;
    SSL* ssl_ = nullptr;
    bool connected_ = false;
};

struct CtxFree {
    void operator()(SSL_CTX* c) const { SSL_CTX_free(c); }
};

// The first bytes of a TLS hello record that announces more than ever comes.
constexpr std::string_view kHelloStart = "\x16\x03\x01\x02\x00";
constexpr std::string_view kHeadStart = "POST /tarvo/release/first.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";

class SlowClientTest : public ::testing::Test {
protected:
    void Start(int maxConnections = 1024, std::chrono::milliseconds headTime = 5000ms) {
        std::signal(SIGPIPE, SIG_IGN); // a write to a connection the server closed is an answer here
        WebServerOptions o = ScratchOptions(scratch_.path);
        o.maxConnections = maxConnections;
        o.headTime = headTime;
        StartTrusted(o, server_);
    }

    // Signs a player in; how long the reply took, or a minute when it failed.
    std::chrono::milliseconds SignIn(const std::string& uuid) {
        const auto start = SteadyClock::now();
        auto req = client_.PostMultipart(server_->BaseUrl() + "tarvo/release/first.php",
                                         {{"json", ServiceFixture::FirstJson(uuid, "1").dump()}}, {.timeoutMs = 10000});
        if (!req->Wait(15s) || req->responseCode() != 200) return 60s;
        if (Split({200, req->text()}).json.value("result", false) != true) return 60s;
        return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
    }

    testsupport::ScratchDir scratch_{"websrv"};
    std::unique_ptr<WebServer> server_;
    platform::HttpClient client_;
    std::unique_ptr<SSL_CTX, CtxFree> ctx_{SSL_CTX_new(TLS_client_method())};
};

TEST_F(SlowClientTest, ThreeHundredSlowConnectionsLeaveRoomForASignIn) {
    Start();
    // More slow clients than there are workers: first those past their handshake with half a head,
    // then those in the middle of their hello.
    std::vector<std::unique_ptr<TlsClient>> heads;
    for (int i = 0; i < 150; ++i) {
        heads.push_back(std::make_unique<TlsClient>(ctx_.get(), server_->Port()));
        ASSERT_TRUE(heads.back()->connected()) << i;
        ASSERT_TRUE(heads.back()->Send(kHeadStart));
    }
    std::vector<std::unique_ptr<Socket>> hellos;
    for (int i = 0; i < 150; ++i) {
        hellos.push_back(std::make_unique<Socket>(server_->Port()));
        ASSERT_TRUE(hellos.back()->Send(kHelloStart)) << i;
    }
    EXPECT_LT(SignIn("dev-slow").count(), 1000);
    // and the slow ones are still open: the sign-in did not push them out
    EXPECT_FALSE(heads.front()->socket().ClosedWithin(10ms));
    EXPECT_FALSE(hellos.back()->ClosedWithin(10ms));
}

TEST_F(SlowClientTest, HandshakeAndHeadHaveOneDeadlineHoweverTheBytesTrickle) {
    Start(1024, 1000ms);
    TlsClient head(ctx_.get(), server_->Port());
    ASSERT_TRUE(head.connected());
    Socket hello(server_->Port());
    Socket silent(server_->Port());
    // A byte every 100 ms: no wait between bytes comes near the deadline, but the whole does.
    const auto start = SteadyClock::now();
    bool headOpen = true;
    bool helloOpen = true;
    std::chrono::milliseconds headClosed{0}, helloClosed{0};
    for (std::size_t i = 0; i < 40 && (headOpen || helloOpen); ++i) {
        const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
        if (headOpen && (head.socket().ClosedWithin(0ms) || !head.Send(kHeadStart.substr(i % kHeadStart.size(), 1)))) {
            headOpen = false;
            headClosed = at;
        }
        const std::string_view byte = i < kHelloStart.size() ? kHelloStart.substr(i, 1) : std::string_view("\x01", 1);
        if (helloOpen && (hello.ClosedWithin(0ms) || !hello.Send(byte))) {
            helloOpen = false;
            helloClosed = at;
        }
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(headOpen);
    ASSERT_FALSE(helloOpen);
    EXPECT_GE(headClosed.count(), 900);
    EXPECT_LE(headClosed.count(), 2000);
    EXPECT_GE(helloClosed.count(), 900);
    EXPECT_LE(helloClosed.count(), 2000);
    EXPECT_TRUE(silent.ClosedWithin(100ms));
    // a client that speaks at once is answered as ever
    EXPECT_LT(SignIn("dev-quick").count(), 1000);
}

TEST_F(SlowClientTest, ConnectionsPastTheBoundAreClosedAtAccept) {
    Start(4);
    std::vector<std::unique_ptr<Socket>> open;
    for (int i = 0; i < 4; ++i) open.push_back(std::make_unique<Socket>(server_->Port()));
    for (const auto& s : open) ASSERT_GE(s->fd(), 0);
    std::this_thread::sleep_for(100ms); // every one of them accepted
    Socket past(server_->Port());
    EXPECT_TRUE(past.ClosedWithin(1000ms));
    for (const auto& s : open) EXPECT_FALSE(s->ClosedWithin(0ms));
    EXPECT_EQ(SignIn("dev-full").count(), 60000);
    // room again as the connections close (once the server has seen one go)
    open.pop_back();
    auto took = SignIn("dev-room");
    for (int i = 0; i < 30 && took.count() >= 1000; ++i) {
        std::this_thread::sleep_for(100ms);
        took = SignIn("dev-room");
    }
    EXPECT_LT(took.count(), 1000);
}

} // namespace
} // namespace webserver::test
