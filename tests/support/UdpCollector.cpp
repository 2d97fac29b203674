#include "support/UdpCollector.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

UdpCollector::UdpCollector() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error("udp collector: no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd_);
        throw std::runtime_error("udp collector: cannot bind 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Loop(); });
}

UdpCollector::~UdpCollector() {
    stopping_.store(true);
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
}

void UdpCollector::Loop() {
    char buf[65536];
    while (!stopping_.load()) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0) continue;
        std::lock_guard lock(mutex_);
        received_.push_back({std::string(buf, static_cast<size_t>(n)), ntohs(from.sin_port)});
        cv_.notify_all();
    }
}

std::vector<Datagram> UdpCollector::Datagrams() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::string> UdpCollector::Texts() const {
    std::vector<std::string> out;
    for (const auto& d : Datagrams()) out.push_back(d.text);
    return out;
}

bool UdpCollector::WaitFor(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

} // namespace testsupport
