#include "server_link/socket/LoopbackWebSocketServer.h"

#include <sys/socket.h>

#include <mutex>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace Tarvo::Lib::testing {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

struct LoopbackWebSocketServer::Impl {
    net::io_context ioc;
    ssl::context tls{ssl::context::tls_server};
    tcp::acceptor acceptor{ioc};
    std::vector<Frame> greeting;
    Handler handler;
    mutable std::mutex mutex;
    std::vector<std::string> received;
    std::atomic<int> pings{0};
    std::atomic<int> handshakes{0};
    std::atomic<bool> stopping{false};
    std::atomic<int> connectionFd{-1};
    int port = 0;
    std::thread thread;

    void Serve() {
        while (!stopping) {
            tcp::socket sock(ioc);
            beast::error_code ec;
            acceptor.accept(sock, ec);
            if (ec || stopping) return;
            connectionFd = sock.native_handle();
            ServeOne(std::move(sock));
            connectionFd = -1;
        }
    }

    void ServeOne(tcp::socket sock) {
        beast::error_code ec;
        websocket::stream<beast::ssl_stream<tcp::socket>> ws(std::move(sock), tls);
        ws.next_layer().handshake(ssl::stream_base::server, ec);
        if (ec) return;
        ws.accept(ec);
        if (ec) return;
        ++handshakes;
        ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
            if (kind == websocket::frame_type::ping) ++pings;
        });
        auto write = [&ws, &ec](const Frame& f) {
            ws.binary(f.binary);
            ws.write(net::buffer(f.data), ec);
        };
        for (const Frame& f : greeting) write(f);
        for (;;) {
            beast::flat_buffer buffer;
            ws.read(buffer, ec);
            if (ec) return;
            const std::string text = beast::buffers_to_string(buffer.data());
            {
                std::lock_guard lock(mutex);
                received.push_back(text);
            }
            if (handler) {
                for (const Frame& f : handler(text)) write(f);
            }
        }
    }
};

LoopbackWebSocketServer::LoopbackWebSocketServer(const TestCertificate& cert, std::vector<Frame> greeting,
                                                 Handler handler)
    : impl_(std::make_unique<Impl>()) {
    impl_->tls.use_certificate_chain_file(cert.certFile);
    impl_->tls.use_private_key_file(cert.keyFile, ssl::context::pem);
    impl_->greeting = std::move(greeting);
    impl_->handler = std::move(handler);
    const tcp::endpoint at(net::ip::make_address("127.0.0.1"), 0);
    impl_->acceptor.open(at.protocol());
    impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
    impl_->acceptor.bind(at);
    impl_->acceptor.listen();
    impl_->port = impl_->acceptor.local_endpoint().port();
    impl_->thread = std::thread([this] { impl_->Serve(); });
}

LoopbackWebSocketServer::~LoopbackWebSocketServer() {
    impl_->stopping = true;
    // Shutting the sockets down ends the blocking accept and read.
    ::shutdown(impl_->acceptor.native_handle(), SHUT_RDWR);
    if (const int fd = impl_->connectionFd.load(); fd >= 0) ::shutdown(fd, SHUT_RDWR);
    impl_->thread.join();
}

int LoopbackWebSocketServer::Port() const { return impl_->port; }

std::vector<std::string> LoopbackWebSocketServer::Received() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

int LoopbackWebSocketServer::Pings() const { return impl_->pings.load(); }
int LoopbackWebSocketServer::Handshakes() const { return impl_->handshakes.load(); }

bool LoopbackWebSocketServer::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

} // namespace Tarvo::Lib::testing
