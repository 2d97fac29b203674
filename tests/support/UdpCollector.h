#pragma once
// A loopback UDP collector for tests: binds 127.0.0.1 on a port the system picks, records every datagram
// it receives, and stops in its destructor.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct Datagram {
    std::string text;
    int fromPort = 0;
};

class UdpCollector {
public:
    UdpCollector();
    ~UdpCollector();
    UdpCollector(const UdpCollector&) = delete;
    UdpCollector& operator=(const UdpCollector&) = delete;

    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] std::vector<Datagram> Datagrams() const;
    [[nodiscard]] std::vector<std::string> Texts() const;
    // Waits (bounded) until at least `count` datagrams have arrived.
    bool WaitFor(size_t count, std::chrono::milliseconds timeout) const;

private:
    void Loop();

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    std::vector<Datagram> received_;
    std::thread thread_;
};

} // namespace testsupport
