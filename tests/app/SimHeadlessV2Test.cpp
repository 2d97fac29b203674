// The headless presenter keeps the books the engine-v2 win presenter keeps, without its presentation: the
// same spin wins credited, the same hits counted at the same levels, the same batches settled (a big win
// settles, but not in free spins, where the count-up presents every win as a normal one), and the engine
// hears the count-up's end.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/SimHeadlessV2.h"
#include "core/events/EventBag.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/NetSyncSetting.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/GameObject.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/win/CoinAni_Std.h"

namespace Tarvo::Sim {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;

// What one presenter left behind after a spin's count-up.
struct Books {
    std::int64_t coins = 0;
    std::vector<int> acts;
    std::int64_t hits = 0, small = 0, normal = 0, big = 0, mega = 0, ultra = 0, noHits = 0, nsHits = 0, ends = 0;
    Lib::EnumWinLevel level = Lib::EnumWinLevel::Normal;
    friend bool operator==(const Books&, const Books&) = default;
};

struct Case {
    std::string name;
    std::int64_t win;
    int spinsBefore;        // spins already in the open batch
    std::int64_t wonBefore; // coins already won in it
    bool fs = false;        // a free spin
    bool waitServer = false;
    bool settles = false; // what the count-up does with the open batch
};

// Bet 100, win levels at 10, 25 and 50 bets, a batch of 20 spins or 40 bets of wins; the in-app server
// empties the batch it settles.
class HeadlessBooksV2 : public Lib::testing::GlobalDataFixture {
protected:
    HeadlessBooksV2() {
        gd().bigWin.rate = {10, 25, 50};
        gd().enumSceneState = Lib::EnumSceneState::Es_StageScene;
        gd().betMoney = 100;
        gd().netSync.syncSpinCnt = 20;
        gd().netSync.syncTotalBet = 40;
        gd().usr.pf = -1; // nothing of the player is written to the device
        sd = engine::GameObject::Create("StageSceneData")->AddComponent<StageScene_v2::StageSceneData>();
        sd->betMoney = 100;
        sd->uLocClass = &locClass;
        EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
            acts.push_back(gd().actID);
            sd->spinData.Reset();
        });
        EventBag::AddListening(EnumEvent::EvCaNg_PlayEn, [this] { ++ends; });
    }

    Books Play(const Case& c, bool headless) {
        gd().usr.uInfo.coin = 5000;
        gd().waitServer = c.waitServer;
        acts.clear();
        ends = 0;
        locClass = {};
        sd->hitCount = sd->smallHitCount = sd->normalHitCount = sd->bigWinCount = sd->megaWinCount = 0;
        sd->UltraWinCount = sd->noHitCount_analytics = 0;
        // A level left from the spin before, unlike any this spin reaches.
        sd->winLevel = c.win == 0 ? Lib::EnumWinLevel::Mega : Lib::EnumWinLevel::Normal;
        sd->stageState = c.fs ? (SS::Es_Play | SS::Es_FS) : SS::Es_Play;
        sd->spinData.Reset();
        sd->spinData.spinCnt = c.spinsBefore + 1;
        sd->spinData.gCoin = static_cast<int>(c.wonBefore + c.win);
        engine::GameObject* go = engine::GameObject::Create(headless ? "Headless" : "CoinAni");
        if (headless) go->AddComponent<HeadlessPresenterV2>();
        else go->AddComponent<StageScene_v2::Play::CoinAni_Std>();
        gd().lastWin = c.win;
        EventBag::Invoke(EnumEvent::EvNgCa_Check);
        EventBag::Invoke(EnumEvent::EvNgCa_PlaySt);
        e.RunFor(20);
        if (auto* ca = go->GetComponent<StageScene_v2::Play::CoinAni_Std>(); ca && ca->isPlaying) ca->CloseBigwin();
        e.RunFor(10);
        Books b{gd().usr.uInfo.coin,
                acts,
                sd->hitCount,
                sd->smallHitCount,
                sd->normalHitCount,
                sd->bigWinCount,
                sd->megaWinCount,
                sd->UltraWinCount,
                sd->noHitCount_analytics,
                locClass.analyticsData.nsHitCount,
                ends > 0 ? 1 : 0,
                sd->winLevel};
        e.DestroyImmediate(go);
        return b;
    }

    Lib::StageLocClass locClass;
    StageScene_v2::StageSceneData* sd = nullptr;
    std::vector<int> acts;
    int ends = 0;
};

TEST_F(HeadlessBooksV2, TheCountUpsBooksAreKeptAlikeWithoutItsScreen) {
    const Case cases[] = {
        {"no win, batch not due", 0, 5, 0},
        {"no win, the twentieth spin", 0, 19, 0, false, false, true},
        {"no win, the nineteenth spin", 0, 18, 0},
        {"no win while the server is awaited", 0, 2, 0, false, true, true},
        {"a win below the bet", 40, 2, 0},
        {"a win of the bet", 100, 2, 0},
        {"a win just short of forty bets won", 99, 2, 3900},
        {"a win that makes forty bets won", 100, 2, 3900, false, false, true},
        {"a win just short of a big win", 999, 0, 0},
        {"a big win settles", 1000, 0, 0, false, false, true},
        {"a mega win", 2500, 0, 0, false, false, true},
        {"an ultra win", 5000, 3, 0, false, false, true},
        {"a free spin's big win counts as normal and does not settle", 1000, 0, 0, true},
        {"a free spin's win that makes forty bets won", 100, 2, 3900, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Books real = Play(c, false);
        const Books headless = Play(c, true);
        EXPECT_EQ(headless, real);
        EXPECT_EQ(real.ends, 1);
        EXPECT_EQ(real.coins, 5000 + c.win);
        EXPECT_EQ(real.acts, c.settles ? std::vector<int>{11000} : std::vector<int>{});
    }
}

// The scatters' highlight ends a frame after it starts; played on the reels' time, as the reels' own
// does: not before its three seconds, and then a frame later.
TEST_F(HeadlessBooksV2, TheScattersHighlightEndsAtOnceOrOnTheReelsTime) {
    int ends = 0;
    EventBag::AddListening(EnumEvent::EvRgSc_PlayHighlightEn, [&ends] { ++ends; });
    for (const bool reelTime : {false, true}) {
        SCOPED_TRACE(reelTime ? "on the reels' time" : "at once");
        ends = 0;
        engine::GameObject* go = engine::GameObject::Create("Headless");
        auto* presenter = go->AddComponent<HeadlessPresenterV2>();
        if (reelTime) presenter->PlayScattersOnReelTime();
        EventBag::Invoke(EnumEvent::EvScRg_PlayHighlightSt);
        e.RunFrames(2);
        EXPECT_EQ(ends, reelTime ? 0 : 1);
        if (reelTime) {
            e.RunFor(2.9);
            EXPECT_EQ(ends, 0) << "ended before the reels' highlight would";
            e.RunFor(0.2);
            EXPECT_EQ(ends, 1);
        }
        e.RunFor(5);
        EXPECT_EQ(ends, 1) << "heard once";
        e.DestroyImmediate(go);
    }
}

} // namespace
} // namespace Tarvo::Sim
