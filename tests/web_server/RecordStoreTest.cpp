// The record store's commits: the works that arrive while a commit is written go together in the
// next one, each kept or rolled back on its own, each caller answered once its commit is on disk.
#include "web_server/RecordStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/ScratchDir.h"

namespace webserver::test {
namespace {

using namespace std::chrono_literals;

class RecordStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = RecordStore::Open((scratch_.path / "records.db").string());
        ASSERT_TRUE(opened) << opened.error();
        store_ = std::move(*opened);
        const auto made = store_->Transact([&](RecordStore::Tx& tx) {
            uid_ = tx.CreatePlayer("lu", "dev-1");
            return uid_ > 0;
        });
        ASSERT_TRUE(made.committed) << made.error;
    }

    // Holds the store in a commit of its own until the returned promise is set, so that what is
    // started meanwhile waits for the next commit.
    std::thread HoldACommit(std::promise<void>& release) {
        auto held = release.get_future().share();
        std::promise<void> inside;
        auto entered = inside.get_future();
        std::thread t([this, held, &inside] {
            const auto out = store_->Transact([&](RecordStore::Tx& tx) {
                tx.SetStageComm(uid_, 1, "{\"held\":1}");
                inside.set_value();
                held.wait();
                return true;
            });
            EXPECT_TRUE(out.committed) << out.error;
        });
        entered.wait();
        return t;
    }

    // Waits until `n` works wait for the next commit.
    bool WaitForQueue(std::size_t n) const {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (store_->Waiting() < n && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
        return store_->Waiting() == n;
    }

    std::optional<std::string> Comm(int sno) {
        std::optional<std::string> out;
        const auto read = store_->Transact([&](RecordStore::Tx& tx) {
            out = tx.StageComm(uid_, sno);
            return true;
        });
        EXPECT_TRUE(read.committed) << read.error;
        return out;
    }

    testsupport::ScratchDir scratch_{"records"};
    std::unique_ptr<RecordStore> store_;
    int uid_ = 0;
};

TEST_F(RecordStoreTest, WorksThatArriveDuringACommitShareTheNextOne) {
    constexpr int kWorks = 16;
    std::promise<void> release;
    const auto before = store_->Commits();
    std::thread holder = HoldACommit(release);
    std::vector<std::thread> writers;
    std::vector<RecordStore::Outcome> outs(kWorks);
    for (int i = 0; i < kWorks; ++i)
        writers.emplace_back([&, i] {
            outs[static_cast<std::size_t>(i)] = store_->Transact([&](RecordStore::Tx& tx) {
                tx.SetStageComm(uid_, 100 + i, "{\"w\":" + std::to_string(i) + "}");
                return true;
            });
        });
    ASSERT_TRUE(WaitForQueue(kWorks));
    release.set_value();
    holder.join();
    for (auto& t : writers) t.join();

    EXPECT_EQ(store_->Commits() - before, 2u) << "the held commit, then the sixteen together";
    for (int i = 0; i < kWorks; ++i) {
        EXPECT_TRUE(outs[static_cast<std::size_t>(i)].committed) << i;
        EXPECT_EQ(Comm(100 + i), "{\"w\":" + std::to_string(i) + "}") << i;
    }
    EXPECT_EQ(Comm(1), "{\"held\":1}");
}

TEST_F(RecordStoreTest, AWorkThatFailsDeclinesOrThrowsRollsBackAloneInItsCommit) {
    enum class Ends { Kept, StatementFails, Declines, Throws };
    struct Case {
        int sno;
        Ends ends;
    };
    const std::vector<Case> cases = {{201, Ends::Kept}, {202, Ends::StatementFails}, {203, Ends::Declines},
                                     {204, Ends::Kept}, {205, Ends::Throws},         {206, Ends::Kept}};
    std::promise<void> release;
    const auto before = store_->Commits();
    std::thread holder = HoldACommit(release);
    std::vector<RecordStore::Outcome> outs(cases.size());
    std::vector<bool> thrown(cases.size(), false);
    std::vector<std::thread> works;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        works.emplace_back([&, i] {
            const Case c = cases[i];
            try {
                outs[i] = store_->Transact([&](RecordStore::Tx& tx) {
                    tx.SetStageComm(uid_, c.sno, "{\"w\":1}");
                    switch (c.ends) {
                    case Ends::Kept: return true;
                    case Ends::StatementFails: return tx.CreatePlayer("lu", "dev-1") > 0; // taken
                    case Ends::Declines: return false;
                    case Ends::Throws: throw std::runtime_error("work broke");
                    }
                    return true;
                });
            } catch (const std::runtime_error& e) {
                thrown[i] = std::string(e.what()) == "work broke";
            }
        });
        // In this order in the commit.
        ASSERT_TRUE(WaitForQueue(i + 1));
    }
    release.set_value();
    holder.join();
    for (auto& t : works) t.join();

    EXPECT_EQ(store_->Commits() - before, 2u);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case c = cases[i];
        SCOPED_TRACE(c.sno);
        const bool kept = c.ends == Ends::Kept;
        EXPECT_EQ(Comm(c.sno).has_value(), kept);
        EXPECT_EQ(thrown[i], c.ends == Ends::Throws);
        if (c.ends == Ends::Throws) continue;
        EXPECT_EQ(outs[i].committed, kept);
        if (c.ends == Ends::StatementFails) EXPECT_NE(outs[i].error.find("UNIQUE"), std::string::npos) << outs[i].error;
        else EXPECT_EQ(outs[i].error, "");
    }
}

} // namespace
} // namespace webserver::test
