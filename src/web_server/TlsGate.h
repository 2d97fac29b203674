#pragma once
// The way in for the web server's connections, from accept to a request head read whole. The TLS
// handshakes and the heads of every waiting connection are read on one thread, without blocking, each
// under one deadline, so a slow or silent client holds no worker; a connection whose head has come goes
// to a worker, which reads the body and answers it, and then hands it back to wait for its next head.
// At most a set number of connections are open at once; one accepted past it is closed at once.

#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace webserver {

using GateClock = std::chrono::steady_clock;

// One accepted connection: its socket (non-blocking), its TLS session and the bytes read ahead of the
// reader (the head, and whatever came after it). Closed when the last holder lets it go.
class TlsConnection {
public:
    TlsConnection(int fd, SSL* ssl, std::atomic<int>& open) : fd_(fd), ssl_(ssl), open_(open) {}
    ~TlsConnection();
    TlsConnection(const TlsConnection&) = delete;
    TlsConnection& operator=(const TlsConnection&) = delete;

    [[nodiscard]] int fd() const { return fd_; }
    [[nodiscard]] SSL* ssl() const { return ssl_; }

    // The bytes read ahead and not yet taken.
    [[nodiscard]] std::string_view ahead() const { return std::string_view(ahead_).substr(taken_); }
    void Take(std::size_t n);
    void Append(const char* p, std::size_t n) { ahead_.append(p, n); }

    bool handshaken = false;
    bool wantsWrite = false; // the TLS session waits to write rather than to read
    GateClock::time_point deadline;

private:
    int fd_;
    SSL* ssl_;
    std::atomic<int>& open_;
    std::string ahead_;
    std::size_t taken_ = 0;
};

// Runs jobs on worker threads made as jobs come, kept while idle, at most `max` at once; more jobs wait.
class Workers {
public:
    explicit Workers(std::size_t max) : max_(max) {}
    ~Workers() { Stop(); }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    void Enqueue(std::function<void()> fn);
    // Runs what is waiting, then joins every worker; later jobs are dropped.
    void Stop();

private:
    void Work();

    const std::size_t max_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

// The library's stream over a connection a worker holds: the bytes read ahead first, then the TLS
// session, each wait bounded by its time-out and every read also by the connection's deadline.
class TlsStream final : public httplib::Stream {
public:
    TlsStream(TlsConnection& c, std::chrono::milliseconds readTime, std::chrono::milliseconds writeTime)
        : c_(c), readTime_(readTime), writeTime_(writeTime) {}

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return c_.fd(); }

private:
    // Waits for the socket to read (or write); false at the time-out or on an error.
    bool WaitFor(bool write, GateClock::time_point until) const;
    [[nodiscard]] GateClock::time_point ReadUntil() const;

    TlsConnection& c_;
    std::chrono::milliseconds readTime_;
    std::chrono::milliseconds writeTime_;
};

struct GateOptions {
    int maxOpen = 1024;
    std::chrono::milliseconds headTime{5000};  // the handshake and the head, from accept or the last answer
    std::chrono::milliseconds bodyTime{30000}; // the rest of the request, from its head
    std::size_t maxHeadBytes = std::size_t{64} << 10;
    std::size_t maxWorkers = 256;
};

class TlsGate {
public:
    // `serve` answers a connection whose head has come, on a worker.
    using Serve = std::function<void(std::shared_ptr<TlsConnection>)>;

    TlsGate(SSL_CTX* ctx, GateOptions options, Serve serve);
    ~TlsGate() { Stop(); }
    TlsGate(const TlsGate&) = delete;
    TlsGate& operator=(const TlsGate&) = delete;

    // From the accepting thread: takes the socket, or closes it when the gate is full or stopped.
    void Admit(int fd);
    // A worker's connection, answered and kept alive: it waits here for its next head.
    void Return(std::shared_ptr<TlsConnection> c);
    // Closes every waiting connection and lets the workers finish theirs; further calls do nothing.
    void Stop();

    [[nodiscard]] int Open() const { return open_.load(); }
    // The TLS handshakes finished so far, and how many of them resumed an earlier session.
    [[nodiscard]] long Handshakes() const { return handshakes_.load(); }
    [[nodiscard]] long Resumed() const { return resumed_.load(); }
    [[nodiscard]] bool Stopping() const { return stopping_.load(); }

private:
    enum class Step { Wait, Ready, Drop };
    void Loop();
    Step Advance(TlsConnection& c);
    void Wake();

    SSL_CTX* ctx_;
    const GateOptions options_;
    Serve serve_;
    std::atomic<int> open_{0};
    std::atomic<long> handshakes_{0};
    std::atomic<long> resumed_{0};
    std::atomic<bool> stopping_{false};
    int wake_[2] = {-1, -1};
    std::mutex inboxMutex_;
    std::vector<std::shared_ptr<TlsConnection>> inbox_;
    Workers workers_;
    std::thread thread_;
};

} // namespace webserver
