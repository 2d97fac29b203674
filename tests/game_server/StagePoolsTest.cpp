#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StageActFixture.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/object/Engine.h"

namespace Tarvo::Lib {
namespace {

using testing::StageActFixture;

class StagePools : public StageActFixture {
protected:
    StagePools() {
        Enter();
        server().usr.uInfo.lev = 50;
        hub->pays = {0.5f, 0.2f, 0.1f};
        handler->sRef.bonus.minReward = {20, 40, 60};
        handler->sRef.bonus.payRate = {0.5f, 0.2f, 0.1f};
        handler->sRef.bonus.useBase = {0, 0, 1};
    }
    void LivePool(std::int64_t tbm) { liveStage().rClass[1]->sInfo.tbm = tbm; }
};

TEST_F(StagePools, BonusMoneyIsTheLargerOfPoolAndBase) {
    struct Case {
        std::int64_t tbm;
        int step;
        int bm;
    };
    const std::vector<Case> cases = {
        {10000000, 0, 25000000}, // pool 0.5 x 10,000,000 x 50 / 10 above base 20 x 5000 x 50
        {100000, 0, 5000000},    // pool 250,000: the base wins
        {-100000, 0, 5000000},   // a negative pool: the base
        {10000000, 2, 15000000}, // useBase: the base even though the pool would pay more
    };
    for (const Case& c : cases) {
        LivePool(c.tbm);
        EXPECT_EQ(handler->GetBm(c.step, 5000), c.bm) << c.tbm << " step " << c.step;
        EXPECT_EQ(stageCopy().rClass[1]->sInfo.tbm, c.tbm) << "the copy's pool is refreshed first";
    }
}

TEST_F(StagePools, UnitsAndCoins) {
    struct Case {
        int level;
        std::int64_t bm, tbm;
    };
    for (const Case& c : std::vector<Case>{{10, 1005, 1000}, {0, 1005, 0}, {1, -15, -150}}) {
        server().usr.uInfo.lev = c.level;
        EXPECT_EQ(handler->BmToTbm(c.bm), c.tbm) << c.level << " " << c.bm;
    }
    server().usr.uInfo.lev = 1;
    EXPECT_EQ(handler->TbmToBm(-15), -1);
    server().usr.uInfo.lev = 50;
    EXPECT_EQ(handler->TbmToBm(1000), 5000);
    handler->sRef.plotFervo.nTbm = {3, 7};
    EXPECT_EQ(handler->GetNBm(1), 350);
    EXPECT_ANY_THROW((void)handler->GetNBm(2));
}

TEST_F(StagePools, APoolDecreaseTakesTheUnitsOfTheCoinsAndNeverWraps) {
    stageCopy().rClass[2]->sInfo.tbm = 5000;
    handler->TbmDecrease(2, 1005); // at level 50: 1005 / 50 x 10 = 200 units
    EXPECT_EQ(stageCopy().rClass[2]->sInfo.tbm, 4800);
    EXPECT_EQ(stageCopy().rClass[1]->sInfo.tbm, 50000) << "only the room class named";
    stageCopy().rClass[2]->sInfo.tbm = StageInfo::kUnsetPool;
    EXPECT_THROW(handler->TbmDecrease(2, 50), std::range_error);
    EXPECT_EQ(stageCopy().rClass[2]->sInfo.tbm, StageInfo::kUnsetPool);
    EXPECT_THROW(handler->TbmDecrease(3, 50), std::out_of_range);
}

TEST_F(StagePools, UnsetPoolFailsInsteadOfWrapping) {
    LivePool(StageInfo::kUnsetPool);
    EXPECT_ANY_THROW((void)handler->GetBm(0, 5000));
}

TEST_F(StagePools, JackpotGradesByPoolOrBase) {
    stageCopy().rClass[1]->sInfo.tbm = 10000000;
    LivePool(1); // not refreshed here
    const std::vector<std::int64_t> grades = handler->GetRedist(5000);
    // base 20 x 250,000; pool 0.5 x 500,000,000 (no division by 10) / base 40 x 250,000 vs pool 0.2 x ...;
    // the last grade uses its base only.
    EXPECT_EQ(grades, (std::vector<std::int64_t>{250000000, 100000000, 15000000}));
}

TEST_F(StagePools, BigAppearWithinItsSpreadAndTheSharedDrawsUntouched) {
    handler->sRef.bonus.bigAppear = 100;
    handler->sRef.bonus.appearPer = 0.2f;
    engine::Random& rnd = engine::Engine::Get().random();
    rnd.InitState(42);
    const engine::Random::State before = rnd.GetState();
    for (int ms = 0; ms < 50; ++ms) {
        engine::Clock::SetUtcMs(1798367400000 + ms * 37);
        const int n = handler->GetBigAppear();
        EXPECT_GE(n, 80);
        EXPECT_LE(n, 120);
        EXPECT_EQ(handler->GetBigAppear(), n) << "the same millisecond gives the same count";
    }
    EXPECT_EQ(rnd.GetState(), before);
    handler->sRef.bonus.appearPer = 0;
    EXPECT_EQ(handler->GetBigAppear(), 100);
    handler->sRef.bonus.bigAppear = 10;
    handler->sRef.bonus.appearPer = 1.5f;
    for (int ms = 0; ms < 50; ++ms) {
        engine::Clock::SetUtcMs(1798367400000 + ms * 11);
        const int n = handler->GetBigAppear();
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 25);
    }
}

} // namespace
} // namespace Tarvo::Lib
