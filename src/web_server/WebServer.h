#pragma once
// The local game web server: GameService's endpoints over HTTPS on the loopback address, with a TLS
// identity made when it starts. Clients keep verifying the peer and trust this server through their
// CA setting ("http_ca_file", the PEM file written here). A connection's TLS handshake and request head
// are read by one thread for all, within headTime of its accept (or of its last answer), else it is
// closed; a request whose head has come is answered on a worker thread (up to kMaxWorkers at once;
// more wait their turn). At most maxConnections are open at once; one past it is closed as it is
// accepted. Stops in its destructor.

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/Result.h"
#include "web_server/GameService.h"
#include "web_server/TlsIdentity.h"

namespace webserver {

struct WebServerOptions {
    ServiceOptions service;
    std::string host = "127.0.0.1";
    int port = 0;       // 0: a port the system picks
    std::string caFile; // where the certificate's PEM goes for the clients; "" = not written
    // Where the server's key and certificate are kept between starts; "" = made fresh at each start.
    std::string identityFile;
    int maxConnections = 1024;
    std::chrono::milliseconds headTime{5000};
};

class WebServer {
public:
    static constexpr int kMaxWorkers = 256;

    [[nodiscard]] static engine::Result<std::unique_ptr<WebServer>> Start(WebServerOptions options);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    [[nodiscard]] int Port() const { return port_; }
    // "https://127.0.0.1:<port>/": the game's base address of this server.
    [[nodiscard]] std::string BaseUrl() const;
    [[nodiscard]] const std::string& CertificatePem() const { return identity_.CertificatePem(); }
    [[nodiscard]] GameService& Service() { return *service_; }
    // The TLS handshakes of the connections so far, and those that resumed a client's earlier session.
    [[nodiscard]] long Handshakes() const;
    [[nodiscard]] long ResumedHandshakes() const;

    // Ends every connection and the listener; further calls do nothing.
    void Stop();

private:
    class Https;
    WebServer(WebServerOptions options, TlsIdentity identity, std::unique_ptr<GameService> service);

    WebServerOptions options_;
    TlsIdentity identity_;
    std::unique_ptr<GameService> service_;
    std::unique_ptr<Https> https_;
    std::thread listener_;
    int port_ = 0;
};

} // namespace webserver
