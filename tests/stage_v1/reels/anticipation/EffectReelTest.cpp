// The engine-v1 reel-stop anticipation: paying counts, scroll lengths of each mode, the rules and the
// landing checks' lights, sounds and speed switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/EventBag.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_v1/reels/ReelFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

using Lib::EnumEvent;
using H = EnumReelHighlightType;
using Grid = EffectReel::Grid;

class CountingGroup : public IReelGroup {
public:
    int fast = 0, normal = 0;
    void Init() override {}
    void InitView() override {}
    void SpinFast() override { ++fast; }
    void SpinNormal() override { ++normal; }
    void SpinEnd() override {}
};

Grid On(const std::vector<int>& reels, int n = 5) {
    Grid g(static_cast<std::size_t>(n));
    for (int r : reels) g[static_cast<std::size_t>(r)].push_back(1);
    return g;
}

// Table lengths 20, 25, 30, 35, 40 on five reels, speeds 20 and 40 (ratio 2), a highlight on every reel
// for both features.
class Anticipation : public V1ReelFixture {
protected:
    static constexpr int kScatter = 8;
    static constexpr int kBonus = 9;

    Anticipation() {
        SetTables({20, 25, 30, 35, 40});
        sd->baseRule = &sd->jsonRule_Engine.rule.ns;
        sd->jsonRule_Symbol.scatterId = kScatter;
        sd->jsonRule_Symbol.bonusId = kBonus;
        for (auto [ev, name] : {std::pair{EnumEvent::EvSn_Play, "play"}, {EnumEvent::EvSn_Stop, "stop"}})
            Lib::EventBag::AddListening(ev, [this, n = std::string(name)] {
                sounds.push_back(n + " " + std::to_string(static_cast<int>(Lib::SoundManager::type())));
            });
    }
    void SetTables(std::vector<int> tables, int fastSpeed = 40) {
        ReelOption o;
        o.top = 1;
        o.bottom = 1;
        o.normalSpeed = 20;
        o.fastSpeed = fastSpeed;
        o.stripSlotCnt.assign(tables.size(), 1);
        o.slotCnt = std::move(tables);
        sd->jsonRule_Engine.rule.ns.reel = o;
        sd->jsonRule_Engine.rule.fs.reel = o;
        sd->reelCount = static_cast<int>(o.slotCnt.size());
    }
    template <class K>
    K* Make(H mode, EnumReelHighlightRuleType rule = EnumReelHighlightRuleType::All) {
        engine::GameObject* go = engine::GameObject::Create("EffectReel");
        go->SetActive(false);
        auto* k = go->AddComponent<K>();
        k->type = mode;
        k->bonusReelType = k->scatterReelType = rule;
        for (int i = 0; i < sd->reelCount; ++i) {
            lights.push_back(engine::GameObject::Create("L" + std::to_string(i))->AddComponent<ReelEngine::Effect>());
            k->bonusHighlights.emplace_back(lights.back());
            lights.push_back(engine::GameObject::Create("S" + std::to_string(i))->AddComponent<ReelEngine::Effect>());
            k->scatterHighlights.emplace_back(lights.back());
        }
        go->SetActive(true);
        k->Init(sd->jsonRule_Engine.rule.ns.reel, &group);
        k->NormalSpin();
        return k;
    }
    std::vector<int> Lengths() const { return sd->pReelSlotCount; }

    CountingGroup group;
    std::vector<ReelEngine::Effect*> lights;
    std::vector<std::string> sounds;
};

TEST_F(Anticipation, TheFewestPayingSymbolsComeFromTheNormalSpinPayTable) {
    sd->jsonRule_Pay.payNS.bonus = {0, 0, 0, 50, 100};
    sd->jsonRule_Pay.payNS.scatter.pay = {0, 0, 0, 0};
    auto* k = Make<EffectReel_Std>(H::Eh_None);
    EXPECT_EQ(k->minimumBonusCount, 3);
    EXPECT_EQ(k->minimumScatterCount, 2147483647);
}

TEST_F(Anticipation, TheCurrentModeWaitsFromTheFirstSymbolReel) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.bonus = 1;
    auto* k = Make<EffectReel_Std>(H::Eh_Current);
    k->SetCurrent(On({0, 1}), On({}));
    EXPECT_EQ(Lengths(), (std::vector<int>{20, 60, 80, 100, 120}));
    k->SetCurrent(On({}), On({}));
    EXPECT_EQ(Lengths(), (std::vector<int>{20, 25, 30, 35, 40}));
    // A single symbol reel gives the ratio step once and nothing more.
    k->SetCurrent(On({1}), On({}));
    EXPECT_EQ(Lengths(), (std::vector<int>{20, 25, 65, 70, 75}));
}

TEST_F(Anticipation, TheNextModeWaitsFromTheSecondSymbolReel) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.bonus = 1;
    sd->jsonRule_Pay.payNS.bonus = {0, 0, 0, 50, 100};
    auto* k = Make<EffectReel_Std>(H::Eh_Next);
    k->SetCurrent(On({0, 1}), On({}));
    EXPECT_EQ(Lengths(), (std::vector<int>{20, 25, 45, 65, 70}));
    k->SetCurrent(On({0, 1, 3}), On({}));
    EXPECT_EQ(Lengths(), (std::vector<int>{20, 25, 45, 65, 85}));
}

TEST_F(Anticipation, TheCurrentModeOfTheSecondKindWaitsOnlyFromTheSecondSymbolReel) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.bonus = 1;
    auto* k = Make<EffectReel_2Hit>(H::Eh_Current);
    k->SetCurrent(On({0, 1}), On({}));
    EXPECT_EQ(Lengths(), (std::vector<int>{20, 25, 45, 65, 85}));
    k->SetCurrent(On({2}), On({}));
    EXPECT_EQ(Lengths(), (std::vector<int>{20, 25, 30, 35, 40}));
}

// Nine one-cell reels: scatters on reels 0 and 4 lengthen the last reel by one second of fast scrolling,
// but not in free spins.
TEST_F(Anticipation, TheExtraModeLengthensOnlyTheLastReel) {
    SetTables({10, 11, 12, 13, 14, 15, 16, 17, 18}, 30);
    sd->isScatter = true;
    sd->jsonRule_Pay.payNS.scatter.pay = {0, 0, 0, 5};
    auto* k = Make<EffectReel_Std>(H::Eh_Extra);
    k->SetCurrent(On({}, 9), On({0, 4}, 9));
    EXPECT_EQ(Lengths(), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 47}));
    sd->stageSceneState = EnumStageSceneState::Es_FS;
    k->SetCurrent(On({}, 9), On({0, 4}, 9));
    EXPECT_EQ(Lengths().back(), 18);
    // One scatter is not enough.
    sd->stageSceneState = EnumStageSceneState::Es_None;
    k->SetCurrent(On({}, 9), On({4}, 9));
    EXPECT_EQ(Lengths().back(), 18);
}

TEST_F(Anticipation, TheLockReelKindWaitsTwiceTheFirstLengthInFreeSpinsToo) {
    SetTables({10, 11, 12, 13, 14});
    sd->isScatter = true;
    sd->jsonRule_Pay.payNS.scatter.pay = {0, 0, 0, 5};
    auto* k = Make<EffectReel_LockReel>(H::Eh_None);
    sd->stageSceneState = EnumStageSceneState::Es_FS;
    k->SetCurrent(On({}), On({0, 3}));
    EXPECT_EQ(Lengths(), (std::vector<int>{10, 11, 12, 13, 33}));
    k->Lock(3);
    k->SetCurrent(On({}), On({}));
    EXPECT_EQ(k->lastReel, 2);
    EXPECT_EQ(Lengths(), (std::vector<int>{10, 11, 12, 13, 14}));
}

struct AllCase {
    int reel;
    std::vector<int> symbolReels;
    bool check, hit;
};

TEST_F(Anticipation, TheAllRuleOnFiveReels) {
    AllHighlightRule rule(5, false);
    const std::vector<AllCase> cases = {
        {2, {}, true, false},    {3, {}, false, false},     {3, {1}, false, false},     {3, {1, 2}, true, false},
        {3, {0, 3}, true, true}, {4, {0, 1}, false, false}, {4, {0, 1, 4}, true, true}, {1, {1}, true, true},
    };
    for (const AllCase& c : cases) {
        const Grid g = On(c.symbolReels);
        (void)rule.CheckSpinCount(g);
        const RuleCheck r = rule.Check(c.reel, g);
        EXPECT_EQ(r.check, c.check) << c.reel << " with " << c.symbolReels.size();
        EXPECT_EQ(r.hit, c.hit) << c.reel << " with " << c.symbolReels.size();
    }
}

struct ThreeCase {
    int reel;
    std::vector<int> symbolReels;
    bool check, hit;
};

TEST_F(Anticipation, TheThreeRuleOnReelsOneTwoAndThree) {
    ThreeHighlightRule rule({1, 2, 3}, 5, true);
    const std::vector<ThreeCase> cases = {
        {0, {}, true, false},     {1, {}, false, false},   {1, {1}, true, false},  {2, {1}, true, true},
        {2, {}, true, false},     {3, {1, 2}, true, true}, {3, {1}, false, false}, {3, {2}, false, false},
        {4, {1, 2}, true, false}, {4, {1}, false, false},
    };
    for (const ThreeCase& c : cases) {
        const Grid g = On(c.symbolReels);
        (void)rule.CheckSpinCount(g);
        const RuleCheck r = rule.Check(c.reel, g);
        EXPECT_EQ(r.check, c.check) << "reel " << c.reel << " with " << c.symbolReels.size();
        EXPECT_EQ(r.hit, c.hit) << "reel " << c.reel << " with " << c.symbolReels.size();
    }
}

TEST_F(Anticipation, TheSpeedSwitchesCallTheGroupOncePerChange) {
    auto* k = Make<EffectReel_Std>(H::Eh_None);
    k->SpinNormal(0);
    EXPECT_EQ(group.normal, 0);
    k->SpinFast(0);
    k->SpinFast(1);
    EXPECT_EQ(group.fast, 1);
    k->SpinNormal(2);
    EXPECT_EQ(group.normal, 1);
    k->SetCurrent(On({}), On({}));
    EXPECT_FALSE(k->isActivate);
}

// In the extra mode a scatter light on a reel before the last is silent; the last reel's light is heard.
// The standard kind lists a lit reel twice, the second kind once.
TEST_F(Anticipation, TheExtraModeLightsTheLandedScatterAndTheLastReel) {
    sd->isScatter = true;
    sd->jsonRule_Pay.payNS.scatter.pay = {0, 0, 0, 5};
    for (int r = 0; r < 5; ++r) SetStrip(r, {0, kScatter, 2}, 3, 3);
    sd->jsonRule_Engine.rule.ns.reel.top = 1;
    auto* k = Make<EffectReel_Std>(H::Eh_Extra);
    k->SetCurrent(On({}), On({0, 1, 2, 3, 4}));
    sounds.clear();
    k->Check(0);
    EXPECT_TRUE(sounds.empty()) << "no effect sound before the last reel";
    EXPECT_EQ(k->currentScatterReel, (std::vector<int>{0, 0}));
    k->Check(3);
    EXPECT_EQ(sounds, (std::vector<std::string>{"stop 136", "stop 136", "play 136"}));
    EXPECT_EQ(group.fast, 1);
    EXPECT_EQ(k->currentScatterReel, (std::vector<int>{3, 3, 4, 4}));

    auto* two = Make<EffectReel_2Hit>(H::Eh_Extra);
    two->SetCurrent(On({}), On({0, 1, 2, 3, 4}));
    two->Check(0);
    two->Check(1);
    EXPECT_EQ(two->currentScatterReel, (std::vector<int>{0, 1}));
}

TEST_F(Anticipation, TheCurrentModeLightsASecondSymbolReelAndSpeedsUp) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.bonus = 1;
    auto* k = Make<EffectReel_Std>(H::Eh_Current);
    k->SetCurrent(On({0, 1}), On({}));
    k->Check(0);
    EXPECT_EQ(k->currentBonusReel, (std::vector<int>{0}));
    EXPECT_EQ(group.fast, 1);
    k->Check(1);
    EXPECT_EQ(k->currentBonusReel, (std::vector<int>{0, 1}));
    EXPECT_TRUE(lights[2]->isPlaying);
    // Two symbol reels still reach three at reel 3; at the last reel they do not: every light goes off
    // and the speed comes back.
    k->Check(2);
    k->Check(3);
    EXPECT_TRUE(k->BonusCheck);
    EXPECT_EQ(group.normal, 0);
    k->Check(4);
    EXPECT_FALSE(k->BonusCheck);
    EXPECT_TRUE(k->currentBonusReel.empty());
    EXPECT_EQ(group.normal, 1);
    EXPECT_FALSE(lights[0]->isPlaying);
}

TEST_F(Anticipation, ResetSwitchesEveryLightOffButLeavesTheSpeed) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.bonus = 1;
    auto* k = Make<EffectReel_Std>(H::Eh_Current);
    k->SetCurrent(On({0, 1}), On({}));
    k->Check(0);
    k->Reset();
    EXPECT_TRUE(k->currentBonusReel.empty());
    EXPECT_FALSE(lights[0]->isPlaying);
    EXPECT_EQ(group.normal, 0);
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
