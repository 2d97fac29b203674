#include "stage_v1/reels/presentation/EffectPlay.h"

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "stage_v1/reels/presentation/LineControl.h"
#include "stage_v1/reels/presentation/PresentationFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using Grid = StageSceneData::Grid;

// The win highlights with the stage's real payline display; the reel group is a neighbour that notes
// what it was asked to light and which lines were shown at that moment.
class EffectPlayV1 : public PresentationFixture {
protected:
    void Make(bool withLines) {
        engine::GameObject* go = engine::GameObject::Create("EffectPlay");
        go->SetActive(false);
        play = go->AddComponent<EffectPlay>();
        if (withLines) play->lineControl = lines = MakeLines<LineControl>();
        go->SetActive(true);
        for (auto [ev, name] : {std::pair{EnumEvent::EvEpNg_PlayTotalHighlightEn, "TotalEn"},
                                {EnumEvent::EvEpNg_PlayHighlightEn, "HighlightEn"},
                                {EnumEvent::EvPl_HighlightAction, "PlotAction"},
                                {EnumEvent::EvRg_StopHighlight, "StopHighlight"}})
            Hear(ev, name);
        EventBag::AddListening(EnumEvent::EvEpRg_PlayHighlightSt, [this] {
            events.push_back("ReelGroupSt");
            lit.push_back(sd->currentPlayData);
            linesAt.push_back(sd->currentPlayLine);
        });
        play->Init();
    }
    void QueueWins() {
        sd->effectQueue = {&wins[0], &wins[1]};
        sd->effectLineQueue = {1, 0};
        sd->effectLineAmountData = {4, 3};
        sd->allPlayData = {{0, 1}, {1}, {2}};
        sd->allPlayLineData = {0, 1};
    }

    EffectPlay* play = nullptr;
    LineControl* lines = nullptr;
    const Grid wins[2] = {{{0}, {1}, {2}}, {{1}, {1}, {1}}};
    std::vector<const Grid*> lit;
    std::vector<int> linesAt;
};

TEST_F(EffectPlayV1, AnEmptyTotalHighlightEndsAtOnceAndShowsNothing) {
    Make(true);
    sd->currentPlayLine = 1;
    EventBag::Invoke(EnumEvent::EvNgEp_PlayTotalHighlightSt);
    EXPECT_EQ(events, (std::vector<std::string>{"TotalEn"}));
    EXPECT_EQ(sd->currentPlayData, nullptr);
    EXPECT_EQ(sd->currentPlayLine, -1);
    EXPECT_TRUE(lines->currentActiveLines.empty());
}

// The total highlight lights every win and shows every winning line without hit segments or frames.
TEST_F(EffectPlayV1, TheTotalHighlightShowsAllLinesPlain) {
    Make(true);
    QueueWins();
    EventBag::Invoke(EnumEvent::EvNgEp_PlayTotalHighlightSt);
    EXPECT_EQ(lit, (std::vector<const Grid*>{&sd->allPlayData}));
    EXPECT_EQ(lines->currentActiveLines, (std::vector<int>{0, 1}));
    EXPECT_TRUE(lines->activeBox.empty());
    EXPECT_EQ(Shown(lines->normalLines[1]), std::vector<bool>(5, true));
    EXPECT_EQ(Shown(lines->hitLines[1]), std::vector<bool>(5, false));
    EventBag::Invoke(EnumEvent::EvRgEp_PlayHighlightEn);
    EXPECT_EQ(events, (std::vector<std::string>{"ReelGroupSt", "PlotAction", "TotalEn"}));
}

// With one queued win the loop alternates between the all-wins turn and that win.
TEST_F(EffectPlayV1, OneWinAlternatesWithTheAllWinsTurn) {
    Make(true);
    sd->effectQueue = {&wins[0]};
    sd->effectLineQueue = {1};
    sd->effectLineAmountData = {4};
    sd->allPlayData = {{0}, {1}, {2}};
    sd->allPlayLineData = {1};
    for (int turn = 0; turn < 4; ++turn) {
        sd->effectPlayCount = turn % 2;
        EventBag::Invoke(EnumEvent::EvNgEp_PlayHighlightSt);
        EventBag::Invoke(EnumEvent::EvRgEp_PlayHighlightEn);
    }
    EXPECT_EQ(lit, (std::vector<const Grid*>{&sd->allPlayData, &wins[0], &sd->allPlayData, &wins[0]}));
    EXPECT_EQ(Count("HighlightEn"), 4);
    // The single turn shows line 1 with four hit reels: frames on the first four reels.
    EXPECT_EQ(lines->currentActiveLines, (std::vector<int>{1}));
    EXPECT_EQ(lines->activeBox.size(), 4u);
}

// The three queues turn in step, one win per single turn, and come round again.
TEST_F(EffectPlayV1, TheQueuesRotateInStep) {
    Make(true);
    QueueWins();
    sd->effectPlayCount = 1;
    for (int i = 0; i < 3; ++i) EventBag::Invoke(EnumEvent::EvNgEp_PlayHighlightSt);
    EXPECT_EQ(lit, (std::vector<const Grid*>{&wins[0], &wins[1], &wins[0]}));
    EXPECT_EQ(linesAt, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(sd->currentPlayLineAmount, 4);
    EXPECT_EQ(sd->effectLineQueue.front(), 0);
    EXPECT_EQ(sd->effectLineAmountData.front(), 3);
    EXPECT_EQ(sd->effectQueue.front(), &wins[1]);
}

TEST_F(EffectPlayV1, WithoutALineControlTheCellsStillLight) {
    Make(false);
    QueueWins();
    EXPECT_FALSE(play->bLine);
    EventBag::Invoke(EnumEvent::EvNgEp_PlayTotalHighlightSt);
    sd->effectPlayCount = 1;
    EventBag::Invoke(EnumEvent::EvNgEp_PlayHighlightSt);
    EXPECT_EQ(lit, (std::vector<const Grid*>{&sd->allPlayData, &wins[0]}));
}

TEST_F(EffectPlayV1, StopHidesTheLinesAndTellsTheReels) {
    Make(true);
    QueueWins();
    EventBag::Invoke(EnumEvent::EvNgEp_PlayTotalHighlightSt);
    EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    EXPECT_EQ(Count("StopHighlight"), 1);
    EXPECT_TRUE(lines->currentActiveLines.empty());
    EXPECT_EQ(Shown(lines->normalLines[0]), std::vector<bool>(5, false));
}

// A stop during a short hit animation ends it at once; the timer is stopped with it.
TEST_F(EffectPlayV1, AStopEndsAShortHitAnimation) {
    Make(false);
    auto* fast = engine::GameObject::Create("fast")->AddComponent<engine::Animator>();
    play->hitFastAnimation.emplace_back(fast);
    play->hitActionType = EffectPlay::EnumHitActionType::ShortTime;
    EventBag::Invoke(EnumEvent::EvNgEp_PlayHitAnimation);
    EXPECT_TRUE(play->hitAniPlay);
    EXPECT_EQ(fast->speed, 2.0f);
    e.RunFor(1);
    EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    EXPECT_FALSE(play->hitAniPlay);
    EXPECT_EQ(fast->speed, 1.0f);
    // Started again and left alone, the timer ends it after three seconds.
    EventBag::Invoke(EnumEvent::EvNgEp_PlayHitAnimation);
    e.RunFor(2.9);
    EXPECT_TRUE(play->hitAniPlay);
    e.RunFor(0.2);
    EXPECT_FALSE(play->hitAniPlay);
}

// The routine every reel starts on a lit cell is published once, by the kind chosen.
TEST_F(EffectPlayV1, TheCellRoutineIsPublishedForEveryReel) {
    Make(false);
    EXPECT_EQ(EffectPlay::ActiveImage, static_cast<EffectPlay::ActImage>(&EffectPlay::BlinkImage));
    play->symbolhighlighttype = EffectPlay::EnumNormalHighlightType::Pulse;
    play->Init();
    EXPECT_EQ(EffectPlay::ActiveImage, &EffectPlay::PulseImage);
    auto* spr = engine::GameObject::Create("cell")->AddComponent<engine::SpriteRenderer>();
    play->StartCoroutine(EffectPlay::ActiveImage(spr));
    e.RunFor(0.375);
    EXPECT_NEAR(spr->transform()->localScale().x, 1.1f, 0.01f);
}

// The UI image blink goes down and up in 0.75 s each and then stays fully shown for 1.5 s, again and again.
TEST_F(EffectPlayV1, TheImageBlinkHoldsBetweenRounds) {
    Make(false);
    engine::Time::SetFixedDeltaTime(1.0f / 60); // one fixed step a frame
    auto* img = engine::GameObject::Create("img")->AddComponent<engine::Image>();
    play->StartCoroutine(EffectPlay::BlinkImage(engine::Ref<engine::Image>(img)));
    e.RunFor(0.7);
    EXPECT_LT(img->color().a, 0.2f);
    e.RunFor(0.75);
    EXPECT_GT(img->color().a, 0.9f);
    e.RunFor(1.3); // inside the hold
    EXPECT_EQ(img->color().a, 1.0f);
    e.RunFor(0.6); // the next round fades again
    EXPECT_LT(img->color().a, 0.6f);
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
