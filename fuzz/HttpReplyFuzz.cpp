// What a game web server may send back: the input is the whole reply, status line, headers and body,
// served once per connection by a loopback listener, and read by the game's HTTP client. Every
// address the reply names (redirects included) is reached through that same listener as a proxy, so
// nothing leaves 127.0.0.1.

#include "FuzzSupport.h"

#include "engine/base/Settings.h"
#include "platform/net/HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

class Listener {
public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 64) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            fuzzsupport::Broken("the loopback listener cannot start");
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
        thread_.detach(); // lives as long as the process
    }
    [[nodiscard]] int Port() const { return port_; }
    void SetReply(std::string_view reply) {
        std::lock_guard lock(mutex_);
        reply_.assign(reply);
    }

private:
    void Serve() {
        for (;;) {
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            // Take what the client sent (bounded), answer with the input, close.
            char buf[4096];
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 200) == 1) (void)::recv(c, buf, sizeof buf, 0);
            std::string reply;
            {
                std::lock_guard lock(mutex_);
                reply = reply_;
            }
            std::size_t sent = 0;
            while (sent < reply.size()) {
                const ssize_t n = ::send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::shutdown(c, SHUT_RDWR);
            ::close(c);
        }
    }
    int fd_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::string reply_;
    std::thread thread_;
};

Listener& Server() {
    static Listener* server = [] {
        auto* s = new Listener();
        const std::string proxy = "http://127.0.0.1:" + std::to_string(s->Port());
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::setenv(name, proxy.c_str(), 1);
        ::unsetenv("no_proxy");
        ::unsetenv("NO_PROXY");
        engine::Settings::Set("http_max_reply_bytes", "65536");
        engine::Settings::Set("http_low_speed_seconds", "1");
        return s;
    }();
    return *server;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Setup();
    Listener& server = Server();
    server.SetReply(fuzzsupport::Text(data, size));
    platform::HttpOptions options;
    options.timeoutMs = 2000;
    options.connectTimeoutMs = 1000;
    options.headers = {{"X-Session", "fuzz"}};
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/release/usr.php";
    auto req = size % 2 ? platform::HttpClient::Shared().Get(url, options)
                        : platform::HttpClient::Shared().PostForm(url, {{"json", "{}"}}, options);
    if (!req->Wait(std::chrono::seconds(10))) fuzzsupport::Broken("a request outlived its time-out");
    if (req->text().size() > 65536) fuzzsupport::Broken("a reply body past its cap");
    return 0;
}
