// `tarvo web-server` as an operator runs it, and the run command's own server.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Settings.h"
#include "platform/net/HttpClient.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The executable as a child with its standard output on a pipe.
class Exe {
public:
    Exe(const std::vector<std::string>& args, const fs::path& home) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            const int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) ::dup2(devnull, STDERR_FILENO);
            ::close(fds[0]);
            ::setenv("TARVO_PERSISTENT_DIR", home.c_str(), 1);
            std::vector<std::string> all{TARVO_EXE};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(TARVO_EXE, argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~Exe() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            (void)Wait();
        }
        if (out_ >= 0) ::close(out_);
    }
    Exe(const Exe&) = delete;
    Exe& operator=(const Exe&) = delete;

    std::optional<std::string> Line() {
        for (;;) {
            if (const auto nl = buf_.find('\n'); nl != std::string::npos) {
                std::string line = buf_.substr(0, nl);
                buf_.erase(0, nl + 1);
                return line;
            }
            char chunk[4096];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buf_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    void Signal(int sig) { ::kill(pid_, sig); }
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        waited_ = true;
        return status;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool waited_ = false;
    std::string buf_;
};

TEST(WebServerCommand, ServesUntilToldToStop) {
    testsupport::ScratchDir scratch("websrv");
    const std::string db = (scratch.path / "records.db").string();
    Exe exe({"web-server", "--port", "0", "--db", db}, scratch.path);
    const auto first = exe.Line();
    ASSERT_TRUE(first);
    const std::string prefix = "game web server on ";
    ASSERT_TRUE(first->starts_with(prefix)) << *first;
    const std::string base = first->substr(prefix.size());
    EXPECT_TRUE(base.starts_with("https://127.0.0.1:")) << base;
    EXPECT_EQ(exe.Line(), "certificate in " + db + ".ca.pem");

    engine::Settings::Set("http_ca_file", db + ".ca.pem");
    platform::HttpClient client;
    auto req = client.PostForm(base + "tarvo/release/jpcoin.php", {{"json", "{\"sno\":100}"}});
    ASSERT_TRUE(req->Wait(10s));
    ASSERT_EQ(req->error(), "");
    EXPECT_TRUE(req->text().starts_with("{\"result\":true,\"data\":{\"jpCoin\":[0,0,0]}")) << req->text();

    exe.Signal(SIGTERM);
    EXPECT_EQ(exe.Line(), "game web server stopped");
    const int status = exe.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(db));
}

TEST(WebServerCommand, NeedsItsDatabase) {
    testsupport::ScratchDir scratch("websrv");
    Exe exe({"web-server", "--port", "0"}, scratch.path);
    const int status = exe.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
}

std::string FileText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(PlayCommandWebServer, RunsItsOwnUnlessAnOutsideOneIsNamed) {
    testsupport::ScratchDir scratch("websrv");
    {
        Exe own({"play", "--spins", "1", "--quiet"}, scratch.path);
        while (own.Line()) {}
        const int status = own.Wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_TRUE(fs::exists(scratch.path / "web_server.db"));
    EXPECT_TRUE(FileText(scratch.path / "web_server_ca.pem").starts_with("-----BEGIN CERTIFICATE-----"));
    EXPECT_NE(FileText(scratch.path / "tarvo.log").find("game web server on https://127.0.0.1:"), std::string::npos);

    testsupport::ScratchDir other("websrv-outside");
    {
        Exe outside({"play", "--stage-only", "--spins", "1", "--quiet", "--web-server", "https://127.0.0.1:9/"},
                    other.path);
        while (outside.Line()) {}
        const int status = outside.Wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_FALSE(fs::exists(other.path / "web_server.db"));
    EXPECT_EQ(FileText(other.path / "tarvo.log").find("game web server on"), std::string::npos);
}

} // namespace
