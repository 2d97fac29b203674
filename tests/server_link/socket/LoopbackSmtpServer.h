#pragma once
// A loopback SMTP listener for the mail sender's tests: binds 127.0.0.1 on a port the system picks,
// offers STARTTLS with the test certificate (and sign-in only once the connection is enciphered), and
// records the commands, the decoded sign-in and the mail text of each session. Stops in its destructor.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server_link/socket/TestCertificate.h"

namespace Tarvo::Lib::testing {

class LoopbackSmtpServer {
public:
    explicit LoopbackSmtpServer(const TestCertificate& cert);
    ~LoopbackSmtpServer();
    LoopbackSmtpServer(const LoopbackSmtpServer&) = delete;
    LoopbackSmtpServer& operator=(const LoopbackSmtpServer&) = delete;

    struct Session {
        std::vector<std::string> commands; // as received, the sign-in's secret left out
        bool tls = false;
        std::string login; // the decoded sign-in, "\0user\0password"
        std::string mail;  // what followed DATA, without the closing dot
    };

    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] std::vector<Session> Sessions() const;

private:
    void Loop();
    void Serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    TestCertificate cert_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> clientFd_{-1};
    mutable std::mutex mutex_;
    std::vector<Session> sessions_;
    std::thread thread_;
};

} // namespace Tarvo::Lib::testing
