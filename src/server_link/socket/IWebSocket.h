#pragma once
// The socket act client's connection, as the client sees it: open, text frames out, and the open, text,
// byte, error and closed callbacks, all delivered on the main thread. The real one runs WebSocket over
// TLS (BeastWebSocket.cpp); a test hands the client its own through NetworkHandler::socketFactory.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tarvo::Lib {

class IWebSocket {
public:
    struct Callbacks {
        std::function<void()> onOpen;
        std::function<void(const std::string&)> onMessage;
        std::function<void(const std::vector<std::uint8_t>&)> onBinary;
        std::function<void(const std::string&)> onError;
        std::function<void(int code, const std::string& reason)> onClose;
    };

    virtual ~IWebSocket() = default;
    // Starts opening; throws on an address it cannot take. The outcome arrives as onOpen or onError.
    virtual void Connect() = 0;
    [[nodiscard]] virtual bool IsOpen() const = 0;
    // Any thread; throws when the connection is not open.
    virtual void SendText(const std::string& text) = 0;
    // The heartbeat: a ping every `ms` milliseconds from StartPing on.
    virtual void SetPingInterval(int ms) = 0;
    virtual void StartPing() = 0;
    // Closes an open connection; onClose follows.
    virtual void Close() = 0;
};

using WebSocketFactory = std::function<std::unique_ptr<IWebSocket>(const std::string& uri, IWebSocket::Callbacks)>;

// The WebSocket over TLS: the address must be wss://host[:port][/path]; the server's certificate is
// checked against the system's authorities, or the file the setting "socket_ca_file" names, and against
// the host name. Callbacks go through the services' main-thread queue.
[[nodiscard]] std::unique_ptr<IWebSocket> MakeBeastWebSocket(const std::string& uri, IWebSocket::Callbacks callbacks);

struct SocketAddress {
    std::string host;
    std::string port;
    std::string target;
};
// Splits a wss:// address; nothing for any other scheme or a malformed address.
[[nodiscard]] std::optional<SocketAddress> ParseSocketAddress(const std::string& uri);

} // namespace Tarvo::Lib
