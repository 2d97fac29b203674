#include "server_link/socket/LoopbackSmtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>

namespace Tarvo::Lib::testing {

namespace {

// One connection's line reader and writer, plain or enciphered.
class Wire {
public:
    explicit Wire(int fd) : fd_(fd) {}
    ~Wire() {
        if (ssl_) SSL_free(ssl_);
        if (ctx_) SSL_CTX_free(ctx_);
    }
    bool StartTls(const TestCertificate& cert) {
        ctx_ = SSL_CTX_new(TLS_server_method());
        if (SSL_CTX_use_certificate_chain_file(ctx_, cert.certFile.c_str()) != 1) return false;
        if (SSL_CTX_use_PrivateKey_file(ctx_, cert.keyFile.c_str(), SSL_FILETYPE_PEM) != 1) return false;
        ssl_ = SSL_new(ctx_);
        SSL_set_fd(ssl_, fd_);
        buffer_.clear();
        return SSL_accept(ssl_) == 1;
    }
    void Write(const std::string& text) {
        if (ssl_) SSL_write(ssl_, text.data(), static_cast<int>(text.size()));
        else (void)::send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
    }
    std::optional<std::string> Line() {
        for (;;) {
            const std::size_t end = buffer_.find("\r\n");
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return line;
            }
            char chunk[4096];
            const long n = ssl_ ? SSL_read(ssl_, chunk, sizeof chunk) : ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    [[nodiscard]] bool Tls() const { return ssl_ != nullptr; }

private:
    int fd_;
    SSL_CTX* ctx_ = nullptr;
    SSL* ssl_ = nullptr;
    std::string buffer_;
};

std::string Base64Decode(const std::string& text) {
    std::string out(text.size(), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return {};
    out.resize(static_cast<std::size_t>(n));
    // The block decoder counts the padding as bytes.
    std::size_t pad = 0;
    for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it) ++pad;
    out.resize(out.size() - pad);
    return out;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

} // namespace

LoopbackSmtpServer::LoopbackSmtpServer(const TestCertificate& cert) : cert_(cert) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    at.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(listenFd_, 4) != 0) {
        throw std::runtime_error("smtp listener: cannot bind");
    }
    socklen_t len = sizeof at;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&at), &len);
    port_ = ntohs(at.sin_port);
    thread_ = std::thread([this] { Loop(); });
}

LoopbackSmtpServer::~LoopbackSmtpServer() {
    stopping_ = true;
    ::shutdown(listenFd_, SHUT_RDWR);
    if (const int fd = clientFd_.load(); fd >= 0) ::shutdown(fd, SHUT_RDWR);
    thread_.join();
    ::close(listenFd_);
}

std::vector<LoopbackSmtpServer::Session> LoopbackSmtpServer::Sessions() const {
    std::lock_guard lock(mutex_);
    return sessions_;
}

void LoopbackSmtpServer::Loop() {
    while (!stopping_) {
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) return;
        clientFd_ = fd;
        Serve(fd);
        clientFd_ = -1;
        ::close(fd);
    }
}

void LoopbackSmtpServer::Serve(int fd) {
    {
        std::lock_guard lock(mutex_);
        sessions_.emplace_back();
    }
    auto record = [this](auto&& change) {
        std::lock_guard lock(mutex_);
        change(sessions_.back());
    };
    Wire wire(fd);
    wire.Write("220 localhost ESMTP loopback\r\n");
    while (std::optional<std::string> line = wire.Line()) {
        const std::string cmd = *line;
        record([&](Session& s) { s.commands.push_back(StartsWith(cmd, "AUTH PLAIN ") ? "AUTH PLAIN" : cmd); });
        if (StartsWith(cmd, "EHLO") || StartsWith(cmd, "HELO")) {
            wire.Write(wire.Tls() ? "250-localhost\r\n250-AUTH PLAIN\r\n250 OK\r\n"
                                  : "250-localhost\r\n250-STARTTLS\r\n250 OK\r\n");
        } else if (cmd == "STARTTLS") {
            wire.Write("220 Ready to start TLS\r\n");
            if (!wire.StartTls(cert_)) return;
            record([](Session& s) { s.tls = true; });
        } else if (StartsWith(cmd, "AUTH PLAIN")) {
            std::string response = cmd.size() > 11 ? cmd.substr(11) : "";
            if (response.empty()) {
                wire.Write("334 \r\n");
                std::optional<std::string> next = wire.Line();
                if (!next) return;
                response = *next;
            }
            record([&](Session& s) { s.login = Base64Decode(response); });
            wire.Write("235 Authenticated\r\n");
        } else if (StartsWith(cmd, "MAIL FROM:") || StartsWith(cmd, "RCPT TO:")) {
            wire.Write("250 OK\r\n");
        } else if (cmd == "DATA") {
            wire.Write("354 Go ahead\r\n");
            std::string mail;
            while (std::optional<std::string> data = wire.Line()) {
                if (*data == ".") break;
                mail += *data + "\r\n";
            }
            record([&](Session& s) { s.mail = mail; });
            wire.Write("250 Queued\r\n");
        } else if (cmd == "QUIT") {
            wire.Write("221 Bye\r\n");
            return;
        } else {
            wire.Write("502 Not here\r\n");
        }
    }
}

} // namespace Tarvo::Lib::testing
