#include "web_server/TlsGate.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace webserver {
namespace {

// Milliseconds left until `until`, at least 0, for poll.
int MillisUntil(GateClock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - GateClock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

void Address(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    const int rc = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len)
                        : ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    if (rc != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
        ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
        port = ntohs(a->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
        ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
        port = ntohs(a->sin6_port);
    }
    ip = text;
}

} // namespace

TlsConnection::~TlsConnection() {
    // A quiet close: the peer may be gone or never have spoken TLS, so nothing waits for its answer.
    if (handshaken) SSL_shutdown(ssl_);
    SSL_free(ssl_);
    ::close(fd_);
    open_.fetch_sub(1);
}

void TlsConnection::Take(std::size_t n) {
    taken_ += n;
    if (taken_ >= ahead_.size()) {
        ahead_.clear();
        taken_ = 0;
    }
}

void Workers::Enqueue(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(fn));
    // Idle workers may not have woken for the jobs already waiting: count those jobs against them.
    if (jobs_.size() > idle_ && threads_.size() < max_) threads_.emplace_back([this] { Work(); });
    else cv_.notify_one();
}

void Workers::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && threads_.empty()) return;
        stopping_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
    threads_.clear();
    jobs_.clear();
}

void Workers::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        cv_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty()) return; // stopping, and every job taken
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        job = nullptr; // what the job held goes before the next wait
        lock.lock();
    }
}

bool TlsStream::WaitFor(bool write, GateClock::time_point until) const {
    pollfd p{c_.fd(), static_cast<short>(write ? POLLOUT : POLLIN), 0};
    for (;;) {
        const int rc = ::poll(&p, 1, MillisUntil(until));
        if (rc > 0) return true; // ready, or an error the next call reports
        if (rc == 0 || errno != EINTR) return false;
    }
}

GateClock::time_point TlsStream::ReadUntil() const { return std::min(GateClock::now() + readTime_, c_.deadline); }

bool TlsStream::is_readable() const {
    return !c_.ahead().empty() || SSL_pending(c_.ssl()) > 0 || WaitFor(false, ReadUntil());
}

bool TlsStream::is_writable() const { return WaitFor(true, GateClock::now() + writeTime_); }

ssize_t TlsStream::read(char* ptr, size_t size) {
    if (size == 0) return 0;
    if (const auto ahead = c_.ahead(); !ahead.empty()) {
        const std::size_t n = std::min(size, ahead.size());
        std::copy_n(ahead.data(), n, ptr);
        c_.Take(n);
        return static_cast<ssize_t>(n);
    }
    const auto until = ReadUntil();
    const int want = static_cast<int>(std::min<size_t>(size, 1 << 30));
    for (;;) {
        const int n = SSL_read(c_.ssl(), ptr, want);
        if (n > 0) return n;
        const int err = SSL_get_error(c_.ssl(), n);
        if (err == SSL_ERROR_ZERO_RETURN) return 0;
        if ((err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) || !WaitFor(err == SSL_ERROR_WANT_WRITE, until))
            return -1;
    }
}

ssize_t TlsStream::write(const char* ptr, size_t size) {
    if (size == 0) return 0;
    const int want = static_cast<int>(std::min<size_t>(size, 1 << 30));
    for (;;) {
        const int n = SSL_write(c_.ssl(), ptr, want);
        if (n > 0) return n;
        const int err = SSL_get_error(c_.ssl(), n);
        // A retried write passes the same bytes, as the session requires.
        if ((err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) ||
            !WaitFor(err == SSL_ERROR_WANT_WRITE, GateClock::now() + writeTime_))
            return -1;
    }
}

void TlsStream::get_remote_ip_and_port(std::string& ip, int& port) const { Address(c_.fd(), true, ip, port); }

void TlsStream::get_local_ip_and_port(std::string& ip, int& port) const { Address(c_.fd(), false, ip, port); }

TlsGate::TlsGate(SSL_CTX* ctx, GateOptions options, Serve serve)
    : ctx_(ctx), options_(options), serve_(std::move(serve)), workers_(options.maxWorkers) {
    if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    thread_ = std::thread([this] { Loop(); });
}

void TlsGate::Admit(int fd) {
    // Counted before the check, so two admissions at the bound cannot both pass it.
    if (stopping_.load() || open_.fetch_add(1) >= options_.maxOpen) {
        open_.fetch_sub(1);
        ::close(fd);
        return;
    }
    SSL* ssl = SSL_new(ctx_);
    const int flags = ::fcntl(fd, F_GETFL);
    if (!ssl || flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0 || SSL_set_fd(ssl, fd) != 1) {
        SSL_free(ssl);
        ::close(fd);
        open_.fetch_sub(1);
        return;
    }
    SSL_set_accept_state(ssl);
    auto c = std::make_shared<TlsConnection>(fd, ssl, open_);
    c->deadline = GateClock::now() + options_.headTime;
    {
        std::lock_guard lock(inboxMutex_);
        inbox_.push_back(std::move(c));
    }
    Wake();
}

void TlsGate::Return(std::shared_ptr<TlsConnection> c) {
    if (stopping_.load()) return;
    c->deadline = GateClock::now() + options_.headTime;
    c->wantsWrite = false;
    {
        std::lock_guard lock(inboxMutex_);
        inbox_.push_back(std::move(c));
    }
    Wake();
}

void TlsGate::Wake() {
    const char one = 1;
    // A full pipe wakes the loop all the same.
    if (wake_[1] >= 0 && ::write(wake_[1], &one, 1) < 0) return;
}

void TlsGate::Stop() {
    if (stopping_.exchange(true)) return;
    Wake();
    if (thread_.joinable()) thread_.join();
    workers_.Stop();
    {
        std::lock_guard lock(inboxMutex_);
        inbox_.clear();
    }
    for (int& fd : wake_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

TlsGate::Step TlsGate::Advance(TlsConnection& c) {
    if (!c.handshaken) {
        const int rc = SSL_accept(c.ssl());
        if (rc != 1) {
            const int err = SSL_get_error(c.ssl(), rc);
            if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) return Step::Drop;
            c.wantsWrite = err == SSL_ERROR_WANT_WRITE;
            return Step::Wait;
        }
        c.handshaken = true;
        handshakes_.fetch_add(1);
        if (SSL_session_reused(c.ssl())) resumed_.fetch_add(1);
    }
    char buf[4096];
    for (;;) {
        if (c.ahead().find("\r\n\r\n") != std::string_view::npos) return Step::Ready;
        if (c.ahead().size() > options_.maxHeadBytes) return Step::Drop;
        const int n = SSL_read(c.ssl(), buf, sizeof buf);
        if (n > 0) {
            c.Append(buf, static_cast<std::size_t>(n));
            continue;
        }
        const int err = SSL_get_error(c.ssl(), n);
        if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) return Step::Drop;
        c.wantsWrite = err == SSL_ERROR_WANT_WRITE;
        return Step::Wait;
    }
}

void TlsGate::Loop() {
    std::vector<std::shared_ptr<TlsConnection>> waiting;
    std::vector<pollfd> fds;
    std::vector<std::shared_ptr<TlsConnection>> arrived;
    while (!stopping_.load()) {
        {
            std::lock_guard lock(inboxMutex_);
            arrived.swap(inbox_);
        }
        // A newcomer may already hold its head (read ahead with the last request), or the bytes of
        // its handshake: each is tried once before it waits.
        for (auto& c : arrived) {
            const Step s = Advance(*c);
            if (s == Step::Ready) {
                c->deadline = GateClock::now() + options_.bodyTime;
                workers_.Enqueue([this, c] { serve_(c); });
            } else if (s == Step::Wait) {
                waiting.push_back(std::move(c));
            }
        }
        arrived.clear();

        fds.clear();
        fds.push_back({wake_[0], POLLIN, 0});
        auto next = GateClock::now() + std::chrono::seconds(1);
        for (const auto& c : waiting) {
            fds.push_back({c->fd(), static_cast<short>(c->wantsWrite ? POLLOUT : POLLIN), 0});
            next = std::min(next, c->deadline);
        }
        const int rc = ::poll(fds.data(), fds.size(), MillisUntil(next));
        if (rc < 0 && errno != EINTR) break;
        if (fds[0].revents != 0) {
            char drain[256];
            while (::read(wake_[0], drain, sizeof drain) > 0) {}
        }
        const auto now = GateClock::now();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            auto& c = waiting[i];
            Step s = Step::Wait;
            if (fds[i + 1].revents != 0) s = Advance(*c);
            if (s == Step::Wait && now >= c->deadline) s = Step::Drop;
            if (s == Step::Ready) {
                c->deadline = now + options_.bodyTime;
                workers_.Enqueue([this, c] { serve_(c); });
            }
            if (s == Step::Wait) {
                if (kept != i) waiting[kept] = std::move(c);
                ++kept;
            }
        }
        waiting.resize(kept);
    }
}

} // namespace webserver
