#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LocalHandlerFixture.h"
#include "core/records/mission/DailyMissionReward.h"
#include "core/records/mission/MissionItemData.h"
#include "core/records/mission/WeeklyMissionData.h"
#include "core/settings/CommonSetting.h"

namespace Tarvo::Lib {
namespace {

// The fixture's clock: 2026-12-27, a Sunday (day 0 of the week), so today is 20261227.
class MissionAct : public testing::LocalHandlerFixture {
protected:
    MissionAct() {
        // Seven days; only Sunday's matters: the lobby mission (3 items) and stage 100's (2 items).
        gd().mission.assign(7, WeeklyMissionData{DailyMissionReward{}, {}});
        gd().mission[0] = WeeklyMissionData{
            DailyMissionReward{0, 5, 40, {0.5f, 1.5f, 2.0f}, {3, 3, 4}},
            {MissionDataNew{0, {MissionItemData{1, 10}, MissionItemData{2, 5}, MissionItemData{3, 1}}},
             MissionDataNew{100, {MissionItemData{4, 20}, MissionItemData{5, 2}}}}};
        gd().dailyMissionRewards = DailyMissionReward{1, 0, 0, {}, {1, 1}};
        gd().usr.uInfo.lev = 1;
        gd().common.baseLevel = 1;
        gd().usr.uInfo.exp = 0;
        gd().usr.uInfo.nExp = 1000;
    }
    void Mark() { mark_ = reports().size(); }
    [[nodiscard]] std::vector<std::string> Fresh() const {
        const std::vector<std::string> all = reports();
        return {all.begin() + static_cast<std::ptrdiff_t>(mark_), all.end()};
    }
    void ExpectFailed(int act, const std::string& m) {
        if (m.empty()) {
            EXPECT_EQ(Fresh(), (std::vector<std::string>{"local msg false : , actid " + std::to_string(act)}));
        } else {
            EXPECT_EQ(Fresh(),
                      (std::vector<std::string>{m, "local msg false : " + m + ", actid " + std::to_string(act)}));
        }
    }
    std::size_t mark_ = 0;
};

TEST_F(MissionAct, TheFirstProgressOfADayStartsANewMissionDay) {
    LocalHandler& h = server();
    h.usr.uExt.miDay = 20261226;
    h.usr.uExt.miComCnt = 4;
    h.usr.uExt.miCom = std::vector<std::int64_t>{1};
    h.usr.uExt.miSet[0] = 50505;
    h.usr.uExt.miGet[0] = 111;
    gd().stepA = 1;
    gd().stepB = 0;
    gd().missionVal = 7;
    Send(24000);
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(h.usr.uExt.miDay, 20261227);
    EXPECT_EQ(h.usr.uExt.miComCnt, 0);
    EXPECT_EQ(h.usr.uExt.miCom, (std::vector<std::int64_t>{0, 0})) << "sized by the rewards in force before";
    EXPECT_EQ(h.usr.uExt.miSet, (RecordMap<int, std::int64_t>{{100, 700}}));
    EXPECT_TRUE(h.usr.uExt.miGet.empty());
    EXPECT_EQ(gd().dailyMissionRewards, *gd().mission[0].info);
    ASSERT_EQ(gd().dailyMissionData.size(), 2u);
    EXPECT_EQ(gd().dailyMissionData.at(100), gd().mission[0].val[1]);
    EXPECT_TRUE(log_.Contains("change mday to 0"));
}

struct ProgressCase {
    const char* name;
    int stepA, stepB, val;
    std::int64_t word, want;
    const char* message; // nullptr: succeeds
};

TEST_F(MissionAct, ProgressStaysWithinItsItem) {
    const ProgressCase cases[] = {
        {"adds to its two digits", 0, 1, 3, 10203, 10503, nullptr},
        {"first item", 0, 0, 2, 10203, 30203, nullptr},
        {"an item stops at 99", 0, 1, 3, 19803, 19903, nullptr},
        {"an item at 99 keeps 99", 0, 2, 1, 99, 99, nullptr},
        {"mission index past today's", 2, 0, 1, 10203, 10203, "miSet stepA overflow. stepA 2, miSet 2"},
        {"item index past the mission's", 0, 3, 1, 10203, 10203, "miSet stepB overflow. stepB 3, mData 3"},
        {"negative item index", 0, -1, 1, 10203, 10203, "miSet stepB overflow. stepB -1, mData 3"},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHandler& h = server();
        h.usr.uExt.miDay = 20261227;
        h.usr.uExt.miSet[0] = c.word;
        gd().stepA = c.stepA;
        gd().stepB = c.stepB;
        gd().missionVal = c.val;
        gd().ty = 4;
        Mark();
        Send(24000);
        EXPECT_EQ(h.usr.uExt.miSet[0], c.want);
        if (c.message) {
            ExpectFailed(24000, c.message);
            EXPECT_EQ(gd().ty, 4);
        } else {
            EXPECT_TRUE(Fresh().empty());
            EXPECT_EQ(gd().ty, 0);
        }
    }
}

struct CollectCase {
    const char* name;
    std::int64_t miDay;
    int stepB;
    std::int64_t word, got;
    std::int64_t wantExp, wantGot;
    int wantCnt;
    const char* message;
};

TEST_F(MissionAct, ACompletedItemPaysItsExperienceOnce) {
    const CollectCase cases[] = {
        {"completed, not collected", 20261227, 1, 100600, 0, 40, 10, 1, nullptr},
        {"exactly at its need", 20261227, 1, 100500, 0, 40, 10, 1, nullptr},
        {"already collected", 20261227, 1, 100600, 10, 0, 10, 0, nullptr},
        {"below its need", 20261227, 1, 100400, 0, 0, 0, 0, nullptr},
        {"other day", 20261226, 1, 100600, 0, 0, 0, 0, "mission day mismatch. miday 20261226, today 20261227"},
        {"item outside the mission", 20261227, 3, 100600, 0, 0, 0, 0, ""},
    };
    for (const CollectCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHandler& h = server();
        h.usr.uInfo.exp = 0;
        h.usr.uInfo.nExp = 1000;
        gd().usr.uInfo.exp = 0;
        h.usr.uExt.miDay = c.miDay;
        h.usr.uExt.miComCnt = 0;
        h.usr.uExt.miSet[0] = c.word;
        h.usr.uExt.miGet[0] = c.got;
        gd().ty = 0;
        gd().stepA = 0;
        gd().stepB = c.stepB;
        Mark();
        Send(20300);
        EXPECT_EQ(h.usr.uInfo.exp, c.wantExp);
        EXPECT_EQ(h.usr.uExt.miGet[0], c.wantGot);
        EXPECT_EQ(h.usr.uExt.miComCnt, c.wantCnt);
        if (c.message) {
            ExpectFailed(20300, c.message);
            EXPECT_EQ(gd().usr.uInfo.exp, 0);
        } else {
            EXPECT_TRUE(Fresh().empty());
            EXPECT_EQ(gd().usr.uInfo.exp, c.wantExp);
        }
    }
}

TEST_F(MissionAct, CollectedExperienceAtTheNeedLevelsUpInsideTheAct) {
    LocalHandler& h = server();
    h.usr.uInfo.lev = 2;
    h.usr.uInfo.exp = 60;
    h.usr.uInfo.nExp = 100;
    gd().usr.uInfo.lev = 2;
    gd().usr.uInfo.exp = 60;
    gd().usr.uInfo.nExp = 100;
    h.usr.uExt.miDay = 20261227;
    h.usr.uExt.miSet[0] = 100000;
    gd().ty = 0;
    gd().stepA = 0;
    gd().stepB = 0;
    Send(20300);
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(h.usr.uInfo.lev, 3) << "act 11200 settled inside act 20300";
    EXPECT_EQ(h.usr.uInfo.exp, 0);
    EXPECT_EQ(gd().usr.uInfo.lev, 3);
    EXPECT_EQ(gd().usr.uInfo.exp, 0);
    EXPECT_EQ(gd().usr.uInfo.nExp, gd().GetNextExp(3));
    EXPECT_EQ(gd().ty, 0);
}

struct StepCase {
    const char* name;
    std::int64_t miDay;
    int step, miComCnt, lev;
    std::vector<std::int64_t> miCom;
    std::int64_t wantCoin;
    const char* message;
};

TEST_F(MissionAct, ARewardStepPaysOnceItsItemsAreCompleted) {
    // coinReward 5; step multipliers 0.5, 1.5, 2.0; steps need 3, 3 and 4 more items.
    const StepCase cases[] = {
        {"step 0, 2.5 rounds to the even 2", 20261227, 0, 3, 1, {0, 0, 0}, 1002, nullptr},
        {"step 0 at factor 3, 7.5 rounds to 8", 20261227, 0, 3, 3, {0, 0, 0}, 1008, nullptr},
        {"step 1 needs six items",
         20261227,
         1,
         5,
         1,
         {1, 0, 0},
         1000,
         "mission left complete count overflow. miComCnt 5, mission info cnt 6, step 1"},
        {"step 1 with six items", 20261227, 1, 6, 1, {1, 0, 0}, 1008, nullptr},
        {"a step already paid", 20261227, 1, 6, 1, {1, 1, 0}, 1000, "mission step already collected. step 1"},
        {"other day", 20261226, 0, 9, 1, {0, 0, 0}, 1000, "mission day mismatch. miday 20261226, today 20261227"},
        {"step outside the rewards", 20261227, 3, 99, 1, {0, 0, 0}, 1000, ""},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        gd().usr.uInfo.lev = c.lev;
        LocalHandler& h = server();
        h.usr.uInfo.coin = 1000;
        h.usr.uExt.miDay = c.miDay;
        h.usr.uExt.miComCnt = c.miComCnt;
        h.usr.uExt.miCom = c.miCom;
        gd().usr.uInfo.coin = 1000;
        gd().ty = 1;
        gd().stepA = c.step;
        Mark();
        Send(20200);
        EXPECT_EQ(h.usr.uInfo.coin, c.wantCoin);
        EXPECT_EQ(gd().usr.uInfo.coin, 1000) << "the missions module credits the coins";
        if (c.message) {
            ExpectFailed(20200, c.message);
            EXPECT_EQ(h.usr.uExt.miCom, c.miCom);
        } else {
            EXPECT_TRUE(Fresh().empty());
            EXPECT_EQ((*h.usr.uExt.miCom)[static_cast<std::size_t>(c.step)], 1);
        }
    }
}

TEST_F(MissionAct, ProgressOnANewDayBeforeAnyProgressActFailsTheCollect) {
    LocalHandler& h = server();
    h.usr.uExt.miDay = 20261226;
    gd().ty = 0;
    Mark();
    Send(20300);
    ExpectFailed(20300, "mission day mismatch. miday 20261226, today 20261227");
}

} // namespace
} // namespace Tarvo::Lib
