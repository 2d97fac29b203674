#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "engine/EngineComponents.h"
#include "engine/animation/Animator.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponents.h"
#include "stage_v2/StageV2Components.h"
#include "stage_v2/data/StageHubFixture.h"
#include "stage_v2/reels/presentation/EffectPlay.h"
#include "stage_v2/reels/presentation/LineControl.h"
#include "stage_v2/reels/reel/Reel.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using Grid = StageSceneData::Grid;

class EffectPlayTest : public StageScene_v2::testing::StageHubFixture {
protected:
    EffectPlayTest() {
        engine::GameObject* go = engine::GameObject::Create("EffectPlay");
        play = go->AddComponent<EffectPlay>();
        sd->effectPlay = play;
        for (auto [ev, name] : {std::pair{EnumEvent::EvEpNg_PlayTotalHighlightEn, "TotalEn"},
                                {EnumEvent::EvEpNg_PlayHighlightEn, "HighlightEn"},
                                {EnumEvent::EvPl_HighlightAction, "PlotAction"},
                                {EnumEvent::EvRg_StopHighlight, "StopHighlight"}})
            Hear(ev, name);
        // The reel group as a neighbour: it notes what it was asked to light.
        EventBag::AddListening(EnumEvent::EvEpRg_PlayHighlightSt, [this] {
            events.push_back("ReelGroupSt");
            lit.push_back(sd->currentPlayData);
            lines.push_back(sd->currentPlayLine);
            amounts.push_back(sd->currentPlayLineAmount);
        });
        play->Init();
    }
    void QueueWins() {
        sd->effectQueue = {&wins[0], &wins[1], &wins[2]};
        sd->effectLineQueue = {4, 7, 9};
        sd->effectLineAmountData = {3, 4, 5};
        sd->allPlayData = {{0, 1, 2}, {0, 1}, {2}};
        sd->allPlayLineData = {4, 7, 9};
    }

    EffectPlay* play = nullptr;
    const Grid wins[3] = {{{0}, {0}, {0}}, {{1}, {1}, {1}}, {{2}, {2}, {2}}};
    std::vector<const Grid*> lit;
    std::vector<int> lines, amounts;
};

TEST_F(EffectPlayTest, WithoutWinsTheTotalHighlightEndsAtOnce) {
    sd->currentPlayLine = 3;
    EventBag::Invoke(EnumEvent::EvNgEp_PlayTotalHighlightSt);
    EXPECT_EQ(events, (std::vector<std::string>{"TotalEn"}));
    EXPECT_EQ(sd->currentPlayData, nullptr);
    EXPECT_EQ(sd->currentPlayLine, -1);
}

TEST_F(EffectPlayTest, TheTotalHighlightLightsAllWinsAndReportsItsEnd) {
    QueueWins();
    EventBag::Invoke(EnumEvent::EvNgEp_PlayTotalHighlightSt);
    EXPECT_EQ(sd->currentPlayData, &sd->allPlayData);
    EventBag::Invoke(EnumEvent::EvRgEp_PlayHighlightEn);
    EXPECT_EQ(events, (std::vector<std::string>{"ReelGroupSt", "PlotAction", "TotalEn"}));
    EXPECT_EQ(sd->effectQueue.front(), &wins[0]) << "the total highlight does not move the queues";
}

TEST_F(EffectPlayTest, TheIdleLoopShowsEachWinThenAllThenStartsAgain) {
    QueueWins();
    // The engine counts up after each single highlight, back to 0 after the last win.
    sd->effectPlayCount = 1;
    for (int i = 0; i < 5; ++i) {
        EventBag::Invoke(EnumEvent::EvNgEp_PlayHighlightSt);
        EventBag::Invoke(EnumEvent::EvRgEp_PlayHighlightEn);
        sd->effectPlayCount = (sd->effectPlayCount + 1) % 4;
    }
    EXPECT_EQ(lit, (std::vector<const Grid*>{&wins[0], &wins[1], &wins[2], &sd->allPlayData, &wins[0]}));
    EXPECT_EQ(lines, (std::vector<int>{4, 7, 9, 9, 4}));
    EXPECT_EQ(amounts, (std::vector<int>{3, 4, 5, 5, 3}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "HighlightEn"), 5);
    EXPECT_EQ(sd->effectLineQueue.front(), 7) << "the payline queue moved with the positions";
}

TEST_F(EffectPlayTest, OnAnAllWaysStageOnlyThePositionsRotate) {
    QueueWins();
    play->SetHitType(EnumActorHit::Hit_All);
    sd->currentPlayLine = -1;
    sd->effectPlayCount = 1;
    EventBag::Invoke(EnumEvent::EvNgEp_PlayHighlightSt);
    EventBag::Invoke(EnumEvent::EvNgEp_PlayHighlightSt);
    EXPECT_EQ(lit, (std::vector<const Grid*>{&wins[0], &wins[1]}));
    EXPECT_EQ(lines, (std::vector<int>{-1, -1}));
    EXPECT_EQ(sd->effectLineQueue.front(), 4);
}

TEST_F(EffectPlayTest, ASingleHighlightWithNoWinStillAsksTheReelGroup) {
    sd->effectPlayCount = 1;
    EventBag::Invoke(EnumEvent::EvNgEp_PlayHighlightSt);
    EXPECT_EQ(lit, (std::vector<const Grid*>{nullptr}));
    EXPECT_EQ(lines, (std::vector<int>{-1}));
}

TEST_F(EffectPlayTest, AShortHitAnimationEndsOnAnEarlyStopAndOnlyOnce) {
    engine::GameObject* go = engine::GameObject::Create("fast");
    auto* fast = go->AddComponent<engine::Animator>();
    play->hitFastAnimation = {fast};
    play->hitActionType = EffectPlay::EnumHitActionType::ShortTime;
    EventBag::Invoke(EnumEvent::EvNgEp_PlayHitAnimation);
    EXPECT_TRUE(play->hitAniPlay);
    EXPECT_FLOAT_EQ(fast->speed, 2.0f);
    e.RunFor(1.0);
    EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    EXPECT_FALSE(play->hitAniPlay);
    EXPECT_FLOAT_EQ(fast->speed, 1.0f);
    fast->speed = 5; // a later timed stop would put it back to 1
    e.RunFor(3.0);
    EXPECT_FLOAT_EQ(fast->speed, 5.0f) << "the pending timed stop was cancelled";
    EXPECT_EQ(events, (std::vector<std::string>{"StopHighlight"}));
}

TEST_F(EffectPlayTest, AShortHitAnimationStopsByItselfAfterItsTime) {
    play->hitActionType = EffectPlay::EnumHitActionType::ShortTime;
    EventBag::Invoke(EnumEvent::EvNgEp_PlayHitAnimation);
    e.RunFor(2.9);
    EXPECT_TRUE(play->hitAniPlay);
    e.RunFor(0.2);
    EXPECT_FALSE(play->hitAniPlay);
}

TEST_F(EffectPlayTest, ALongHitAnimationKeepsItsFlagAcrossStops) {
    play->hitActionType = EffectPlay::EnumHitActionType::LongTime;
    EventBag::Invoke(EnumEvent::EvNgEp_PlayHitAnimation);
    EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    EXPECT_TRUE(play->hitAniPlay);
}

// A payline display that notes what it was asked to show.
class RecordingLines : public LineControl {
public:
    std::vector<std::pair<int, int>> shown;
    int hides = 0;
    void Activate(int lineNum, int hitCount) override { shown.emplace_back(lineNum, hitCount); }
    void Deactivate() override { ++hides; }
};

TEST_F(EffectPlayTest, PaylinesShowEveryWinningLineThenEachWithItsHitCount) {
    QueueWins();
    auto* lines = engine::GameObject::Create("Lines")->AddComponent<RecordingLines>();
    play->lineControl = lines;
    play->Init();
    ASSERT_TRUE(play->bLine);
    EventBag::Invoke(EnumEvent::EvNgEp_PlayTotalHighlightSt);
    EXPECT_EQ(lines->shown, (std::vector<std::pair<int, int>>{{4, 0}, {7, 0}, {9, 0}}));
    EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    EXPECT_EQ(lines->hides, 2) << "hidden before the total highlight and by the stop";
    lines->shown.clear();
    sd->effectPlayCount = 1;
    EventBag::Invoke(EnumEvent::EvNgEp_PlayHighlightSt);
    EXPECT_EQ(lines->shown, (std::vector<std::pair<int, int>>{{4, 3}}));
    EXPECT_EQ(lines->hides, 3);
}

TEST_F(EffectPlayTest, InitChoosesTheSymbolRoutine) {
    EXPECT_EQ(play->ActiveImage, static_cast<EffectPlay::ActImage>(&EffectPlay::BlinkImage));
    engine::GameObject* reelObject = engine::GameObject::Create("Reel0");
    reelObject->SetActive(false);
    auto* reel = reelObject->AddComponent<Reel>();
    play->symbolhighlighttype = EffectPlay::EnumNormalHighlightType::Pulse;
    play->Init();
    EXPECT_EQ(play->ActiveImage, &EffectPlay::PulseImage);
    ASSERT_TRUE(reel->activeImage) << "the reels are given it";
    EXPECT_EQ(*reel->activeImage.target<EffectPlay::ActImage>(), &EffectPlay::PulseImage);
    EXPECT_FALSE(play->bLine);
}

TEST_F(EffectPlayTest, BlinkFadesOutAndInOverThreeQuartersOfASecondEach) {
    engine::GameObject* go = engine::GameObject::Create("symbol");
    auto* spr = go->AddComponent<engine::SpriteRenderer>();
    spr->material().color = {0.2f, 0.3f, 0.4f, 0.5f};
    play->StartCoroutine(EffectPlay::BlinkImage(spr));
    // One frame is 1/60 s: the first step already took one frame's time.
    EXPECT_NEAR(spr->material().color.a, 1 - (1.0f / 60) / 0.75f, 1e-5);
    EXPECT_EQ(spr->material().color.r, 1.0f);
    e.RunFrames(22); // 23 frames: 0.3833 s
    EXPECT_NEAR(spr->material().color.a, 1 - (23.0f / 60) / 0.75f, 1e-4);
    // Each phase ends on the frame whose sum of frame times reaches 0.75 s (45 or 46 frames).
    e.RunFrames(22 + 10);
    EXPECT_NEAR(spr->material().color.a, (10.0f / 60) / 0.75f, 0.03f) << "ten frames into the fade-in";
    // The cycle: both phases, one still frame at full alpha, then a new fade-out.
    int frames = 56;
    while (spr->material().color.a < 1 && frames < 200) {
        e.Step();
        ++frames;
    }
    e.Step();
    EXPECT_GE(spr->material().color.a, 1.0f) << "the still frame";
    e.Step();
    frames += 2;
    EXPECT_NEAR(spr->material().color.a, 1 - (1.0f / 60) / 0.75f, 1e-4);
    EXPECT_NEAR(frames, 93, 2) << "about 1.5 s plus one frame";
}

// The UI form counts the fixed time step (here 0.04 s, not the frame's 1/60 s), fades once each way and
// then holds the last alpha.
TEST_F(EffectPlayTest, TheUiImageBlinkFadesOutAndInOnceOnTheFixedStepThenHolds) {
    engine::Time::SetFixedDeltaTime(0.04f);
    engine::GameObject* go = engine::GameObject::Create("icon");
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor({0.2f, 0.3f, 0.4f, 0.5f});
    play->StartCoroutine(EffectPlay::BlinkImage(engine::Ref<engine::Image>(image)));
    EXPECT_NEAR(image->color().a, 1 - 0.04f / 0.75f, 1e-5);
    EXPECT_FLOAT_EQ(image->color().r, 0.2f) << "only the alpha changes";
    e.RunFrames(18); // 19 steps: 0.76 s, the first step past the phase
    EXPECT_NEAR(image->color().a, 1 - 0.76f / 0.75f, 1e-4);
    e.RunFrames(19);
    EXPECT_NEAR(image->color().a, 0.76f / 0.75f, 1e-4);
    e.RunFrames(120);
    EXPECT_NEAR(image->color().a, 0.76f / 0.75f, 1e-4) << "no second fade";
    engine::Engine::Get().Destroy(go);
    e.RunFrames(3); // the waiting routine lets go of the destroyed image
}

TEST_F(EffectPlayTest, PulseGrowsToAboutOnePointTwoAndBack) {
    engine::GameObject* go = engine::GameObject::Create("symbol");
    auto* spr = go->AddComponent<engine::SpriteRenderer>();
    play->StartCoroutine(EffectPlay::PulseImage(spr));
    e.RunFrames(44);
    EXPECT_NEAR(go->transform()->localScale().x, 1.2f, 1e-3);
    EXPECT_FLOAT_EQ(go->transform()->localScale().z, 1.0f);
    e.RunFrames(45);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 0.01f);
}

TEST_F(EffectPlayTest, APaylineStageWithoutItsDisplayMakesTheBuiltInOneUnderTheLineParent) {
    engine::RegisterEngineComponents();
    Tarvo::StageScene_v2::RegisterStageV2Components();
    engine::GameObject* parent = engine::GameObject::Create("Lines");
    sd->lineParent = parent->transform();
    play->bLine = true;
    play->lineControl = nullptr;
    play->InitLine();
    ASSERT_NE(play->lineControl.get(), nullptr);
    EXPECT_EQ(play->lineControl->transform()->parent(), parent->transform());
    EXPECT_EQ(play->lineControl->transform()->localPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_TRUE(play->bLine);
    EXPECT_EQ(play->lineControl->sData, sd) << "and set up from the stage";
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
