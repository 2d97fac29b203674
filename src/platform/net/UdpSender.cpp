#include "platform/net/UdpSender.h"

#include "engine/base/Log.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace platform {

struct UdpSender::State {
    int fd = -1;
    int localPort = 0;
    bool open = false;
    int inFlight = 0;
    mutable std::mutex mutex;
    mutable std::condition_variable idle;

    ~State() {
        if (fd >= 0) ::close(fd);
    }
};

namespace {

constexpr auto kShutdownWait = std::chrono::milliseconds(1000);

std::string Where(const std::string& host, int port) { return host + ":" + std::to_string(port); }

// Runs on the datagram's own thread; logs instead of throwing.
void Deliver(const std::shared_ptr<UdpSender::State>& s, const std::string& host, int port, const std::string& text) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (rc != 0 || !found) {
        engine::Log::Warning("udp: cannot resolve " + Where(host, port) + ": " + ::gai_strerror(rc));
        return;
    }
    const ssize_t sent = ::sendto(s->fd, text.data(), text.size(), MSG_NOSIGNAL, found->ai_addr, found->ai_addrlen);
    const int err = errno;
    ::freeaddrinfo(found);
    if (sent < 0) engine::Log::Warning("udp: sending to " + Where(host, port) + " failed: " + std::strerror(err));
}

std::shared_ptr<UdpSender::State> OpenSocket(int localPort) {
    auto state = std::make_shared<UdpSender::State>();
    UdpSender::State& s = *state;
    s.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s.fd < 0) {
        engine::Log::Error(std::string("udp: no socket: ") + std::strerror(errno));
        return state;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(static_cast<uint16_t>(localPort));
    if (localPort > 0 && ::bind(s.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        engine::Log::Info("udp: local port " + std::to_string(localPort) + " is not available (" +
                          std::strerror(errno) + "); sending from a port the system picks");
        addr.sin_port = 0;
        ::bind(s.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    } else if (localPort <= 0) {
        ::bind(s.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    socklen_t len = sizeof addr;
    if (::getsockname(s.fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) s.localPort = ntohs(addr.sin_port);
    s.open = true;
    return state;
}

void Launch(const std::shared_ptr<UdpSender::State>& state, const std::string& host, int port,
            const std::string& text) {
    {
        std::lock_guard lock(state->mutex);
        if (!state->open) {
            engine::Log::Warning("udp: the socket is closed; a datagram to " + Where(host, port) + " is dropped");
            return;
        }
        if (port <= 0 || port > 65535) {
            engine::Log::Warning("udp: bad port in " + Where(host, port));
            return;
        }
        ++state->inFlight;
    }
    try {
        std::thread([s = state, host, port, text] {
            Deliver(s, host, port, text);
            std::lock_guard lock(s->mutex);
            --s->inFlight;
            s->idle.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        std::lock_guard lock(state->mutex);
        --state->inFlight;
        engine::Log::Warning(std::string("udp: no thread for a datagram: ") + e.what());
    }
}

} // namespace

UdpSender::UdpSender(int localPort) : state_(OpenSocket(localPort)) {}

UdpSender::~UdpSender() {
    WaitIdle(kShutdownWait);
    Close();
}

void UdpSender::SendTo(const std::string& host, int port, const std::string& text) { Launch(state_, host, port, text); }

void UdpSender::SendOnce(const std::string& host, int port, const std::string& text) {
    // The datagram's thread keeps the one-shot socket alive until it is sent.
    Launch(OpenSocket(0), host, port, text);
}

void UdpSender::Close() {
    std::lock_guard lock(state_->mutex);
    state_->open = false;
}

bool UdpSender::IsOpen() const {
    std::lock_guard lock(state_->mutex);
    return state_->open;
}

int UdpSender::LocalPort() const {
    std::lock_guard lock(state_->mutex);
    return state_->open ? state_->localPort : 0;
}

bool UdpSender::WaitIdle(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    return state_->idle.wait_for(lock, timeout, [&] { return state_->inFlight == 0; });
}

} // namespace platform
