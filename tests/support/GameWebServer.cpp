#include "support/GameWebServer.h"

#include "platform/crypto/Crypto.h"
#include "platform/net/Url.h"

#if !TARVO_HAVE_CPPHTTPLIB
#error "the loopback game web server runs on cpp-httplib: install libcpp-httplib-dev (scripts/setup.sh)"
#endif
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <stdexcept>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kReadLimit = std::chrono::seconds(5);  // a client that stalls gives up its connection
constexpr auto kWriteLimit = std::chrono::seconds(5); // so does one that stops reading
constexpr int kSliceMs = 50;                          // how soon a blocked connection sees the server stop
constexpr char kSeparator[] = "@KQ@";
constexpr size_t kEndlessLimit = size_t{1} << 30; // an endless body still ends somewhere

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The library files the peer's and its own address among the request's headers; the client never sent them.
bool AddedByLibrary(const std::string& name) {
    const std::string n = Lower(name);
    return n == "remote_addr" || n == "remote_port" || n == "local_addr" || n == "local_port";
}

std::vector<std::pair<std::string, std::string>> ParseUrlEncoded(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> out;
    while (!text.empty()) {
        const size_t amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        const size_t eq = pair.find('=');
        const auto name = platform::Url::Unescape(pair.substr(0, eq), true);
        const auto value = eq == std::string_view::npos ? std::optional<std::string>("")
                                                        : platform::Url::Unescape(pair.substr(eq + 1), true);
        if (!pair.empty()) out.emplace_back(name.value_or("<bad escape>"), value.value_or("<bad escape>"));
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
    return out;
}

void Address(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    auto* sa = reinterpret_cast<sockaddr*>(&addr);
    if ((peer ? ::getpeername(fd, sa, &len) : ::getsockname(fd, sa, &len)) != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&addr);
        ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        port = ntohs(in->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* in = reinterpret_cast<const sockaddr_in6*>(&addr);
        ::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
        port = ntohs(in->sin6_port);
    }
    ip = text;
}

// One client connection, as the library reads and writes it. Ours rather than the library's own socket
// stream so that a reply can be withheld (a dropped connection sends not one byte, not even the status
// line the library writes before any body) and so that every wait in it ends when the server stops.
class Connection final : public httplib::Stream {
public:
    Connection(int fd, const std::atomic<bool>& stopping)
        : fd_(fd), stopping_(stopping), readDeadline_(Clock::now() + kReadLimit) {}

    // From now on nothing reaches the client: the server closes the connection without a reply.
    void Mute() { muted_ = true; }
    // Every byte the library has taken from the client, the request line first.
    [[nodiscard]] std::string_view Consumed() const { return std::string_view(received_).substr(0, taken_); }

    bool is_readable() const override { return taken_ < received_.size() || Await(POLLIN, Clock::now()); }
    bool is_writable() const override { return !muted_ && !stopping_.load(); }

    ssize_t read(char* ptr, size_t size) override {
        if (taken_ == received_.size()) {
            if (!Await(POLLIN, readDeadline_)) return -1;
            char chunk[16384];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) return n == 0 ? 0 : -1;
            received_.append(chunk, static_cast<size_t>(n));
        }
        const size_t n = std::min(size, received_.size() - taken_);
        received_.copy(ptr, n, taken_);
        taken_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (muted_) return -1;
        const auto deadline = Clock::now() + kWriteLimit;
        size_t sent = 0;
        while (sent < size) {
            if (!Await(POLLOUT, deadline)) return -1;
            const ssize_t n = ::send(fd_, ptr + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
            if (n <= 0) return -1;
            sent += static_cast<size_t>(n);
        }
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(fd_, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(fd_, false, ip, port); }
    socket_t socket() const override { return fd_; }

private:
    // Waits in short slices so that a stopping server is noticed at once.
    bool Await(short events, Clock::time_point deadline) const {
        for (;;) {
            if (stopping_.load()) return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd p{fd_, events, 0};
            const int r = ::poll(&p, 1, static_cast<int>(std::clamp<long long>(left, 0, kSliceMs)));
            if (r > 0) return true; // errors and hang-ups too: the next call reports them
            if (r < 0 && errno != EINTR) return false;
            if (left <= 0) return false;
        }
    }

    int fd_;
    const std::atomic<bool>& stopping_;
    Clock::time_point readDeadline_;
    std::string received_;
    size_t taken_ = 0;
    bool muted_ = false;
};

// The connection the current thread is answering; the library hands handlers the request, not the stream.
constinit thread_local Connection* tConnection = nullptr;

// Each connection on its own thread, so delayed replies run side by side however many there are.
class ThreadPerConnection final : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override {
        // finished connections are joined as new ones come, so a long test does not pile up spent threads
        std::erase_if(threads_, [](Worker& w) {
            if (!w.done->load()) return false;
            w.thread.join();
            return true;
        });
        auto done = std::make_shared<std::atomic<bool>>(false);
        threads_.push_back({std::thread([fn = std::move(fn), done] {
                                fn();
                                done->store(true);
                            }),
                            done});
    }
    void shutdown() override {
        for (auto& w : threads_) w.thread.join();
        threads_.clear();
    }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Worker> threads_; // only the listener thread touches it
};

} // namespace

class GameWebServer::Http final : public httplib::Server {
public:
    explicit Http(GameWebServer& owner) : owner_(owner) {}
    ~Http() override { Stop(); }
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    int Start();
    void Stop();

private:
    bool process_and_close_socket(socket_t sock) override;
    void Answer(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader* reader);
    bool ReadBody(const httplib::Request& req, const httplib::ContentReader& reader, WebRequest& out,
                  std::vector<std::pair<std::string, std::string>>& parts);

    GameWebServer& owner_;
    std::thread listener_;
    std::atomic<bool> listenerDone_{false};
};

int GameWebServer::Http::Start() {
    new_task_queue = [] { return new ThreadPerConnection; };
    // The library's default shares the port (SO_REUSEPORT); a test that takes the port of a stopped
    // server as one nobody listens on needs it to be ours alone.
    set_socket_options([](socket_t fd) {
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    });
    const std::string anyPath = R"([\s\S]*)"; // the handler table is ours: every path comes to Answer
    const Handler plain = [this](const httplib::Request& q, httplib::Response& s) { Answer(q, s, nullptr); };
    const HandlerWithContentReader withBody = [this](const httplib::Request& q, httplib::Response& s,
                                                     const httplib::ContentReader& r) { Answer(q, s, &r); };
    Get(anyPath, plain); // HEAD too
    Options(anyPath, plain);
    // a request with a body comes with a reader; one without comes to the plain handler
    Post(anyPath, withBody).Post(anyPath, plain);
    Put(anyPath, withBody).Put(anyPath, plain);
    Patch(anyPath, withBody).Patch(anyPath, plain);
    Delete(anyPath, withBody).Delete(anyPath, plain);

    const int port = bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
    // The library listens with a backlog of 5: a burst of requests would overflow it and wait a second
    // for the client to retry. Listening again on the bound socket only enlarges the queue.
    ::listen(svr_sock_, 64);
    listener_ = std::thread([this] {
        listen_after_bind();
        listenerDone_.store(true);
    });
    return port;
}

void GameWebServer::Http::Stop() {
    if (!listener_.joinable()) return;
    // The library's stop() does nothing before its listener runs: a server dropped at once waits for it.
    while (!is_running() && !listenerDone_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop();
    listener_.join(); // the task queue joins every connection on the way out
}

bool GameWebServer::Http::process_and_close_socket(socket_t sock) {
    bool answered = false;
    {
        Connection connection(sock, owner_.stopping_);
        tConnection = &connection;
        bool closedByClient = false;
        // one request per connection, answered with "Connection: close"
        answered = process_request(connection, true, closedByClient, nullptr);
        tConnection = nullptr;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return answered;
}

bool GameWebServer::Http::ReadBody(const httplib::Request& req, const httplib::ContentReader& reader, WebRequest& out,
                                   std::vector<std::pair<std::string, std::string>>& parts) {
    if (!req.is_multipart_form_data())
        return reader([&](const char* data, size_t n) {
            out.body.append(data, n);
            return true;
        });
    // The library hands out the sections in the order they came; the body is kept as it was sent.
    const size_t headBytes = tConnection->Consumed().size();
    const bool ok = reader(
        [&](const httplib::MultipartFormData& section) {
            parts.emplace_back(section.name, "");
            return true;
        },
        [&](const char* data, size_t n) {
            if (parts.empty()) return false;
            parts.back().second.append(data, n);
            return true;
        });
    out.body = std::string(tConnection->Consumed().substr(headBytes));
    return ok;
}

void GameWebServer::Http::Answer(const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader* reader) {
    assert(tConnection != nullptr && "answers run on the connection's own thread");
    WebRequest request;
    request.method = req.method;
    const size_t q = req.target.find('?'); // the target as sent: the library's path is already decoded
    request.path = req.target.substr(0, q);
    request.query = q == std::string::npos ? "" : req.target.substr(q + 1);
    for (const auto& [name, value] : req.headers)
        if (!AddedByLibrary(name)) request.headers.emplace_back(Lower(name), value);
    std::vector<std::pair<std::string, std::string>> parts;
    if (reader && !ReadBody(req, *reader, request, parts)) {
        res.status = 400;
        return;
    }
    if (Lower(request.Header("content-type").value_or("")).starts_with("application/x-www-form-urlencoded"))
        request.fields = ParseUrlEncoded(request.body);
    else if (reader && req.is_multipart_form_data()) request.fields = std::move(parts);
    else if (!request.query.empty()) request.fields = ParseUrlEncoded(request.query);
    {
        std::lock_guard lock(owner_.mutex_);
        owner_.requests_.push_back(request);
        owner_.cv_.notify_all();
    }

    const FaultRule rule = owner_.TakeFault(request.path);
    const bool waits = rule.fault == WebFault::Delay || rule.fault == WebFault::Silent;
    const bool stoppedWhileDelayed = waits && !owner_.SleepUnlessStopped(rule.delay);
    if (rule.fault == WebFault::DropConnection || rule.fault == WebFault::Silent || stoppedWhileDelayed) {
        tConnection->Mute(); // read in full, answered with nothing: the client sees the connection close
        return;
    }

    WebReply reply;
    if (rule.fault == WebFault::Http500) {
        reply.status = 500;
        reply.body = "Internal Server Error";
    } else {
        GameWebServer::Handler handler; // not the library's Handler, which this class inherits
        {
            std::lock_guard lock(owner_.mutex_);
            auto it = owner_.handlers_.find(request.path);
            if (it != owner_.handlers_.end()) handler = it->second;
        }
        if (handler) {
            reply = handler(request);
        } else {
            reply.status = 404;
            reply.body = "no handler for " + request.path;
        }
    }
    if (rule.fault == WebFault::BadDigest) {
        const std::string json = reply.body.substr(0, reply.body.find(kSeparator));
        reply.body = json + kSeparator + platform::crypto::Md5Hex(json + " tampered");
    }

    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) res.set_header(name, value);
    if (rule.fault == WebFault::Endless) {
        res.set_chunked_content_provider(reply.contentType, [this](size_t offset, httplib::DataSink& sink) {
            static const std::string piece(16 * 1024, 'x');
            if (offset >= kEndlessLimit || owner_.stopping_.load()) {
                sink.done();
                return true;
            }
            return sink.is_writable() && sink.write(piece.data(), piece.size());
        });
        return;
    }
    if (rule.fault == WebFault::Drip) {
        reply.pieces = static_cast<int>(std::max<size_t>(1, reply.body.size()));
        reply.pause = rule.delay;
    }
    if (reply.body.empty()) {
        res.set_content("", reply.contentType);
        return;
    }
    // A provider with the length declared up front: the library never compresses it, the client can
    // count its progress, and stopping early leaves the client short of the announced length.
    const auto body = std::make_shared<const std::string>(std::move(reply.body));
    const size_t step = (body->size() + static_cast<size_t>(std::max(1, reply.pieces)) - 1) /
                        static_cast<size_t>(std::max(1, reply.pieces));
    const bool truncate = rule.fault == WebFault::TruncatedBody;
    res.set_content_provider(
        body->size(), reply.contentType,
        [this, body, step, truncate, pause = reply.pause](size_t offset, size_t length, httplib::DataSink& sink) {
            if (truncate) {
                sink.write(body->data(), body->size() / 2);
                return false; // the library closes the connection with the rest unsent
            }
            const size_t n = std::min(step, length);
            if (!sink.write(body->data() + offset, n)) return false;
            return n == length || pause.count() <= 0 || owner_.SleepUnlessStopped(pause);
        });
}

std::optional<std::string> WebRequest::Field(const std::string& name) const {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return std::nullopt;
}

std::optional<std::string> WebRequest::Header(const std::string& lowerName) const {
    for (const auto& [n, v] : headers)
        if (n == lowerName) return v;
    return std::nullopt;
}

std::vector<std::string> WebRequest::FieldNames() const {
    std::vector<std::string> out;
    for (const auto& f : fields) out.push_back(f.first);
    return out;
}

GameWebServer::GameWebServer() : http_(std::make_unique<Http>(*this)) { port_ = http_->Start(); }

GameWebServer::~GameWebServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_.store(true);
        cv_.notify_all(); // wakes delays and pauses; reads and writes see the flag within a slice
    }
    http_.reset();
}

std::string GameWebServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::string GameWebServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void GameWebServer::Handle(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[path] = std::move(handler);
}

void GameWebServer::HandleJson(const std::string& path, JsonHandler handler) {
    Handle(path, [handler = std::move(handler)](const WebRequest& r) {
        WebReply reply;
        reply.body = GameReply(handler(r).dump());
        return reply;
    });
}

std::string GameWebServer::GameReply(const std::string& jsonText) {
    return jsonText + kSeparator + platform::crypto::Md5Hex(jsonText);
}

WebReply GameWebServer::Redirect(int status, const std::string& location) {
    WebReply reply;
    reply.status = status;
    reply.headers = {{"Location", location}};
    return reply;
}

void GameWebServer::SetFault(const std::string& path, WebFault fault, int times, std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    faults_[path] = FaultRule{fault, times, delay};
}

void GameWebServer::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::vector<WebRequest> GameWebServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<WebRequest> GameWebServer::RequestsTo(const std::string& path) const {
    std::vector<WebRequest> out;
    for (auto& r : Requests())
        if (r.path == path) out.push_back(r);
    return out;
}

bool GameWebServer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [&] { return requests_.size() >= count || stopping_.load(); }) &&
           requests_.size() >= count;
}

bool GameWebServer::SleepUnlessStopped(std::chrono::milliseconds d) {
    std::unique_lock lock(mutex_);
    return !cv_.wait_for(lock, d, [&] { return stopping_.load(); });
}

GameWebServer::FaultRule GameWebServer::TakeFault(const std::string& path) {
    std::lock_guard lock(mutex_);
    for (const std::string& key : {path, std::string()}) {
        auto it = faults_.find(key);
        if (it == faults_.end() || it->second.times == 0) continue;
        FaultRule rule = it->second;
        if (it->second.times > 0) --it->second.times;
        return rule;
    }
    return {};
}

} // namespace testsupport
