#pragma once
// A loopback WebSocket-over-TLS server for the socket client's tests: binds 127.0.0.1 on a port the
// system picks, serves one connection at a time on its own thread, sends its greeting frames after each
// handshake, records every text it receives and the pings, answers each text with the handler's frames,
// and stops in its destructor.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server_link/socket/TestCertificate.h"

namespace Tarvo::Lib::testing {

class LoopbackWebSocketServer {
public:
    struct Frame {
        std::string data;
        bool binary = false;
    };
    using Handler = std::function<std::vector<Frame>(const std::string& text)>;

    LoopbackWebSocketServer(const TestCertificate& cert, std::vector<Frame> greeting, Handler handler);
    ~LoopbackWebSocketServer();
    LoopbackWebSocketServer(const LoopbackWebSocketServer&) = delete;
    LoopbackWebSocketServer& operator=(const LoopbackWebSocketServer&) = delete;

    [[nodiscard]] int Port() const;
    [[nodiscard]] std::vector<std::string> Received() const;
    [[nodiscard]] int Pings() const;
    [[nodiscard]] int Handshakes() const;
    // Waits (bounded) until the condition on the server holds.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Tarvo::Lib::testing
