#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/EventBag.h"
#include "core/util/UtilArray.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "stage_v2/StageV2Components.h"
#include "stage_v2/data/StageHubFixture.h"
#include "stage_v2/reels/anticipation/EffectReel_2Hit.h"
#include "stage_v2/reels/anticipation/EffectReel_LockReel.h"
#include "stage_v2/reels/anticipation/EffectReel_Std.h"
#include "stage_v2/reels/anticipation/IReelGroup.h"
#include "stage_v2/reels/group/ReelGroup_Std.h"
#include "stage_v2/reels/highlight/Effect.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Lib::EnumEvent;
using H = EnumReelHighlightType;
using Grid = EffectReel::Grid;

enum class Kind { Std, TwoHit, Lock };

std::string Name(Kind k) { return k == Kind::Std ? "Std" : k == Kind::TwoHit ? "2Hit" : "LockReel"; }

class CountingGroup : public IReelGroup {
public:
    int fast = 0, normal = 0;
    void Init() override {}
    void InitView() override {}
    void SpinFast() override { ++fast; }
    void SpinNormal() override { ++normal; }
    void SpinEnd() override {}
};

// Symbols on the given reels, one row each.
Grid On(const std::vector<int>& reels, int n = 5) {
    Grid g(static_cast<std::size_t>(n));
    for (int r : reels) g[static_cast<std::size_t>(r)].push_back(1);
    return g;
}

// Five reels of table lengths [20, 25, 30, 35, 40], speeds 20 and 30 cells per second, scatter pay from
// three symbols, scatter appear reels 2, 3 and 4, and a highlight on every reel for both features.
class Anticipation : public StageScene_v2::testing::StageHubFixture {
protected:
    static constexpr int kScatter = 8;

    Anticipation() {
        SetTables({20, 25, 30, 35, 40});
        sd->baseRule = &sd->jsonRule_Engine.rule.ns;
        sd->jsonRule_Pay.payNS.scatter.pay = {0, 0, 0, 5, 20, 100};
        sd->jsonRule_Symbol.scatterId = kScatter;
        sd->jsonRule_Symbol.bonusId = 9;
        sd->opState = EnumStageOption::Eo_Scatter;
        sd->optSlotWidth = 100;
        sd->optSlotHeight = 80;
        sd->features.setSoundType = [this](int t) { soundType = t; };
        for (auto [ev, name] : {std::pair{EnumEvent::EvSn_Play, "play"}, {EnumEvent::EvSn_Stop, "stop"}})
            Lib::EventBag::AddListening(
                ev, [this, n = std::string(name)] { sounds.push_back(n + " " + std::to_string(soundType)); });
        for (int i = 0; i < 5; ++i) {
            bonusLights.push_back(engine::GameObject::Create("Bonus" + std::to_string(i))->AddComponent<Effect>());
            scatterLights.push_back(engine::GameObject::Create("Scatter" + std::to_string(i))->AddComponent<Effect>());
        }
    }

    void SetTables(std::vector<int> tables) {
        ReelOption o;
        o.top = 1;
        o.bottom = 1;
        o.normalSpeed = 20;
        o.fastSpeed = 30;
        o.stripSlotCnt.assign(tables.size(), 3);
        o.slotCnt = std::move(tables);
        sd->jsonRule_Engine.rule.ns.reel = o;
        sd->jsonRule_Engine.rule.fs.reel = o;
    }

    EffectReel* Make(Kind kind, H mode, bool bonusRule = false) {
        engine::GameObject* go = engine::GameObject::Create("EffectReel");
        EffectReel* rh = nullptr;
        switch (kind) {
        case Kind::Std: rh = go->AddComponent<EffectReel_Std>(); break;
        case Kind::TwoHit: rh = go->AddComponent<EffectReel_2Hit>(); break;
        case Kind::Lock: rh = go->AddComponent<EffectReel_LockReel>(); break;
        }
        rh->type = mode;
        rh->scatterReelType = EnumReelHighlightRuleType::All;
        rh->scatterAppearReal = {2, 3, 4};
        for (Effect* e : scatterLights) rh->scatterHighlights.emplace_back(e);
        if (bonusRule) {
            rh->bonusReelType = EnumReelHighlightRuleType::All;
            rh->bonusAppearReal = {2, 3, 4};
            for (Effect* e : bonusLights) rh->bonusHighlights.emplace_back(e);
        }
        rh->Init(sd->jsonRule_Engine.rule.ns.reel, &group);
        rh->NormalSpin();
        return rh;
    }

    std::vector<int> Lengths(EffectReel* rh, const Grid& scatter, const Grid& bonus = On({})) {
        rh->SetCurrent(bonus, scatter);
        return sd->pReelSlotCount;
    }

    [[nodiscard]] std::vector<int> Lit(const std::vector<Effect*>& lights) const {
        std::vector<int> lit;
        for (std::size_t i = 0; i < lights.size(); ++i)
            if (lights[i]->isPlaying) lit.push_back(static_cast<int>(i));
        return lit;
    }

    CountingGroup group;
    std::vector<Effect*> bonusLights, scatterLights;
    int soundType = 0;
    std::vector<std::string> sounds;
};

TEST_F(Anticipation, ScrollLengthsByKindAndMode) {
    struct Case {
        Kind kind;
        H mode;
        std::vector<int> scatterReels;
        bool freeSpins;
        std::vector<int> lengths;
    };
    const std::vector<int> plain{20, 25, 30, 35, 40};
    std::vector<Case> cases = {
        {Kind::Std, H::Eh_None, {0, 2}, false, plain},
        {Kind::TwoHit, H::Eh_None, {0, 2}, false, plain},
        {Kind::Std, H::Eh_Current, {0, 2}, false, {20, 50, 55, 75, 95}},
        {Kind::TwoHit, H::Eh_Current, {0, 2}, false, {20, 25, 30, 50, 70}},
        {Kind::Std, H::Eh_Next, {0, 2}, false, {20, 25, 30, 50, 55}},
        {Kind::TwoHit, H::Eh_Next, {0, 2}, false, {20, 25, 30, 70, 110}},
        {Kind::Std, H::Eh_Extra, {0, 2}, false, {20, 25, 30, 35, 65}},
        {Kind::TwoHit, H::Eh_Extra, {0, 2}, false, {20, 25, 30, 35, 65}},
        {Kind::Std, H::Eh_Extra, {0, 2}, true, plain},
        {Kind::TwoHit, H::Eh_Extra, {0, 2}, true, plain},
        {Kind::Lock, H::Eh_None, {0, 2}, false, {20, 25, 30, 35, 75}},
        {Kind::Lock, H::Eh_Extra, {0, 2}, true, {20, 25, 30, 35, 75}},
        {Kind::Std, H::Eh_Next, {0, 3}, false, {20, 25, 30, 35, 55}},
        {Kind::TwoHit, H::Eh_Next, {0, 3}, false, {20, 25, 30, 35, 75}},
    };
    // No symbols at all: every kind in every mode scrolls the table lengths.
    for (Kind k : {Kind::Std, Kind::TwoHit, Kind::Lock})
        for (H m : {H::Eh_None, H::Eh_Current, H::Eh_Next, H::Eh_Extra}) cases.push_back({k, m, {}, false, plain});
    for (const Case& c : cases) {
        sd->enumStageState = c.freeSpins ? EnumStageSceneState::Es_FS : EnumStageSceneState::Es_Play;
        sd->baseRule = c.freeSpins ? &sd->jsonRule_Engine.rule.fs : &sd->jsonRule_Engine.rule.ns;
        EffectReel* rh = Make(c.kind, c.mode);
        if (c.freeSpins) rh->FreeSpin();
        EXPECT_EQ(Lengths(rh, On(c.scatterReels)), c.lengths)
            << Name(c.kind) << " mode " << static_cast<int>(c.mode) << " scatter reels " << c.scatterReels.size()
            << (c.freeSpins ? " in free spins" : "");
    }
}

TEST_F(Anticipation, HitOrdinalsAndMinimumCounts) {
    EffectReel* rh = Make(Kind::Std, H::Eh_Current);
    EXPECT_EQ(rh->minimumScatterCount, 3);
    EXPECT_EQ(rh->minimumBonusCount, EffectReel::kNoPayingCount);
    (void)Lengths(rh, On({1, 2, 4}));
    EXPECT_EQ(rh->scatterHitCount, (std::vector<int>{0, 1, 2, 0, 3}));
    EXPECT_EQ(Lib::UtilArray::GetLastCount(rh->scatterHitCount, 3), 2);

    // A pay array without a paying count never extends a reel.
    sd->jsonRule_Pay.payNS.scatter.pay = {0, 0, 0, 0};
    EffectReel* none = Make(Kind::Std, H::Eh_Extra);
    EXPECT_EQ(none->minimumScatterCount, EffectReel::kNoPayingCount);
    EXPECT_EQ(Lengths(none, On({0, 1, 2, 3, 4})), (std::vector<int>{20, 25, 30, 35, 40}));
}

TEST_F(Anticipation, TheLastReelNeverLandsBeforeTheReelBeforeIt) {
    // From four paying symbols the earlier appear reels already wait while two symbol reels do not reach
    // the last reel's test.
    sd->jsonRule_Pay.payNS.scatter.pay = {0, 0, 0, 0, 5};
    EffectReel* rh = Make(Kind::TwoHit, H::Eh_Next);
    const std::vector<int> len = Lengths(rh, On({0, 1}));
    EXPECT_EQ(len, (std::vector<int>{20, 25, 65, 105, 110}));
    EXPECT_GT(len[4], len[3]);
}

TEST_F(Anticipation, AModeOutsideTheFourIsReportedAndScrollsTheTableLengths) {
    EffectReel* rh = Make(Kind::Std, static_cast<H>(7));
    EXPECT_TRUE(Reported("mode 7"));
    EXPECT_FALSE(rh->Check);
    EXPECT_EQ(Lengths(rh, On({0, 2})), (std::vector<int>{20, 25, 30, 35, 40}));
}

TEST_F(Anticipation, AFeatureCheckedWithoutARuleIsReported) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.bonus = 1;
    (void)Make(Kind::Std, H::Eh_Current);
    EXPECT_TRUE(Reported("no bonus rule"));
    EXPECT_FALSE(Reported("no scatter rule"));
}

// The spin lengths any result can give stay inside the scroll sequences the reel group sized, also when
// the normal step exceeds the first length, so that the all-symbol result is not the longest.
TEST_F(Anticipation, NoResultOutrunsTheSizedScrollSequences) {
    SetTables({20, 60, 100, 140, 180});
    sd->jsonRule_Engine.rule.fs.reel.fastSpeed = 50;
    sd->jsonRule_Engine.rule.ns.symbol.flag.bonus = 1;
    sd->jsonRule_Pay.payNS.bonus = {0, 0, 0, 10};
    sd->opState = EnumStageOption::Eo_Bonus | EnumStageOption::Eo_Scatter;
    sd->reelCount = 5;
    auto* reelGroup = engine::GameObject::Create("ReelGroup")->AddComponent<ReelGroup_Std>();
    for (Kind k : {Kind::Std, Kind::TwoHit, Kind::Lock})
        for (H m : {H::Eh_None, H::Eh_Current, H::Eh_Next, H::Eh_Extra}) {
            EffectReel* rh = Make(k, m, true);
            reelGroup->effectReel = rh;
            sd->baseRule = &sd->jsonRule_Engine.rule.ns;
            reelGroup->SetRuleMax();
            for (bool fs : {false, true}) {
                sd->enumStageState = fs ? EnumStageSceneState::Es_FS : EnumStageSceneState::Es_Play;
                sd->baseRule = fs ? &sd->jsonRule_Engine.rule.fs : &sd->jsonRule_Engine.rule.ns;
                if (fs) rh->FreeSpin();
                else rh->NormalSpin();
                const auto& strips = fs ? sd->arrReelSecondFS : sd->arrReelSecondNS;
                int longestLast = 0;
                for (int bonus = 0; bonus < 32; ++bonus)
                    for (int scatter = 0; scatter < 32; ++scatter) {
                        std::vector<int> b, s;
                        for (int r = 0; r < 5; ++r) {
                            if (bonus & (1 << r)) b.push_back(r);
                            if (scatter & (1 << r)) s.push_back(r);
                        }
                        const std::vector<int> len = Lengths(rh, On(s), On(b));
                        for (std::size_t r = 0; r < 5; ++r)
                            ASSERT_LE(len[r], static_cast<int>(strips[r].size()))
                                << Name(k) << " mode " << static_cast<int>(m) << (fs ? " fs" : "") << " reel " << r
                                << " bonus " << bonus << " scatter " << scatter;
                        longestLast = std::max(longestLast, len[4]);
                    }
                EXPECT_GE(longestLast, 180) << "results without symbols scroll the table lengths";
            }
        }
    // The all-symbol result of the current mode asks for less than the plain table length of the last reel.
    EffectReel* rh = Make(Kind::Std, H::Eh_Current, true);
    EXPECT_LT(Lengths(rh, On({0, 1, 2, 3, 4}), On({0, 1, 2, 3, 4}))[4], 180);
}

TEST_F(Anticipation, NextModeLightsTheComingReelAndASymbolLessLandingEndsIt) {
    EffectReel* rh = Make(Kind::Std, H::Eh_Next);
    (void)Lengths(rh, On({0, 2}));
    rh->Check(0);
    rh->Check(1);
    EXPECT_TRUE(Lit(scatterLights).empty());
    EXPECT_EQ(group.fast, 0);
    rh->Check(2);
    EXPECT_EQ(Lit(scatterLights), std::vector<int>{3});
    EXPECT_EQ(group.fast, 1);
    EXPECT_EQ(gd().symbolWav, kScatter);
    rh->Check(3);
    EXPECT_TRUE(Lit(scatterLights).empty());
    EXPECT_EQ(group.normal, 1);
    EXPECT_TRUE(rh->currentScatterReel.empty());
    rh->Check(4);
    EXPECT_EQ(group.fast, 1);
}

TEST_F(Anticipation, CurrentModeWithBonusOnlyLightsEachMarkedReelUntilTheTriggerIsLost) {
    sd->opState = EnumStageOption::Eo_Bonus;
    sd->jsonRule_Engine.rule.ns.symbol.flag.bonus = 1;
    EffectReel* rh = Make(Kind::Std, H::Eh_Current, true);
    (void)Lengths(rh, On({}), On({0, 1}));
    ASSERT_TRUE(rh->BonusCheck);
    ASSERT_FALSE(rh->ScatterCheck);
    rh->Check(0);
    rh->Check(1);
    EXPECT_EQ(Lit(bonusLights), (std::vector<int>{0, 1}));
    EXPECT_EQ(group.fast, 1) << "the reels switch to fast speed once";
    rh->Check(2);
    rh->Check(3);
    EXPECT_EQ(Lit(bonusLights), (std::vector<int>{0, 1}));
    rh->Check(4); // two symbol reels cannot complete the trigger on the last reel
    EXPECT_FALSE(rh->BonusCheck);
    EXPECT_TRUE(Lit(bonusLights).empty());
    EXPECT_EQ(group.normal, 1);
    EXPECT_EQ(sounds.back(), "stop 136");
}

TEST_F(Anticipation, ExtraModeLightsTheLastReelFromTheOneBeforeItButNotInFreeSpins) {
    EffectReel* rh = Make(Kind::Std, H::Eh_Extra);
    sd->pReelFirst.assign(5, std::vector<int>(5, 0));
    sd->pReelFirst[0][1] = kScatter;
    sd->pReelFirst[2][1] = kScatter;
    (void)Lengths(rh, On({0, 2}));
    for (int r = 0; r < 3; ++r) rh->Check(r);
    EXPECT_EQ(Lit(scatterLights), std::vector<int>{2}) << "each landing darkens the earlier scatter light";
    EXPECT_TRUE(sounds.empty() || sounds.back() != "play 136") << "a reel other than the last lights silently";
    rh->Check(3);
    EXPECT_EQ(Lit(scatterLights), std::vector<int>{4});
    EXPECT_EQ(sounds.back(), "play 136");
    EXPECT_EQ(group.fast, 1);
    rh->Reset();
    EXPECT_TRUE(Lit(scatterLights).empty());

    sd->enumStageState = EnumStageSceneState::Es_FS;
    (void)Lengths(rh, On({0, 2}));
    for (int r = 0; r < 5; ++r) rh->Check(r);
    EXPECT_TRUE(Lit(scatterLights).empty());
    EXPECT_EQ(group.fast, 1);
}

TEST_F(Anticipation, TwoHitExtraKeepsEarlierScatterLightsUntilTheReset) {
    EffectReel* rh = Make(Kind::TwoHit, H::Eh_Extra);
    sd->pReelFirst.assign(5, std::vector<int>(5, 0));
    sd->pReelFirst[0][1] = kScatter;
    sd->pReelFirst[2][1] = kScatter;
    (void)Lengths(rh, On({0, 2}));
    for (int r = 0; r < 4; ++r) rh->Check(r);
    EXPECT_EQ(Lit(scatterLights), (std::vector<int>{0, 2, 4}));
    rh->Reset();
    EXPECT_TRUE(Lit(scatterLights).empty());
    EXPECT_TRUE(rh->currentScatterReel.empty());
    EXPECT_FALSE(rh->isActivate);
}

TEST_F(Anticipation, SpeedSwitchesHappenOncePerDirection) {
    EffectReel* rh = Make(Kind::Std, H::Eh_Current);
    rh->SpinNormal(0);
    EXPECT_EQ(group.normal, 0);
    rh->SpinFast(0);
    rh->SpinFast(1);
    EXPECT_EQ(group.fast, 1);
    EXPECT_TRUE(rh->Used);
    rh->SpinNormal(2);
    rh->SpinNormal(3);
    EXPECT_EQ(group.normal, 1);
}

TEST_F(Anticipation, LightingAReelTwiceKeepsOneEffectButRecordsItTwice) {
    EffectReel* rh = Make(Kind::Std, H::Eh_Current);
    rh->ScatterHighlightOn(1);
    rh->ScatterHighlightOn(1);
    EXPECT_EQ(rh->currentScatterReel, (std::vector<int>{1, 1}));
    rh->Reset();
    EXPECT_FALSE(scatterLights[1]->isPlaying);
    // A missing entry lights and records nothing.
    rh->scatterHighlights[2] = nullptr;
    rh->ScatterHighlightOn(2);
    rh->ScatterHighlightOn(9);
    EXPECT_TRUE(rh->currentScatterReel.empty());
}

TEST_F(Anticipation, AnEarlyStopDarkensEverythingAndMarksTheAnticipationStopping) {
    EffectReel* rh = Make(Kind::Std, H::Eh_Current, true);
    rh->ScatterHighlightOn(1);
    rh->BonusHighlightOn(3);
    rh->SpinFast(3);
    rh->SpinStop();
    EXPECT_TRUE(Lit(scatterLights).empty());
    EXPECT_TRUE(Lit(bonusLights).empty());
    EXPECT_TRUE(rh->currentScatterReel.empty());
    EXPECT_FALSE(rh->isActivate);
    EXPECT_TRUE(rh->isStopping);
    rh->Reset();
    EXPECT_FALSE(rh->isStopping);
}

// The last reel lights once the last free reel before it would have landed: at 20 cells a second the
// wait is the table lengths between them (the fourth reel's alone when every earlier reel is held).
TEST_F(Anticipation, TheLockReelsExtraEffectLightsTheLastReelAfterTheLastFreeReelsLead) {
    struct Case {
        const char* name;
        std::vector<int> held;
        bool bonus, scatter;
        double wait;
        std::vector<int> bonusLit, scatterLit;
        int fast;
    };
    const Case cases[] = {
        {"reels 1 to 3 held", {1, 2, 3}, false, true, 0.75, {}, {4}, 1},
        {"reels 0 to 3 held", {0, 1, 2, 3}, false, true, 1.75, {}, {4}, 1},
        {"reel 3 held", {3}, false, true, 0.25, {}, {4}, 1},
        {"none held", {}, false, true, 0, {}, {4}, 1},
        {"the bonus goes first", {1, 2, 3}, true, true, 0.75, {4}, {}, 1},
        {"nothing can trigger", {1, 2, 3}, false, false, 0.75, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group.fast = 0;
        auto* rh = static_cast<EffectReel_LockReel*>(Make(Kind::Lock, H::Eh_Extra, true));
        for (int r : c.held) rh->Lock(r);
        (void)Lengths(rh, On({}));
        rh->BonusCheck = c.bonus;
        rh->ScatterCheck = c.scatter;
        rh->StartCoroutine(rh->PlayExtraEffect());
        if (c.wait > 0) {
            e.RunFor(c.wait - 0.05);
            EXPECT_TRUE(Lit(scatterLights).empty() && Lit(bonusLights).empty()) << "lit before the wait ended";
            EXPECT_EQ(group.fast, 0);
            e.RunFor(0.1);
        }
        EXPECT_EQ(Lit(bonusLights), c.bonusLit);
        EXPECT_EQ(Lit(scatterLights), c.scatterLit);
        EXPECT_EQ(group.fast, c.fast);
        rh->Reset();
    }
}

TEST_F(Anticipation, ReelHighlightsOfParticleAndPanelKindAreSizedAndPlacedWithoutAParent) {
    sd->jsonRule_Engine.rule.ns.reel.stripSlotCnt = {3, 4, 3, 3, 3};
    // An effect takes its kind when it comes up, as the scene sets it.
    const auto light = [](const std::string& name, EnumEffectType kind) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        auto* e = go->AddComponent<Effect>();
        e->type = kind;
        go->SetActive(true);
        return e;
    };
    scatterLights[0] = light("Scatter0", EnumEffectType::Panel);
    scatterLights[1] = light("Scatter1", EnumEffectType::Particle);
    scatterLights[2] = light("Scatter2", EnumEffectType::Particle1);
    scatterLights[3] = light("Scatter3", EnumEffectType::Prefab);
    scatterLights[2]->Width(7);
    const float sceneWidth = scatterLights[2]->Width();
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    scatterLights[0]->transform()->SetParent(holder->transform(), false);
    scatterLights[0]->transform()->SetLocalPosition({5, 5, 0});
    (void)Make(Kind::Std, H::Eh_Next);
    EXPECT_EQ(scatterLights[0]->Width(), 100);
    EXPECT_EQ(scatterLights[0]->Height(), 240);
    EXPECT_EQ(scatterLights[1]->Height(), 320);
    EXPECT_EQ(scatterLights[0]->transform()->localPosition().x, 0);
    EXPECT_EQ(scatterLights[2]->Width(), sceneWidth) << "other kinds stay as the scene set them";
    EXPECT_EQ(scatterLights[3]->Width(), 0);
}

TEST_F(Anticipation, EachKindComesFromASceneDescription) {
    Tarvo::StageScene_v2::RegisterStageV2Components();
    auto made = engine::SceneLoader::InstantiateText(R"({"name": "Anticipation", "components": [
        {"type": "EffectReel_2Hit", "fields": {"type": 2, "scatterReelType": 2, "scatterAppearReal": [0, 2, 4],
          "scatterHighlights": [{"ref": "Anticipation/L0", "component": "Effect"}]}}],
        "children": [{"name": "L0", "components": [{"type": "Effect", "fields": {"type": 2}}]}]})",
                                                     "anticipation", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* rh = made.value()->GetComponent<EffectReel_2Hit>();
    ASSERT_NE(rh, nullptr);
    EXPECT_EQ(rh->type, H::Eh_Next);
    EXPECT_EQ(rh->scatterReelType, EnumReelHighlightRuleType::Three);
    EXPECT_EQ(rh->scatterAppearReal, (std::vector<int>{0, 2, 4}));
    ASSERT_EQ(rh->scatterHighlights.size(), 1u);
    ASSERT_NE(rh->scatterHighlights[0].get(), nullptr);
    EXPECT_EQ(rh->scatterHighlights[0]->type, EnumEffectType::Panel);
}

TEST(EffectReelRule, AllRuleThresholdsOnFiveReels) {
    AllHighlightRule rule(5, false);
    struct Case {
        std::vector<int> reels;
        std::vector<bool> check;
    };
    const std::vector<Case> cases = {
        {{}, {true, true, true, false, false}},      {{0}, {true, true, true, false, false}},
        {{0, 3}, {true, true, true, true, false}},   {{1, 2}, {true, true, true, true, false}},
        {{0, 1, 4}, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        const Grid g = On(c.reels);
        (void)rule.CheckSpinCount(g);
        for (int r = 0; r < 5; ++r) {
            const RuleCheck rc = rule.Check(r, g);
            EXPECT_EQ(rc.check, c.check[static_cast<std::size_t>(r)]) << "reel " << r << " of " << c.reels.size();
            EXPECT_EQ(rc.hit, !g[static_cast<std::size_t>(r)].empty());
        }
    }
}

TEST(EffectReelRule, ThreeRuleFollowsItsAppearReelsInOrder) {
    ThreeHighlightRule rule({0, 2, 4}, 5, true);
    Grid g = On({0});
    (void)rule.CheckSpinCount(g);
    EXPECT_TRUE(rule.Check(1, g).check);
    EXPECT_TRUE(rule.Check(2, g).hit) << "reel 0 held the first symbol, whatever reel 2 holds";
    EXPECT_FALSE(rule.Check(3, g).check);
    EXPECT_FALSE(rule.Check(4, g).hit);
    g = On({0, 2});
    (void)rule.CheckSpinCount(g);
    EXPECT_TRUE(rule.Check(3, g).check);
    EXPECT_TRUE(rule.Check(4, g).hit);
    g = On({1, 2});
    (void)rule.CheckSpinCount(g);
    EXPECT_FALSE(rule.Check(1, g).check) << "the first appear reel broke the chain";
    EXPECT_FALSE(rule.Check(2, g).hit);
    EXPECT_TRUE(rule.Check(4, g).hit) << "at the third appear reel only the second one's ordinal counts";
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
