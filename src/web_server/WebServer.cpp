#include "web_server/WebServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "web_server/TlsGate.h"

namespace webserver {
namespace {

constexpr int kListenBacklog = 512;
constexpr std::size_t kKeepAliveRequests = 100000;

// Accepted connections go to the gate on the accepting thread itself: taking one is quick, and the
// library's own line of waiting connections would have no bound.
class AtOnce final : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

// The status of the last answer written on this thread (a worker answers one request at a time).
thread_local int lastStatus = 0;

// One range of a bundle or none: several ranges get the whole file, so a request of many overlapping
// ranges cannot multiply what goes out. The game's pages take no ranges.
void FitRanges(httplib::Request& req) {
    if (req.ranges.size() != 1 || !req.target.starts_with("/bundles/")) req.ranges.clear();
}

WebCall CallOf(const httplib::Request& req) {
    WebCall call;
    call.method = req.method;
    // The target as sent: the library's path is already decoded.
    call.path = req.target.substr(0, req.target.find('?'));
    call.fields.reserve(req.params.size() + req.files.size());
    for (const auto& [name, value] : req.params) call.fields.emplace_back(name, value);
    for (const auto& [name, file] : req.files) call.fields.emplace_back(name, file.content);
    return call;
}

} // namespace

class WebServer::Https final : public httplib::SSLServer {
public:
    Https(X509* cert, EVP_PKEY* key, const WebServerOptions& o)
        : httplib::SSLServer(cert, key),
          gate_(ssl_context(), GateOf(o), [this](std::shared_ptr<TlsConnection> c) { Serve(std::move(c)); }) {}
    // The library keeps its socket to itself; a bigger line of waiting connections than its own.
    void Backlog(int n) { ::listen(svr_sock_, n); }
    void StopGate() { gate_.Stop(); }
    [[nodiscard]] const TlsGate& Gate() const { return gate_; }

private:
    static GateOptions GateOf(const WebServerOptions& o) {
        GateOptions g;
        g.maxOpen = o.maxConnections;
        g.headTime = o.headTime;
        g.maxWorkers = kMaxWorkers;
        return g;
    }

    bool process_and_close_socket(socket_t sock) override {
        gate_.Admit(sock);
        return true;
    }

    // On a worker: the request whose head has come, then back to the gate while the client keeps
    // the connection.
    void Serve(std::shared_ptr<TlsConnection> c) {
        TlsStream stream(*c, std::chrono::seconds(read_timeout_sec_), std::chrono::seconds(write_timeout_sec_));
        bool closed = false;
        lastStatus = 0;
        const bool ok = process_request(stream, false, closed, [](httplib::Request& req) { FitRanges(req); });
        // A request the library could not read whole leaves bytes of it behind: nothing after it on
        // that connection can be told from them.
        const bool unread = lastStatus == 400 || lastStatus == 413 || lastStatus == 414;
        if (ok && !closed && !unread) gate_.Return(std::move(c));
    }

    TlsGate gate_;
};

engine::Result<std::unique_ptr<WebServer>> WebServer::Start(WebServerOptions options) {
    auto identity = options.identityFile.empty() ? TlsIdentity::Make() : TlsIdentity::LoadOrMake(options.identityFile);
    if (!identity) return engine::Error{identity.error()};
    auto service = GameService::Open(options.service);
    if (!service) return engine::Error{service.error()};
    std::unique_ptr<WebServer> server(new WebServer(std::move(options), std::move(*identity), std::move(*service)));
    auto& https = *server->https_;
    if (!https.is_valid()) return engine::Error{"web server: TLS set-up failed"};
    https.new_task_queue = [] { return new AtOnce; };
    // Ours alone: the library's default would share the port with a second server started on it.
    // No Nagle either: a reply goes out in two writes, and the second would wait for the client's
    // delayed acknowledgement of the first (accepted sockets take the option from the listener).
    https.set_socket_options([](socket_t fd) {
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    });
    https.set_logger([](const httplib::Request&, const httplib::Response& res) { lastStatus = res.status; });
    https.set_payload_max_length(GameService::kMaxBodyBytes);
    https.set_keep_alive_timeout(2);
    // A connection serves its client as long as it keeps it: a cap would force a new TLS handshake
    // every few requests (the library's default is 5).
    https.set_keep_alive_max_count(kKeepAliveRequests);
    https.set_read_timeout(5);
    https.set_write_timeout(5);
    GameService* svc = server->service_.get();
    const auto answer = [svc](const httplib::Request& req, httplib::Response& res) {
        const WebAnswer a = svc->Answer(CallOf(req));
        // A range of what was found is a part of it.
        res.status = a.status == 200 && !req.ranges.empty() ? 206 : a.status;
        res.set_content(a.body, a.contentType);
    };
    const std::string any = R"([\s\S]*)";
    https.Get(any, answer);
    https.Post(any, answer);
    // A body past the cap never reaches the endpoints: the library answers 413, with the game's
    // failure reply as its body.
    https.set_error_handler([svc](const httplib::Request&, httplib::Response& res) {
        if (res.status == 413) res.set_content(svc->TooLarge().body, "text/plain; charset=utf-8");
    });
    const auto& o = server->options_;
    if (o.port == 0) {
        server->port_ = https.bind_to_any_port(o.host);
    } else if (https.bind_to_port(o.host, o.port)) {
        server->port_ = o.port;
    }
    if (server->port_ <= 0)
        return engine::Error{"web server: cannot listen on " + o.host + ":" + std::to_string(o.port)};
    https.Backlog(kListenBacklog);
    server->service_->SetPublicBase(server->BaseUrl());
    if (!o.caFile.empty()) {
        // Written whole beside and renamed, so a client never reads half a certificate.
        const std::string tmp = o.caFile + ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out << server->CertificatePem();
            if (!out.flush()) return engine::Error{"web server: cannot write the certificate to " + o.caFile};
        }
        std::error_code ec;
        std::filesystem::rename(tmp, o.caFile, ec);
        if (ec) return engine::Error{"web server: cannot write the certificate to " + o.caFile + ": " + ec.message()};
    }
    auto ended = std::make_shared<std::atomic<bool>>(false);
    server->listener_ = std::thread([&https, ended] {
        https.listen_after_bind();
        ended->store(true);
    });
    // The listener is up before Start returns, so a Stop right after always finds it running.
    while (!https.is_running() && !ended->load()) std::this_thread::yield();
    if (ended->load()) return engine::Error{"web server: the listener ended at once"};
    return server;
}

WebServer::WebServer(WebServerOptions options, TlsIdentity identity, std::unique_ptr<GameService> service)
    : options_(std::move(options)),
      identity_(std::move(identity)),
      service_(std::move(service)),
      https_(std::make_unique<Https>(identity_.Certificate(), identity_.Key(), options_)) {}

WebServer::~WebServer() { Stop(); }

void WebServer::Stop() {
    if (!listener_.joinable()) return;
    https_->stop();
    listener_.join();
    https_->StopGate(); // the workers finish their connections on the way out
}

long WebServer::Handshakes() const { return https_->Gate().Handshakes(); }

long WebServer::ResumedHandshakes() const { return https_->Gate().Resumed(); }

std::string WebServer::BaseUrl() const { return "https://" + options_.host + ":" + std::to_string(port_) + "/"; }

} // namespace webserver
