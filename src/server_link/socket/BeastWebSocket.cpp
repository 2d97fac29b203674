// The WebSocket over TLS on Boost.Beast. One I/O thread per connection runs the resolve, connect, TLS
// and WebSocket handshakes, the read loop, the write queue and the ping timer; every callback reaches the
// game through the main-thread queue, and none arrives once the connection object is gone.

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "engine/base/Settings.h"
#include "platform/services/MainThreadQueue.h"
#include "server_link/socket/IWebSocket.h"

namespace Tarvo::Lib {

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

class BeastWebSocket final : public IWebSocket {
public:
    BeastWebSocket(SocketAddress address, Callbacks callbacks)
        : address_(std::move(address)), callbacks_(std::move(callbacks)), guard_(platform::MainThreadQueue::Shared()) {}

    ~BeastWebSocket() override {
        workGuard_.reset();
        ioc_.stop();
        if (thread_.joinable()) thread_.join();
    }

    void Connect() override {
        if (thread_.joinable()) throw std::logic_error("the socket is already opening");
        tls_.set_verify_mode(ssl::verify_peer);
        tls_.set_default_verify_paths();
        if (const auto ca = engine::Settings::Get("socket_ca_file"); ca && !ca->empty()) tls_.load_verify_file(*ca);
        ws_ = std::make_unique<Stream>(ioc_, tls_);
        SSL* native = ws_->next_layer().native_handle();
        // The name the server's certificate must carry: an address literal or a host name.
        boost::system::error_code ec;
        (void)net::ip::make_address(address_.host, ec);
        if (!ec) {
            X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(native), address_.host.c_str());
        } else {
            SSL_set_tlsext_host_name(native, address_.host.c_str());
            SSL_set1_host(native, address_.host.c_str());
        }
        resolver_.async_resolve(address_.host, address_.port,
                                [this](beast::error_code e, const tcp::resolver::results_type& r) { OnResolve(e, r); });
        thread_ = std::thread([this] { ioc_.run(); });
    }

    [[nodiscard]] bool IsOpen() const override { return open_.load(); }

    void SendText(const std::string& text) override {
        if (!open_.load()) throw std::runtime_error("the socket is not open");
        net::post(ioc_, [this, text] {
            outbox_.push_back(text);
            if (outbox_.size() == 1) WriteNext();
        });
    }

    void SetPingInterval(int ms) override { pingMs_ = ms; }

    void StartPing() override {
        net::post(ioc_, [this] {
            pinging_ = true;
            ArmPing();
        });
    }

    void Close() override {
        net::post(ioc_, [this] {
            if (!open_.load() || closing_) return;
            closing_ = true;
            pingTimer_.cancel();
            ws_->async_close(websocket::close_code::normal, [](beast::error_code) {});
        });
    }

private:
    // Without permessage-deflate, which this client never offers: the stream is then built without
    // its compression code, a sixth of this unit's build time.
    using Stream = websocket::stream<beast::ssl_stream<beast::tcp_stream>, false>;

    void Fail(const beast::error_code& e) {
        const bool wasOpen = open_.exchange(false);
        pingTimer_.cancel();
        if (closing_ || e == websocket::error::closed) {
            const int code = ws_ ? static_cast<int>(ws_->reason().code) : 0;
            const std::string reason = ws_ ? std::string(ws_->reason().reason.c_str()) : std::string();
            Post([cb = callbacks_.onClose, code, reason] {
                if (cb) cb(code, reason);
            });
            return;
        }
        Post([cb = callbacks_.onError, text = e.message()] {
            if (cb) cb(text);
        });
        if (wasOpen) {
            Post([cb = callbacks_.onClose] {
                if (cb) cb(static_cast<int>(websocket::close_code::abnormal), "");
            });
        }
    }

    void OnResolve(const beast::error_code& e, const tcp::resolver::results_type& results) {
        if (e) return Fail(e);
        beast::get_lowest_layer(*ws_).expires_after(std::chrono::seconds(30));
        beast::get_lowest_layer(*ws_).async_connect(
            results, [this](beast::error_code ec, const tcp::endpoint&) { OnConnect(ec); });
    }

    void OnConnect(const beast::error_code& e) {
        if (e) return Fail(e);
        ws_->next_layer().async_handshake(ssl::stream_base::client, [this](beast::error_code ec) { OnTls(ec); });
    }

    void OnTls(const beast::error_code& e) {
        if (e) return Fail(e);
        beast::get_lowest_layer(*ws_).expires_never();
        ws_->set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        const std::string hostHeader = address_.host + ":" + address_.port;
        ws_->async_handshake(hostHeader, address_.target, [this](beast::error_code ec) { OnHandshake(ec); });
    }

    void OnHandshake(const beast::error_code& e) {
        if (e) return Fail(e);
        open_ = true;
        Post([cb = callbacks_.onOpen] {
            if (cb) cb();
        });
        ReadNext();
    }

    void ReadNext() {
        ws_->async_read(buffer_, [this](beast::error_code e, std::size_t) {
            if (e) return Fail(e);
            std::string data = beast::buffers_to_string(buffer_.data());
            buffer_.consume(buffer_.size());
            if (ws_->got_text()) {
                Post([cb = callbacks_.onMessage, text = std::move(data)] {
                    if (cb) cb(text);
                });
            } else {
                Post([cb = callbacks_.onBinary, bytes = std::vector<std::uint8_t>(data.begin(), data.end())] {
                    if (cb) cb(bytes);
                });
            }
            ReadNext();
        });
    }

    void WriteNext() {
        ws_->text(true);
        ws_->async_write(net::buffer(outbox_.front()), [this](beast::error_code e, std::size_t) {
            outbox_.pop_front();
            if (e) {
                outbox_.clear();
                return;
            }
            if (!outbox_.empty()) WriteNext();
        });
    }

    void ArmPing() {
        if (!pinging_ || !open_.load() || pingMs_ <= 0) return;
        pingTimer_.expires_after(std::chrono::milliseconds(pingMs_));
        pingTimer_.async_wait([this](beast::error_code e) {
            if (e || !open_.load()) return;
            ws_->async_ping({}, [this](beast::error_code pe) {
                if (!pe) ArmPing();
            });
        });
    }

    void Post(std::function<void()> callback) const { guard_.Post(std::move(callback)); }

    SocketAddress address_;
    Callbacks callbacks_;
    platform::CallbackGuard guard_;
    net::io_context ioc_;
    net::executor_work_guard<net::io_context::executor_type> workGuard_{ioc_.get_executor()};
    ssl::context tls_{ssl::context::tls_client};
    tcp::resolver resolver_{ioc_};
    std::unique_ptr<Stream> ws_;
    beast::flat_buffer buffer_;
    std::deque<std::string> outbox_;
    net::steady_timer pingTimer_{ioc_};
    std::atomic<bool> open_{false};
    std::atomic<int> pingMs_{0};
    bool pinging_ = false;
    bool closing_ = false;
    std::thread thread_;
};

} // namespace

std::optional<SocketAddress> ParseSocketAddress(const std::string& uri) {
    static constexpr std::string_view kScheme = "wss://";
    if (uri.size() <= kScheme.size() || uri.compare(0, kScheme.size(), kScheme) != 0) return std::nullopt;
    const std::string rest = uri.substr(kScheme.size());
    const std::size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    SocketAddress a;
    a.target = slash == std::string::npos ? "/" : rest.substr(slash);
    if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos) return std::nullopt;
        a.host = authority.substr(1, close - 1);
        const std::string tail = authority.substr(close + 1);
        if (!tail.empty() && tail.front() != ':') return std::nullopt;
        a.port = tail.empty() ? "443" : tail.substr(1);
    } else {
        const std::size_t colon = authority.rfind(':');
        a.host = authority.substr(0, colon);
        a.port = colon == std::string::npos ? "443" : authority.substr(colon + 1);
    }
    if (a.host.empty() || a.port.empty()) return std::nullopt;
    for (const char c : a.port) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    if (a.port.size() > 5 || std::stoi(a.port) == 0 || std::stoi(a.port) > 65535) return std::nullopt;
    return a;
}

std::unique_ptr<IWebSocket> MakeBeastWebSocket(const std::string& uri, IWebSocket::Callbacks callbacks) {
    std::optional<SocketAddress> address = ParseSocketAddress(uri);
    if (!address) throw std::invalid_argument("the socket server's address must be wss://host[:port][/path]: " + uri);
    return std::make_unique<BeastWebSocket>(std::move(*address), std::move(callbacks));
}

} // namespace Tarvo::Lib
