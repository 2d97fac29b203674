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
#include "support/ExeChild.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The executable as a child of its own, its persistent folder in `home`.
class Exe : public testsupport::ExeChild {
public:
    Exe(const std::vector<std::string>& args, const fs::path& home) : ExeChild(TARVO_EXE, args, home) {}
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

// Its key and certificate are kept beside the database, the key for its owner alone: the next start
// serves with the same certificate, so the games' trust in it holds.
TEST(WebServerCommand, KeepsItsCertificateBesideItsDatabase) {
    testsupport::ScratchDir scratch("websrv");
    const std::string db = (scratch.path / "records.db").string();
    std::vector<std::string> certificates;
    for (int start = 0; start < 2; ++start) {
        Exe exe({"web-server", "--port", "0", "--db", db}, scratch.path);
        ASSERT_TRUE(exe.Line());
        EXPECT_EQ(exe.Line(), "certificate in " + db + ".ca.pem");
        certificates.push_back(FileText(db + ".ca.pem"));
        exe.Signal(SIGTERM);
        EXPECT_EQ(exe.Line(), "game web server stopped");
        exe.Wait();
    }
    EXPECT_TRUE(certificates[0].starts_with("-----BEGIN CERTIFICATE-----")) << certificates[0];
    EXPECT_EQ(certificates[1], certificates[0]);
    EXPECT_EQ(fs::status(db + ".key.pem").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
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
