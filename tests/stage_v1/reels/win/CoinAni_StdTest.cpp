#include "stage_v1/reels/win/CoinAni_Std.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/settings/BigwinSetting.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "stage_v1/StageV1Components.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/reels/highlight/Effect.h"
#include "stage_v1/reels/presentation/Display.h"

namespace Tarvo::StageScene::Play {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;
using Lib::EnumWinLevel;

// An engine-v1 hub with the win presenter: bet 100, rates [10, 25, 50], 2 coins below 5 bets and 3 from
// there, a batch of 20 spins or 4 bets of wins. The in-app server is a listener of EvNet_Send that
// records the act and empties the batch, as the server does.
class CoinAniV1 : public Lib::testing::GlobalDataFixture {
protected:
    void Hear(EnumEvent ev, std::string name) {
        EventBag::AddListening(ev, [this, name] { events.push_back(name); });
    }
    CoinAniV1() {
        gd().usr.uInfo.coin = 1000;
        gd().bigWin.rate = {10, 25, 50};
        gd().bigWin.coinCnt = {2, 3};
        gd().bigWin.coinRate = {0, 5};
        gd().bigWin.changeTime = {2, 1, 1};
        gd().bigWin.skipTime = {1, 2, 3};
        gd().enumSceneState = Lib::EnumSceneState::Es_StageScene;
        gd().betMoney = 100;
        sd = engine::GameObject::Create("StageSceneData")->AddComponent<StageSceneData>();
        sd->betMoney = 100;
        sd->uLocClass = &locClass;
        sd->stageState = SS::Es_Play;
        EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
            events.push_back("EvNet_Send");
            acts.push_back(gd().actID);
            sd->spinData.Reset();
        });
        for (auto [ev, name] : std::vector<std::pair<EnumEvent, std::string>>{
                 {EnumEvent::EvUI_SpinEnd, "EvUI_SpinEnd"},
                 {EnumEvent::EvCaUI_SpinEnd, "EvCaUI_SpinEnd"},
                 {EnumEvent::EvUI_SpinbarOn, "EvUI_SpinbarOn"},
                 {EnumEvent::EvUI_SpinbarOff, "EvUI_SpinbarOff"},
                 {EnumEvent::EvUI_TotalWin, "EvUI_TotalWin"},
                 {EnumEvent::EvCaNg_PlayEn, "EvCaNg_PlayEn"},
                 {EnumEvent::EvCaNg_PlayFSEn, "EvCaNg_PlayFSEn"},
                 {EnumEvent::EvCa_PlayEn, "EvCa_PlayEn"},
                 {EnumEvent::EvBnNg_PlayBonusEn, "EvBnNg_PlayBonusEn"},
                 {EnumEvent::EvTop_CoinChange, "EvTop_CoinChange"},
                 {EnumEvent::EvSn_SkipBigwin, "EvSn_SkipBigwin"},
             })
            Hear(ev, name);
    }

    CoinAni_Std& Make() {
        engine::GameObject* go = engine::GameObject::Create("CoinAni");
        go->SetActive(false);
        ca = go->AddComponent<CoinAni_Std>();
        ca->normalMoneyText = engine::GameObject::Create("normalMoney", go)->AddComponent<engine::Text>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* c = engine::GameObject::Create("coin" + std::to_string(i), go);
            c->SetActive(false);
            ca->coins.push_back(c->AddComponent<engine::Animator>());
        }
        ca->bigwinAnimator = engine::GameObject::Create("banner", go)->AddComponent<engine::Animator>();
        ca->coinParticle = engine::GameObject::Create("shower", go)->AddComponent<engine::ParticleSystem>();
        ca->bigwinMoneyText = engine::GameObject::Create("bigMoney", go)->AddComponent<engine::Text>();
        ca->closeButton = engine::GameObject::Create("close", go)->AddComponent<engine::Button>();
        ca->setSkipTime = [this](float t) { skipTimes.push_back(t); };
        go->SetActive(true);
        return *ca;
    }

    // The engine's spin end and coin action for a spin that won `win`.
    void SpinEnd(std::int64_t win) {
        gd().lastWin = win;
        ++sd->spinData.spinCnt;
        sd->spinData.gCoin += win;
        EventBag::Invoke(EnumEvent::EvNgCa_Check);
        EventBag::Invoke(EnumEvent::EvNgCa_PlaySt);
        EventBag::Invoke(EnumEvent::EvCa_Bigwin);
    }
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    void Settle() {
        e.RunFor(20);
        if (ca->isPlaying) ca->CloseBigwin();
        e.RunFor(5);
    }

    Lib::StageLocClass locClass;
    StageSceneData* sd = nullptr;
    CoinAni_Std* ca = nullptr;
    std::vector<std::string> events;
    std::vector<int> acts;
    std::vector<float> skipTimes;
};

// Thresholds 1000, 2500, 5000 for bet 100: each reached at its value; with boost spins left the
// threshold is boMulti × (rate × bet) rounded half to even (0.0025 × 1000 = 2.5 -> 2; × 2500 = 6.25).
TEST_F(CoinAniV1, LevelThresholdsAtEqualityAndBoostScaling) {
    struct Row {
        std::int64_t win;
        int boCnt;
        float boMulti;
        EnumWinLevel want;
    };
    const Row rows[] = {
        {999, 0, 1, EnumWinLevel::Normal},     {1000, 0, 1, EnumWinLevel::Big},
        {2499, 0, 1, EnumWinLevel::Big},       {2500, 0, 1, EnumWinLevel::Mega},
        {4999, 0, 1, EnumWinLevel::Mega},      {5000, 0, 1, EnumWinLevel::Ultra},
        {1999, 1, 2, EnumWinLevel::Normal},    {2000, 1, 2, EnumWinLevel::Big},
        {1, 1, 0.0025f, EnumWinLevel::Normal},                                      // Big at 2.5 -> 2 (to even), not 3
        {2, 1, 0.0025f, EnumWinLevel::Big},    {6, 1, 0.0025f, EnumWinLevel::Mega}, // 6.25 -> 6
        {1000, 1, 2, EnumWinLevel::Normal}, // boost spins left lift the threshold
        {1000, 0, 2, EnumWinLevel::Big},    // without boost spins the multiplier is not used
    };
    Make();
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.win << " boCnt " << r.boCnt << " x" << r.boMulti);
        sd->winLevel = EnumWinLevel::Ultra;
        gd().usr.uExt.boCnt = r.boCnt;
        sd->boMulti = r.boMulti;
        gd().lastWin = r.win;
        EventBag::Invoke(EnumEvent::EvNgCa_Check);
        EXPECT_EQ(sd->winLevel, r.want);
    }
}

struct SettleRow {
    const char* name;
    std::int64_t win;
    int spinsBefore;
    std::int64_t gCoinBefore;
    bool buLevUp = false, bsLevUp = false, waitServer = false;
    bool settles = false;
};

// The batch goes for settlement on its spin count, its won coins and waiting level-ups only: neither a
// big win nor a waiting server settles it here.
const SettleRow kSettleRows[] = {
    {"no win, 19th spin", 0, 18, 0},
    {"no win, 20th spin", 0, 19, 0, false, false, false, true},
    {"won coins just below 4 bets", 99, 2, 300},
    {"won coins at 4 bets", 100, 2, 300, false, false, false, true},
    {"big win alone", 1000, 0, -1000},
    {"ultra win alone", 5000, 0, -5000},
    {"waiting server alone", 0, 3, 0, false, false, true, false},
    {"player level-up waits", 0, 0, 0, true, false, false, true},
    {"stage level-up waits", 50, 0, 0, false, true, false, true},
};

TEST_F(CoinAniV1, SettlementConditions) {
    Make();
    for (const SettleRow& r : kSettleRows) {
        SCOPED_TRACE(r.name);
        acts.clear();
        sd->spinData.Reset();
        sd->spinData.spinCnt = r.spinsBefore;
        sd->spinData.gCoin = r.gCoinBefore;
        gd().buLevUp = r.buLevUp, gd().bsLevUp = r.bsLevUp, gd().waitServer = r.waitServer;
        SpinEnd(r.win);
        EXPECT_EQ(acts, r.settles ? std::vector<int>{11000} : std::vector<int>{});
        Settle();
    }
}

// The same rows through the one call a presenter without a screen makes: the books come out alike, and
// a spin that won nothing counts both its no-hit counters and ends before its batch goes.
TEST_F(CoinAniV1, BooksKeptAtOnceSettleByTheSameRows) {
    for (const SettleRow& r : kSettleRows) {
        SCOPED_TRACE(r.name);
        acts.clear();
        events.clear();
        sd->spinData.Reset();
        sd->spinData.spinCnt = r.spinsBefore + 1;
        sd->spinData.gCoin = r.gCoinBefore + r.win;
        gd().buLevUp = r.buLevUp, gd().bsLevUp = r.bsLevUp, gd().waitServer = r.waitServer;
        gd().lastWin = r.win;
        sd->winLevel = CoinAni_Std::EngineWinLevel(*sd, gd(), {10, 25, 50});
        const int misses = sd->noHitCount;
        const std::uint32_t missesSeen = sd->noHitCount_analytics;
        (void)CoinAni_Std::KeepEngineBooks(sd, gd(), r.win, 100, false, [this] { events.push_back("end"); });
        EXPECT_EQ(acts, r.settles ? std::vector<int>{11000} : std::vector<int>{});
        EXPECT_EQ(sd->noHitCount - misses, r.win == 0 ? 1 : 0);
        EXPECT_EQ(sd->noHitCount_analytics - missesSeen, r.win == 0 ? 1u : 0u);
        std::vector<std::string> expected;
        if (r.win == 0) expected.push_back("end");
        if (r.settles) expected.push_back("EvNet_Send");
        EXPECT_EQ(events, expected);
    }
}

TEST_F(CoinAniV1, AnEmptyBatchIsNeverSent) {
    Make();
    gd().buLevUp = true;
    gd().lastWin = 0;
    EventBag::Invoke(EnumEvent::EvNgCa_Check);
    EventBag::Invoke(EnumEvent::EvNgCa_PlaySt);
    e.RunFrames(2);
    EXPECT_TRUE(acts.empty());
}

// A spin with no win ends without switching the spin bar on: the spin end at once, the engine's end on
// the next frame, both no-hit counters counted.
TEST_F(CoinAniV1, NoWinRaisesSpinEndAndThePlayEndNextFrame) {
    Make();
    sd->noHitCount = 4;
    SpinEnd(0);
    EXPECT_EQ(events, (std::vector<std::string>{"EvUI_SpinEnd"}));
    e.RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"EvUI_SpinEnd", "EvCaNg_PlayEn"}));
    EXPECT_EQ(sd->noHitCount, 5);
    EXPECT_EQ(sd->noHitCount_analytics, 1u);
}

// In free spins every win is shown as Normal (no show), yet the spin end tells the bar the stage level.
TEST_F(CoinAniV1, FreeSpinWinsAreAlwaysNormal) {
    Make();
    sd->stageState = SS::Es_Play | SS::Es_FS;
    SpinEnd(5000);
    EXPECT_EQ(sd->winLevel, EnumWinLevel::Ultra);
    EXPECT_FALSE(ca->isPlaying);
    EXPECT_EQ(sd->UltraWinCount, 0u);
    EXPECT_EQ(Count("EvCaUI_SpinEnd"), 1);
    EXPECT_EQ(Count("EvUI_SpinEnd"), 0);
    EXPECT_EQ(locClass.analyticsData.nsHitCount, 0);
}

// A win past 2^31 coins is credited whole.
TEST_F(CoinAniV1, AWinPastThirtyTwoBitsIsCreditedWhole) {
    Make();
    const std::int64_t win = std::int64_t{3'000'000'000};
    SpinEnd(win);
    EXPECT_EQ(gd().usr.uInfo.coin, 1000 + win);
    EXPECT_EQ(ca->targetMoney, win);
    gd().coinAniMoney = std::int64_t{5'000'000'000};
    Settle();
    EventBag::Invoke(EnumEvent::EvCa_PlaySt);
    EXPECT_EQ(gd().usr.uInfo.coin, 1000 + win + std::int64_t{5'000'000'000});
}

struct ZeroRow {
    const char* name;
    SS pre, next, now;
    const char* end;
};

// An outside amount of 0 raises only its end, one frame later, by the free-spin states alone.
TEST_F(CoinAniV1, AnOutsideAmountOfZeroRaisesOnlyItsEnd) {
    const ZeroRow rows[] = {
        {"free spins end", SS::Es_FS, SS::Es_Play, SS::Es_Play, "EvCaNg_PlayFSEn"},
        {"free spins go on", SS::Es_FS, SS::Es_FS, SS::Es_Play, "EvCa_PlayEn"},
        {"no free spins", SS::Es_Play, SS::Es_Play, SS::Es_Play, "EvCa_PlayEn"},
        {"free spins end in a bonus game", SS::Es_FS, SS::Es_Play, SS::Es_BonusGame, "EvCaNg_PlayFSEn"},
    };
    Make();
    for (const ZeroRow& r : rows) {
        SCOPED_TRACE(r.name);
        events.clear();
        sd->preState = r.pre, sd->nextState = r.next, sd->stageState = r.now;
        gd().coinAniMoney = 0;
        EventBag::Invoke(EnumEvent::EvCa_PlaySt);
        EXPECT_TRUE(events.empty());
        e.RunFrames(1);
        EXPECT_EQ(events, (std::vector<std::string>{r.end}));
    }
}

// A bonus game's count-up always raises the bonus end.
TEST_F(CoinAniV1, ABonusGameCountUpRaisesTheBonusEnd) {
    Make();
    sd->stageState = SS::Es_Play | SS::Es_BonusGame;
    sd->bonusState = StageKernel::EnumBonusState::Es_CustomResult;
    gd().coinAniMoney = 300;
    EventBag::Invoke(EnumEvent::EvCa_PlaySt);
    e.RunFrames(2);
    EXPECT_EQ(Count("EvBnNg_PlayBonusEn"), 1);
    EXPECT_EQ(Count("EvCa_PlayEn"), 0);
}

// Free spins of a stage that shows their total fly no coins: the top bar hears nothing from here.
TEST_F(CoinAniV1, FreeSpinsWithATotalFlyNoCoins) {
    Make();
    sd->stageState = SS::Es_Play | SS::Es_FS;
    sd->jsonRule_Engine.rule.bonusFS.totalMoney = true;
    SpinEnd(300);
    e.RunFor(5);
    EXPECT_EQ(Count("EvTop_CoinChange"), 0);
    sd->jsonRule_Engine.rule.bonusFS.totalMoney = false;
    SpinEnd(300);
    e.RunFor(5);
    EXPECT_EQ(Count("EvTop_CoinChange"), 1);
}

struct SkipRow {
    std::int64_t win;
    EnumWinLevel phase; // the phase skipped from
    float skipTime;
    EnumWinLevel after; // the phase right after the skip
};

// The skip table: from Big to the level reached, from Mega to Ultra or the close, from Ultra to the close.
TEST_F(CoinAniV1, SkipTable) {
    const SkipRow rows[] = {
        {1000, EnumWinLevel::Big, 1, EnumWinLevel::Normal}, {2500, EnumWinLevel::Big, 2, EnumWinLevel::Mega},
        {5000, EnumWinLevel::Big, 3, EnumWinLevel::Ultra},  {2500, EnumWinLevel::Mega, 2, EnumWinLevel::Normal},
        {5000, EnumWinLevel::Mega, 3, EnumWinLevel::Ultra}, {5000, EnumWinLevel::Ultra, 3, EnumWinLevel::Normal},
    };
    Make();
    for (const SkipRow& r : rows) {
        SCOPED_TRACE(testing::Message() << r.win << " from " << static_cast<int>(r.phase));
        SpinEnd(r.win);
        for (int i = 0; i < 2000 && ca->currentPlayLevel != r.phase; ++i) e.RunFrames(1);
        ASSERT_EQ(ca->currentPlayLevel, r.phase);
        skipTimes.clear();
        events.clear();
        EventBag::Invoke(EnumEvent::EvCa_Skip);
        EXPECT_EQ(ca->currentPlayLevel, r.after);
        EXPECT_EQ(skipTimes, std::vector<float>{r.skipTime});
        EXPECT_EQ(Count("EvSn_SkipBigwin"), 1);
        Settle();
    }
}

// The earlier skip: from the big phase of a mega win it shows the mega threshold and plays the mega
// phase with its normal wait, with no music skip time.
TEST_F(CoinAniV1, TheEarlierSkipGivesTheNextPhaseItsWait) {
    Make();
    SpinEnd(3000);
    ASSERT_EQ(ca->currentPlayLevel, EnumWinLevel::Big);
    skipTimes.clear();
    ca->EvCa_Skip_old();
    EXPECT_EQ(ca->currentPlayLevel, EnumWinLevel::Mega);
    EXPECT_EQ(ca->bigwinMoneyText->text(), "2,500");
    EXPECT_TRUE(skipTimes.empty());
    e.RunFor(0.5);
    EXPECT_EQ(ca->currentPlayLevel, EnumWinLevel::Mega) << "the mega wait is 1 s";
    e.RunFor(0.6);
    EXPECT_EQ(ca->currentPlayLevel, EnumWinLevel::Normal);
    Settle();
}

TEST_F(CoinAniV1, SkippingWithNoShowOnlyStopsThePhase) {
    Make();
    EventBag::Invoke(EnumEvent::EvCa_Skip);
    EXPECT_TRUE(skipTimes.empty());
    EXPECT_EQ(Count("EvSn_SkipBigwin"), 0);
}

// The free count-up routine: whole-coin steps a frame, the end shown once the time has passed.
TEST_F(CoinAniV1, TheFreeCountUpEndsOnItsAmount) {
    Make();
    engine::Text* t = engine::GameObject::Create("t")->AddComponent<engine::Text>();
    ca->StartCoroutine(CoinAni_Std::MoneyChangeCor(engine::Ref<engine::Text>(t), 100, 700, 1.0f));
    EXPECT_EQ(t->text(), "100");
    e.RunFor(0.5);
    EXPECT_NE(t->text(), "100");
    EXPECT_NE(t->text(), "700");
    e.RunFor(0.6);
    EXPECT_EQ(t->text(), "700");
}

// The reels' presentation parts register under this engine's scope, never over the other engine's.
TEST(ReelPresentationV1, RegistersUnderItsScope) {
    Tarvo::StageScene::RegisterStageV1Components();
    const auto& r = engine::ComponentRegistry::Global();
    for (const char* name : {"v1:CoinAni_Std", "v1:EffectPlay", "v1:LineControl", "v1:LineControl1", "v1:Display",
                             "v1:Train", "v1:Gauge", "v1:Effect"}) {
        SCOPED_TRACE(name);
        const engine::ComponentType* type = r.Find(name);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->key, name);
        EXPECT_EQ(type->scope, "v1");
    }
}

} // namespace
} // namespace Tarvo::StageScene::Play
