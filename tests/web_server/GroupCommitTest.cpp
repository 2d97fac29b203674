// Uploads that reach the server together share one commit: over HTTPS, on a disk whose log syncs the
// test holds or refuses, each upload is answered only once the sync of its own commit is done, and a
// commit the disk refuses is refused to every upload in it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ScratchServer.h"
#include "ServiceFixture.h"
#include "TestDisk.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "platform/net/HttpClient.h"
#include "web_server/WebServer.h"

namespace webserver::test {
namespace {

using namespace std::chrono_literals;

class GroupCommitTest : public ::testing::Test {
protected:
    static constexpr int kPlayers = 12;

    void SetUp() override {
        StartTrusted(ScratchOptions(scratch_.path), server_);
        if (HasFatalFailure()) return;
        for (int p = 0; p < kPlayers; ++p) {
            auto r = client_.PostMultipart(
                Url("first.php"), {{"json", ServiceFixture::FirstJson("dev-g" + std::to_string(p), "1").dump()}});
            ASSERT_TRUE(r->Wait(30s));
            uids_.push_back(Split({200, r->text()}).json["data"].value("uid", 0));
            ASSERT_GT(uids_.back(), 0);
        }
    }

    // A test that failed with syncs held still lets the server write on its way out.
    void TearDown() override {
        disk_.SetRefuse(TestDisk::Refuse::Nothing);
        disk_.Release();
    }

    std::string Url(const std::string& page) const { return server_->BaseUrl() + "tarvo/release/" + page; }

    // Player p's combined upload of version v.
    platform::HttpRequestPtr Upload(int p, int v) {
        const std::string t = std::to_string(v);
        platform::HttpFields form;
        for (auto& f : ServiceFixture::UsrAllFormOf(uids_[static_cast<std::size_t>(p)], "1", 100, 0,
                                                    "{\"v\":" + t + "}", "{\"c\":" + t + "}", "{\"k\":" + t + "}"))
            form.push_back(f);
        return client_.PostForm(Url("usrAll.php"), form, {.timeoutMs = 30000});
    }

    // The versions of player p's three records as stored ("" for one not there).
    std::vector<std::string> Stored(int p) {
        const int uid = uids_[static_cast<std::size_t>(p)];
        std::vector<std::string> out;
        const auto read = server_->Service().Records().Transact([&](RecordStore::Tx& tx) {
            out = {tx.PlayerById(uid).value_or(PlayerRow{}).usr, tx.StageComm(uid, 100).value_or(""),
                   tx.StageClass(uid, 100, 0).value_or("")};
            return true;
        });
        EXPECT_TRUE(read.committed) << read.error;
        return out;
    }

    static std::vector<std::string> Version(int v) {
        const std::string t = std::to_string(v);
        return {"{\"v\":" + t + "}", "{\"c\":" + t + "}", "{\"k\":" + t + "}"};
    }

    static int Done(const std::vector<platform::HttpRequestPtr>& reqs) {
        int n = 0;
        for (const auto& r : reqs) n += r->isDone() ? 1 : 0;
        return n;
    }

    // Waits until `n` works wait for the next commit.
    bool QueueReaches(std::size_t n) {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (server_->Service().Records().Waiting() != n && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        return server_->Service().Records().Waiting() == n;
    }

    // Holds the log's syncs; sends player 0's upload of version v and then, once its commit waits for
    // its sync, every other player's, which wait together for the next commit.
    void SendWhileTheFirstCommitIsHeld(int v, platform::HttpRequestPtr& first,
                                       std::vector<platform::HttpRequestPtr>& others) {
        disk_.Hold();
        first = Upload(0, v);
        ASSERT_TRUE(disk_.WaitForWaiting(1)) << "the first upload's commit never reached its sync";
        for (int p = 1; p < kPlayers; ++p) others.push_back(Upload(p, v));
        ASSERT_TRUE(QueueReaches(kPlayers - 1)) << "the other uploads did not queue behind the held commit";
    }

    TestDisk disk_; // before the server opens its database
    testsupport::ScratchDir scratch_{"websrv"};
    std::unique_ptr<WebServer> server_;
    platform::HttpClient client_;
    std::vector<int> uids_;
};

bool Acknowledged(const platform::HttpRequest& r) {
    return r.responseCode() == 200 && Split({200, r.text()}).json.value("result", false);
}

TEST_F(GroupCommitTest, UploadsThatArriveTogetherAreAnsweredOnlyOnceTheirCommitIsSynced) {
    const auto commitsBefore = server_->Service().Records().Commits();
    const int syncsBefore = disk_.Syncs();
    platform::HttpRequestPtr first;
    std::vector<platform::HttpRequestPtr> others;
    SendWhileTheFirstCommitIsHeld(1, first, others);
    std::this_thread::sleep_for(150ms);
    EXPECT_FALSE(first->isDone()) << "answered before its commit was synced";
    EXPECT_EQ(Done(others), 0);

    // The first commit's sync: its one upload is answered; the rest go into one commit whose sync waits.
    disk_.Allow(1);
    ASSERT_TRUE(first->Wait(10s));
    EXPECT_TRUE(Acknowledged(*first)) << first->text();
    ASSERT_TRUE(disk_.WaitForWaiting(1)) << "the uploads that waited were not written in the next commit";
    EXPECT_EQ(server_->Service().Records().Waiting(), 0u);
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(Done(others), 0) << "answered before their commit was synced";

    disk_.Allow(1);
    for (const auto& r : others) {
        ASSERT_TRUE(r->Wait(10s));
        EXPECT_TRUE(Acknowledged(*r)) << r->text();
    }
    EXPECT_EQ(server_->Service().Records().Commits() - commitsBefore, 2u);
    EXPECT_EQ(disk_.Syncs() - syncsBefore, 2);
    disk_.Release();
    for (int p = 0; p < kPlayers; ++p) EXPECT_EQ(Stored(p), Version(1)) << "player " << p;
}

// The commit of the uploads that waited is refused by the disk at its write or at its sync: each of
// them gets the failure an upload gets when it cannot be stored, none is kept, and the next upload
// is stored as soon as the disk takes it again.
TEST_F(GroupCommitTest, ACommitTheDiskRefusesRefusesEveryUploadInIt) {
    for (const TestDisk::Refuse refuse : {TestDisk::Refuse::Writes, TestDisk::Refuse::Syncs}) {
        const bool writes = refuse == TestDisk::Refuse::Writes;
        SCOPED_TRACE(writes ? "writes refused" : "syncs refused");
        const int v = writes ? 2 : 3;
        std::vector<std::vector<std::string>> before;
        for (int p = 0; p < kPlayers; ++p) before.push_back(Stored(p));
        platform::HttpRequestPtr first;
        std::vector<platform::HttpRequestPtr> others;
        SendWhileTheFirstCommitIsHeld(v, first, others);
        engine::LogCapture log;
        // The held commit's sync goes through; the refusal starts with the next commit.
        if (writes) {
            disk_.SetRefuse(refuse);
            disk_.Allow(1);
        } else {
            disk_.Allow(1);
            ASSERT_TRUE(first->Wait(10s));
            disk_.SetRefuse(refuse);
            disk_.Allow(1);
        }
        ASSERT_TRUE(first->Wait(10s));
        EXPECT_TRUE(Acknowledged(*first)) << first->text();
        for (const auto& r : others) {
            ASSERT_TRUE(r->Wait(10s));
            EXPECT_EQ(r->responseCode(), 500) << r->text();
            const auto answer = Split({500, r->text()});
            EXPECT_EQ(answer.json.value("result", true), false) << r->text();
            EXPECT_EQ(answer.json.value("act", 0), static_cast<int>(Refusal::NotStored)) << r->text();
        }
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "records not stored"));
        disk_.SetRefuse(TestDisk::Refuse::Nothing);
        disk_.Release();
        EXPECT_EQ(Stored(0), Version(v));
        for (int p = 1; p < kPlayers; ++p) EXPECT_EQ(Stored(p), before[static_cast<std::size_t>(p)]) << "player " << p;

        auto again = Upload(1, v);
        ASSERT_TRUE(again->Wait(10s));
        EXPECT_TRUE(Acknowledged(*again)) << again->text();
        EXPECT_EQ(Stored(1), Version(v));
    }
}

} // namespace
} // namespace webserver::test
