#include "web_server/WebServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "ScratchServer.h"
#include "ServiceFixture.h"
#include "engine/base/Settings.h"
#include "platform/net/HttpClient.h"

namespace webserver::test {
namespace {

using namespace std::chrono_literals;

class WebServerTest : public ::testing::Test {
protected:
    void SetUp() override { StartTrusted(ScratchOptions(scratch_.path), server_); }

    std::string Url(const std::string& page) const { return server_->BaseUrl() + "tarvo/release/" + page; }

    testsupport::ScratchDir scratch_{"websrv"};
    std::unique_ptr<WebServer> server_;
    platform::HttpClient client_;
};

TEST_F(WebServerTest, AnswersTheFirstRequestOverVerifiedTls) {
    EXPECT_EQ(server_->BaseUrl(), "https://127.0.0.1:" + std::to_string(server_->Port()) + "/");
    std::ifstream ca(scratch_.path / "ca.pem");
    std::ostringstream pem;
    pem << ca.rdbuf();
    EXPECT_EQ(pem.str(), server_->CertificatePem());
    EXPECT_TRUE(pem.str().starts_with("-----BEGIN CERTIFICATE-----"));

    auto req = client_.PostMultipart(Url("first.php"), {{"json", ServiceFixture::FirstJson("dev-a", "1").dump()}});
    ASSERT_TRUE(req->Wait(10s));
    ASSERT_EQ(req->error(), "");
    EXPECT_EQ(req->responseCode(), 200);
    const auto r = Split({200, req->text()});
    EXPECT_EQ(r.json["result"], true);
    EXPECT_EQ(r.json["data"]["uid"], 1);
    // the bundles named by the game data are fetched from this server
    EXPECT_EQ(r.json["data"]["gData"]["bundle"]["lobby"]["url"], server_->BaseUrl() + "bundles/lobby.zip");

    // an urlencoded post reaches the endpoints the same way
    auto coin = client_.PostForm(Url("jpcoin.php"), {{"json", "{\"sno\":100}"}});
    ASSERT_TRUE(coin->Wait(10s));
    EXPECT_EQ(Split({200, coin->text()}).json["data"]["jpCoin"], Json::array({0, 0, 0}));
}

TEST_F(WebServerTest, ManyClientsAtOnceEachGetTheirOwnAccount) {
    constexpr int kClients = 64;
    std::vector<platform::HttpRequestPtr> reqs;
    for (int c = 0; c < kClients; ++c)
        reqs.push_back(client_.PostMultipart(
            Url("first.php"), {{"json", ServiceFixture::FirstJson("dev-" + std::to_string(c), "1").dump()}}));
    std::set<int> uids;
    for (const auto& r : reqs) {
        ASSERT_TRUE(r->Wait(30s));
        ASSERT_EQ(r->responseCode(), 200) << r->error();
        uids.insert(Split({200, r->text()}).json["data"].value("uid", 0));
    }
    EXPECT_EQ(uids.size(), static_cast<std::size_t>(kClients));
    EXPECT_EQ(*uids.begin(), 1);
    EXPECT_EQ(*uids.rbegin(), kClients);
}

// Whether uploads share a commit here depends on how the machine schedules them: the grouping itself is
// checked with held syncs (GroupCommitTest). Here every upload is kept, and none takes two commits.
TEST_F(WebServerTest, UploadsThatArriveTogetherAreEachKeptInNoMoreThanOneCommitEach) {
    constexpr int kPlayers = 40;
    std::vector<int> uids;
    for (int c = 0; c < kPlayers; ++c) {
        auto r = client_.PostMultipart(Url("first.php"),
                                       {{"json", ServiceFixture::FirstJson("dev-g" + std::to_string(c), "1").dump()}});
        ASSERT_TRUE(r->Wait(30s));
        uids.push_back(Split({200, r->text()}).json["data"].value("uid", 0));
        ASSERT_GT(uids.back(), 0);
    }
    const auto before = server_->Service().Records().Commits();
    std::vector<platform::HttpRequestPtr> reqs;
    for (int c = 0; c < kPlayers; ++c) {
        platform::HttpFields form;
        const std::string v = std::to_string(c);
        for (auto& f : ServiceFixture::UsrAllFormOf(uids[static_cast<std::size_t>(c)], "1", 100, 0, "{\"v\":" + v + "}",
                                                    "{\"c\":" + v + "}", "{\"k\":" + v + "}"))
            form.push_back(f);
        reqs.push_back(client_.PostForm(Url("usrAll.php"), form));
    }
    for (const auto& r : reqs) {
        ASSERT_TRUE(r->Wait(30s));
        ASSERT_EQ(Split({200, r->text()}).json.value("result", false), true) << r->text();
    }
    EXPECT_LE(server_->Service().Records().Commits() - before, static_cast<std::uint64_t>(kPlayers));
    const auto read = server_->Service().Records().Transact([&](RecordStore::Tx& tx) {
        for (int c = 0; c < kPlayers; ++c) {
            const int uid = uids[static_cast<std::size_t>(c)];
            const std::string v = std::to_string(c);
            EXPECT_EQ(tx.PlayerById(uid).value_or(PlayerRow{}).usr, "{\"v\":" + v + "}");
            EXPECT_EQ(tx.StageComm(uid, 100), "{\"c\":" + v + "}");
            EXPECT_EQ(tx.StageClass(uid, 100, 0), "{\"k\":" + v + "}");
        }
        return true;
    });
    EXPECT_TRUE(read.committed) << read.error;
}

TEST(WebServerConnections, AClientKeepsItsConnectionAndResumesItsTlsSessionOnANewOne) {
    testsupport::ScratchDir scratch("websrv");
    WebServerOptions o;
    o.service.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.service.databasePath = (scratch.path / "records.db").string();
    o.caFile = (scratch.path / "ca.pem").string();
    o.headTime = 300ms; // an idle connection is closed soon
    auto started = WebServer::Start(o);
    ASSERT_TRUE(started) << started.error();
    auto& server = **started;
    engine::Settings::Set("http_ca_file", o.caFile);
    platform::HttpClient client;
    const std::string url = server.BaseUrl() + "tarvo/release/jpcoin.php";
    const auto ask = [&] {
        auto r = client.PostForm(url, {{"json", "{\"sno\":100}"}});
        ASSERT_TRUE(r->Wait(10s));
        ASSERT_EQ(r->responseCode(), 200) << r->error();
    };
    for (int i = 0; i < 12; ++i) ask();
    EXPECT_EQ(server.Handshakes(), 1) << "twelve requests in a row on one connection";
    EXPECT_EQ(server.ResumedHandshakes(), 0);

    std::this_thread::sleep_for(600ms); // the server ends the idle connection
    ask();
    EXPECT_EQ(server.Handshakes(), 2);
    EXPECT_EQ(server.ResumedHandshakes(), 1) << "the new connection resumes the client's session";
}

TEST_F(WebServerTest, ClientsThatDoNotTrustItsCertificateCannotTalkToIt) {
    engine::Settings::Set("http_ca_file", (scratch_.path / "none.pem").string());
    auto req = client_.PostForm(Url("jpcoin.php"), {{"json", "{\"sno\":100}"}});
    ASSERT_TRUE(req->Wait(10s));
    EXPECT_TRUE(req->isTransportError());
    // a certificate of another start is another identity
    WebServerOptions o;
    o.service.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.service.databasePath = (scratch_.path / "other.db").string();
    o.caFile = (scratch_.path / "other.pem").string();
    auto other = WebServer::Start(o);
    ASSERT_TRUE(other) << other.error();
    EXPECT_NE((*other)->CertificatePem(), server_->CertificatePem());
    engine::Settings::Set("http_ca_file", o.caFile);
    auto wrong = client_.PostForm(Url("jpcoin.php"), {{"json", "{\"sno\":100}"}});
    ASSERT_TRUE(wrong->Wait(10s));
    EXPECT_TRUE(wrong->isTransportError());
}

// A server whose identity is kept starts again with it: a client that kept the first start's
// certificate talks to the second start over verified TLS.
TEST_F(WebServerTest, AKeptIdentityIsTheNextStartsToo) {
    WebServerOptions o;
    o.service.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.service.databasePath = (scratch_.path / "kept.db").string();
    o.caFile = (scratch_.path / "kept-ca.pem").string();
    o.identityFile = (scratch_.path / "kept-key.pem").string();
    std::string firstPem;
    {
        auto first = WebServer::Start(o);
        ASSERT_TRUE(first) << first.error();
        firstPem = (*first)->CertificatePem();
        EXPECT_NE(firstPem, server_->CertificatePem());
    }
    const std::string trusted = (scratch_.path / "trusted.pem").string();
    std::filesystem::copy_file(o.caFile, trusted);
    auto second = WebServer::Start(o);
    ASSERT_TRUE(second) << second.error();
    EXPECT_EQ((*second)->CertificatePem(), firstPem);
    engine::Settings::Set("http_ca_file", trusted);
    auto req = client_.PostForm((*second)->BaseUrl() + "tarvo/release/jpcoin.php", {{"json", "{\"sno\":100}"}});
    ASSERT_TRUE(req->Wait(10s));
    EXPECT_FALSE(req->isTransportError());
    EXPECT_EQ(req->responseCode(), 200);
}

TEST_F(WebServerTest, BodyPastTheCapGetsTheFailureReply) {
    auto req = client_.PostForm(Url("usr.php"), {{"json", std::string(GameService::kMaxBodyBytes + 1, 'x')}});
    ASSERT_TRUE(req->Wait(30s));
    EXPECT_EQ(req->responseCode(), 413);
    const auto r = Split({413, req->text()});
    EXPECT_EQ(r.json["result"], false);
    EXPECT_EQ(r.json["act"], static_cast<int>(Refusal::TooLarge));
    // and the server goes on answering
    auto next = client_.PostForm(Url("jpcoin.php"), {{"json", "{\"sno\":100}"}});
    ASSERT_TRUE(next->Wait(10s));
    EXPECT_EQ(next->responseCode(), 200);
}

TEST_F(WebServerTest, BundleDownloadsIntoAFile) {
    const std::string path = (scratch_.path / "stage.zip").string();
    auto req = client_.Download(server_->BaseUrl() + "bundles/stage_100.zip", path);
    ASSERT_TRUE(req->Wait(10s));
    ASSERT_EQ(req->error(), "");
    EXPECT_EQ(std::filesystem::file_size(path),
              std::filesystem::file_size(std::filesystem::path(TARVO_DEFAULT_DATA_DIR) / "bundles" / "stage_100.zip"));
    auto missing = client_.Get(server_->BaseUrl() + "bundles/none.zip");
    ASSERT_TRUE(missing->Wait(10s));
    EXPECT_EQ(missing->responseCode(), 404);
}

TEST_F(WebServerTest, BundleRangesGiveOnePartOrTheWholeFile) {
    std::ifstream in(std::filesystem::path(TARVO_DEFAULT_DATA_DIR) / "bundles" / "stage_100.zip", std::ios::binary);
    std::ostringstream file;
    file << in.rdbuf();
    const std::string whole = file.str();
    ASSERT_GT(whole.size(), 3000u);
    std::string many = "bytes=0-2999";
    for (int i = 1; i < 1000; ++i) many += ",0-";
    struct Case {
        std::string page, range;
        long status;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"bundles/stage_100.zip", "bytes=10-19", 206, whole.substr(10, 10)},
        {"bundles/stage_100.zip", many, 200, whole},
        {"bundles/stage_100.zip", "bytes=0-0,2-2", 200, whole},
    };
    for (const auto& c : cases) {
        auto req = client_.Get(server_->BaseUrl() + c.page, {.headers = {{"Range", c.range}}});
        ASSERT_TRUE(req->Wait(10s));
        EXPECT_EQ(req->responseCode(), c.status) << c.range.substr(0, 20);
        EXPECT_TRUE(req->text() == c.body) << c.range.substr(0, 20) << ": " << req->text().size() << " bytes";
    }
    // a head the server cannot read is refused, and what follows on the connection is answered right
    std::string unreadable = "bytes=0-2999";
    for (int i = 1; i < 1000; ++i) unreadable += "," + std::to_string(i) + "-2999";
    auto bad = client_.Get(server_->BaseUrl() + "bundles/stage_100.zip", {.headers = {{"Range", unreadable}}});
    ASSERT_TRUE(bad->Wait(10s));
    EXPECT_EQ(bad->responseCode(), 400);
    // the game's pages take no ranges
    auto coin = client_.PostForm(Url("jpcoin.php"), {{"json", "{\"sno\":100}"}}, {.headers = {{"Range", "bytes=0-3"}}});
    ASSERT_TRUE(coin->Wait(10s));
    EXPECT_EQ(coin->responseCode(), 200);
    EXPECT_EQ(Split({200, coin->text()}).json["data"]["jpCoin"], Json::array({0, 0, 0}));
}

TEST_F(WebServerTest, StoppedServerFreesItsPortAndAFixedPortIsItsAlone) {
    const int port = server_->Port();
    WebServerOptions o;
    o.service.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.service.databasePath = (scratch_.path / "second.db").string();
    o.port = port;
    auto clash = WebServer::Start(o);
    EXPECT_FALSE(clash);
    server_.reset();
    auto again = WebServer::Start(o);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ((*again)->Port(), port);
}

TEST(WebServerStart, NamesTheDatabaseItCannotOpen) {
    WebServerOptions o;
    o.service.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.service.databasePath = "/no/such/folder/records.db";
    auto started = WebServer::Start(o);
    ASSERT_FALSE(started);
    EXPECT_NE(started.error().find("/no/such/folder/records.db"), std::string::npos);
}

} // namespace
} // namespace webserver::test
