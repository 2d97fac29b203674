#pragma once
// Fire-and-forget UDP datagrams for error reports and game-log lines. Each SendTo returns at once; a short
// background thread resolves the host and sends. Failures are logged, never thrown into the game.
// The socket may be bound to a fixed local port; when that port is taken, the system picks one (logged).

#include <chrono>
#include <memory>
#include <string>

namespace platform {

class UdpSender {
public:
    explicit UdpSender(int localPort = 0); // 0 = any port
    ~UdpSender();                          // waits a short, bounded time for datagrams on their way
    UdpSender(const UdpSender&) = delete;
    UdpSender& operator=(const UdpSender&) = delete;

    void SendTo(const std::string& host, int port, const std::string& text);
    // A one-shot socket for when the game's own socket is gone.
    static void SendOnce(const std::string& host, int port, const std::string& text);

    void Close(); // later sends are dropped with a warning
    [[nodiscard]] bool IsOpen() const;
    [[nodiscard]] int LocalPort() const; // 0 when closed or never bound
    // Waits until no datagram of this sender is on its way; for tests and shutdown.
    bool WaitIdle(std::chrono::milliseconds timeout) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace platform
