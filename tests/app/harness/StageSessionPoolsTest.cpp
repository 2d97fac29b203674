// Every shipped stage feeds its room class's pools on a paid spin: the share of the stake its bonus
// block names, at the pool factor of the level row in force; and each room class has its own rows.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/harness/SessionFixture.h"
#include "app/harness/StageSession.h"
#include "core/records/user/UserStageData.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {
namespace {

class StageSessionPools : public testing::SessionFixture {};

struct StagePool {
    int stage;
    double stackRate;     // the bonus block's share of the stake
    double poolShare = 1; // of it, what the stage pool takes; the second pool the rest (level-first stages)
};

// In every room class: the stake's share goes into that class's pool (split with the second pool on the
// level-first stages), and the free spins keep the hit-rate bands of the first class (a class the stage
// info gives no row of plays without them).
TEST_F(StageSessionPools, EveryStageFeedsItsPoolAndBandsItsFreeSpinsInEveryRoomClass) {
    const StagePool stages[] = {{100, 0.05},      {200, 0.05},        {300, 0.05},  {600, 0.05},  {700, 0.05},
                                {800, 0.05, 0.8}, {900, 0.05},        {1000, 0.05}, {1100, 0.05}, {1200, 0.05},
                                {1300, 0.0},      {1500, 0.05, 0.75}, {1800, 0.32}};
    for (const StagePool& p : stages) {
        std::vector<float> firstBands;
        for (int roomClass = 0; roomClass < 3; ++roomClass) {
            SCOPED_TRACE("stage " + std::to_string(p.stage) + ", room class " + std::to_string(roomClass));
            session_.reset();
            StageSessionOptions o;
            o.dataDir = TARVO_DEFAULT_DATA_DIR;
            o.homeDir = home_.string();
            o.stage = p.stage;
            o.roomClass = roomClass;
            o.clockUtcMs = kDay;
            session_ = std::make_unique<StageSession>(o);
            auto entered = session_->Enter();
            ASSERT_TRUE(entered) << entered.error();
            StageSceneData* hub = session_->Hub();
            ASSERT_NE(hub, nullptr);
            // An unset pool starts from nothing when it is first paid into.
            const bool unset = hub->ClassInfo().tbm == Lib::StageInfo::kUnsetPool;
            const std::int64_t before = unset ? 0 : hub->ClassInfo().tbm;
            const bool unset2 = hub->ClassInfo().tbm2 == Lib::StageInfo::kUnsetPool;
            const std::int64_t before2 = unset2 ? 0 : hub->ClassInfo().tbm2;
            const int rate = hub->gData->currentBetRate;
            EXPECT_EQ(rate, roomClass == 0 ? 1 : roomClass == 1 ? 10 : 100);
            engine::LogCapture lines;
            hub->SaveMoney();
            EXPECT_FALSE(lines.Contains(engine::LogType::Warning, "no pool factor"));
            // Tenths of a coin per player level: the share of each line's bet unit.
            const double all = p.stackRate * 10 * hub->lineCount * rate;
            const auto share = static_cast<std::int64_t>(std::nearbyint(all * p.poolShare));
            EXPECT_EQ(hub->ClassInfo().tbm - before, share);
            if (p.poolShare < 1) {
                const auto second = static_cast<std::int64_t>(std::nearbyint(all * (1 - p.poolShare)));
                EXPECT_EQ(hub->ClassInfo().tbm2 - before2, second);
                EXPECT_GT(second, 0);
            }
            if (roomClass == 0) firstBands = hub->fsHitPer;
            EXPECT_FALSE(hub->fsHitPer.empty());
            EXPECT_EQ(hub->fsHitPer, firstBands);
            EXPECT_EQ(hub->fsMaxRegenCnt.size(), hub->fsHitPer.size());
        }
    }
}

} // namespace
} // namespace Tarvo::StageScene_v2
