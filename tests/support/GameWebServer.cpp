#include "support/GameWebServer.h"

#include "platform/Crypto.h"
#include "platform/Url.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace testsupport {
namespace {

constexpr auto kReadLimit = std::chrono::seconds(5);
constexpr char kSeparator[] = "@KQ@";

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return std::string(s);
}

void SendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0) return;
        data.remove_prefix(static_cast<size_t>(n));
    }
}

const char* Reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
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

std::vector<std::pair<std::string, std::string>> ParseMultipart(const std::string& body, const std::string& boundary) {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string delimiter = "--" + boundary;
    size_t pos = body.find(delimiter);
    while (pos != std::string::npos) {
        pos += delimiter.size();
        if (body.compare(pos, 2, "--") == 0) break; // closing delimiter
        const size_t headEnd = body.find("\r\n\r\n", pos);
        if (headEnd == std::string::npos) break;
        const std::string head = body.substr(pos, headEnd - pos);
        const size_t next = body.find("\r\n" + delimiter, headEnd + 4);
        if (next == std::string::npos) break;
        std::string name;
        const size_t n = head.find("name=\"");
        if (n != std::string::npos) name = head.substr(n + 6, head.find('"', n + 6) - (n + 6));
        out.emplace_back(name, body.substr(headEnd + 4, next - (headEnd + 4)));
        pos = next + 2;
    }
    return out;
}

} // namespace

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

GameWebServer::GameWebServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0 || ::pipe2(wakePipe_, O_CLOEXEC) != 0) throw std::runtime_error("loopback server: no socket");
    const int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

GameWebServer::~GameWebServer() {
    stopping_.store(true);
    {
        std::lock_guard lock(mutex_);
        cv_.notify_all();
    }
    const char byte = 1;
    (void)!::write(wakePipe_[1], &byte, 1);
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        threads.swap(connections_);
    }
    for (auto& t : threads) t.join();
    ::close(listenFd_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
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

void GameWebServer::AcceptLoop() {
    while (!stopping_.load()) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, 200) <= 0) continue;
        if (fds[1].revents) break;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] {
            Serve(fd);
            ::close(fd);
        });
    }
}

bool GameWebServer::ReadRequest(int fd, WebRequest& out) {
    const auto deadline = std::chrono::steady_clock::now() + kReadLimit;
    std::string data;
    size_t headEnd = std::string::npos;
    size_t want = 0;
    bool continued = false;
    char buf[16384];
    for (;;) {
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::string_view head(data.data(), headEnd);
            const size_t lineEnd = head.find("\r\n");
            const std::string_view requestLine = head.substr(0, lineEnd);
            const size_t s1 = requestLine.find(' ');
            const size_t s2 = requestLine.find(' ', s1 + 1);
            if (s1 == std::string_view::npos || s2 == std::string_view::npos) return false;
            out.method = std::string(requestLine.substr(0, s1));
            const std::string target(requestLine.substr(s1 + 1, s2 - s1 - 1));
            const size_t q = target.find('?');
            out.path = target.substr(0, q);
            out.query = q == std::string::npos ? "" : target.substr(q + 1);
            size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
            while (pos < head.size()) {
                size_t e = head.find("\r\n", pos);
                if (e == std::string_view::npos) e = head.size();
                const std::string_view line = head.substr(pos, e - pos);
                const size_t colon = line.find(':');
                if (colon != std::string_view::npos)
                    out.headers.emplace_back(Lower(std::string(line.substr(0, colon))), Trim(line.substr(colon + 1)));
                pos = e + 2;
            }
            const std::string length = out.Header("content-length").value_or("0");
            if (length.empty() || length.size() > 12 || length.find_first_not_of("0123456789") != std::string::npos)
                return false;
            want = std::stoul(length);
        }
        if (headEnd != std::string::npos) {
            if (!continued && Lower(out.Header("expect").value_or("")) == "100-continue" &&
                data.size() < headEnd + 4 + want) {
                SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
                continued = true;
            }
            if (data.size() >= headEnd + 4 + want) {
                out.body = data.substr(headEnd + 4, want);
                break;
            }
        }
        if (stopping_.load() || std::chrono::steady_clock::now() > deadline) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        data.append(buf, static_cast<size_t>(n));
    }

    const std::string type = Lower(out.Header("content-type").value_or(""));
    if (type.starts_with("application/x-www-form-urlencoded")) {
        out.fields = ParseUrlEncoded(out.body);
    } else if (type.starts_with("multipart/form-data")) {
        const std::string original = out.Header("content-type").value_or("");
        const size_t b = Lower(original).find("boundary=");
        if (b != std::string::npos) {
            std::string boundary = original.substr(b + 9);
            if (!boundary.empty() && boundary.front() == '"') boundary = boundary.substr(1, boundary.find('"', 1) - 1);
            out.fields = ParseMultipart(out.body, boundary);
        }
    } else if (!out.query.empty()) {
        out.fields = ParseUrlEncoded(out.query);
    }
    return true;
}

void GameWebServer::Serve(int fd) {
    WebRequest request;
    if (!ReadRequest(fd, request)) return;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        cv_.notify_all();
    }
    const FaultRule rule = TakeFault(request.path);
    if (rule.fault == WebFault::Delay && !SleepUnlessStopped(rule.delay)) return;
    if (rule.fault == WebFault::DropConnection) return;

    WebReply reply;
    if (rule.fault == WebFault::Http500) {
        reply.status = 500;
        reply.body = "Internal Server Error";
    } else {
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            auto it = handlers_.find(request.path);
            if (it != handlers_.end()) handler = it->second;
        }
        if (handler) {
            reply = handler(request);
        } else {
            reply.status = 404;
            reply.body = "no handler for " + request.path;
        }
    }
    if (rule.fault == WebFault::BadDigest) {
        const size_t sep = reply.body.find(kSeparator);
        const std::string json = reply.body.substr(0, sep);
        reply.body = json + kSeparator + platform::crypto::Md5Hex(json + " tampered");
    }

    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    SendAll(fd, head);
    if (request.method == "HEAD") return;

    std::string_view body = reply.body;
    if (rule.fault == WebFault::TruncatedBody) {
        SendAll(fd, body.substr(0, body.size() / 2));
        return;
    }
    const size_t pieces = static_cast<size_t>(std::max(1, reply.pieces));
    const size_t step = (body.size() + pieces - 1) / pieces;
    for (size_t i = 0; i < pieces && !body.empty(); ++i) {
        const size_t n = std::min(step, body.size());
        SendAll(fd, body.substr(0, n));
        body.remove_prefix(n);
        if (!body.empty() && reply.pause.count() > 0 && !SleepUnlessStopped(reply.pause)) return;
    }
    ::shutdown(fd, SHUT_WR);
}

} // namespace testsupport
