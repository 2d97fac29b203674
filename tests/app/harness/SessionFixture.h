#pragma once
// The sample stage as the game plays it: the shipped game data, stage info and bundle, and a player
// whose home folder belongs to the test and goes with it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <unistd.h>

#include "app/harness/StageSession.h"
#include "engine/base/Clock.h"
#include "support/ScratchDir.h"

namespace Tarvo::StageScene_v2::testing {

class SessionFixture : public ::testing::Test {
protected:
    SessionFixture() {
        home_ = std::filesystem::temp_directory_path() / testsupport::ScratchName("tarvo-session", true);
        std::filesystem::remove_all(home_);
    }
    ~SessionFixture() override {
        session_.reset();
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    // A new player, or with `returning` the one whose records the home folder keeps; the plain sample
    // stage unless `stage` names another.
    StageSession& Start(std::int32_t seed, bool returning = false, int stage = 1300) {
        StageSessionOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = home_.string();
        o.seed = seed;
        o.stage = stage;
        o.returning = returning;
        o.clockUtcMs = kDay;
        session_ = std::make_unique<StageSession>(o);
        auto entered = session_->Enter();
        EXPECT_TRUE(entered) << entered.error();
        return *session_;
    }

    // The tests' own day, so a seed replays the same session.
    static inline const std::int64_t kDay = engine::Clock::ToUnixMs(
        engine::DateTime{.year = 2026, .month = 12, .day = 27, .hour = 12});

    std::filesystem::path home_;
    std::unique_ptr<StageSession> session_;
};

} // namespace Tarvo::StageScene_v2::testing
