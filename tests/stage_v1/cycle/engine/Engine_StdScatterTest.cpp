// Scatters played through a whole cycle by an engine-v1 spin cycle and its scatter: a run's start whose
// first result the jackpot's reply draws again, and a retrigger on the run's last free spin. The reels,
// count-up, highlights and spin bar are stand-ins; the draws are scripted scatter counts,
// judged by the real scatter as the win evaluator has it judge them.

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/settings/ReelSetting.h"
#include "engine/object/GameObject.h"
#include "stage_v1/cycle/engine/EngineFixture.h"
#include "stage_v1/cycle/features/scatter/Scatter.h"

namespace Tarvo::StageScene::testing {
namespace {

constexpr int kScatterId = 6;
constexpr int kReels = 5;

class ScatterCycle : public EngineFixture {
protected:
    ScatterCycle() {
        gd().reel.autoSpinTi = 0.1f;
        gd().reel.autoSpinNoHitTi = 0.1f;
        sd->FSChangeTime = 0.2f;
        sd->reelCount = kReels;
        auto& symbols = sd->jsonRule_Symbol;
        symbols.symbols.resize(kScatterId + 1);
        symbols.scatterId = kScatterId;
        symbols.symbols[kScatterId].hitType = EnumSymbolHitType::Count;
        PayRule& pay = sd->jsonRule_Pay.payNS;
        pay.scatter.type = EnumScatterType::FSCount;
        pay.scatter.pay = {0, 0, 0, 8, 12};
        sd->jsonRule_Pay.payFS = pay;
        sd->payRule = &sd->jsonRule_Pay.payNS;
        scatter = engine::GameObject::Create("Scatter")->AddComponent<Play::Scatter>();
        scatter->Init();
        ReelGroup(3);
        CountUp(2);
        Highlights(2);
        // The spin bar: a free spin is counted down as it is asked for.
        Answer(E::EvUI_Spin, [this] {
            if (HasFlag(sd->nextState, SS::Es_FS) && sd->fsCnt > 0) --sd->fsCnt;
            Lib::EventBag::Invoke(E::Ev_Spin);
        });
        // The reels light the scatters for a few frames.
        Answer(E::EvScRg_PlayHighlightSt,
               [this] { helper->After(3, [] { Lib::EventBag::Trigger(E::EvRgSc_PlayHighlightEn); }); });
        // The generator: each draw shows the next scripted number of scatters (none when the script is out),
        // judged for the spins it is drawn for.
        Answer(E::EvGn_Gen, [this] {
            const int n = draws.empty() ? 0 : draws.front();
            if (!draws.empty()) draws.pop_front();
            Draw(n);
        });
    }
    void Draw(int scatters) {
        sd->pResultSymbol.assign(kReels, std::vector<int>(3, 0));
        for (int i = 0; i < scatters; ++i) sd->pResultSymbol[static_cast<std::size_t>(i)][1] = kScatterId;
        Lib::EventBag::Invoke(E::EvSc_CheckFSM);
    }
    [[nodiscard]] bool InRun() const { return HasFlag(sd->stageSceneState, SS::Es_FS); }

    Play::Scatter* scatter = nullptr;
    std::deque<int> draws;
};

TEST_F(ScatterCycle, AJackpotReplyDrawingARunsFirstResultAgainLeavesItTheRunsStart) {
    // The normal spin about to be played shows three scatters: a run of 8.
    sd->stageSceneState = sd->nextState = SS::Es_Play;
    Draw(3);
    ASSERT_EQ(sd->fsCnt, 8);
    // The spin also wins a jackpot: its reply to the server's act draws the next result again while the
    // queue holds the run's start. That draw, for the run's first spin, shows four scatters.
    draws = {4};
    bool replied = false;
    Answer(E::EvNgCa_PlaySt, [this, &replied] {
        if (std::exchange(replied, true)) return;
        sd->SetJackpotCount(0);
    });
    Lib::EventBag::Invoke(E::Ev_Spin);
    Seconds(3.0f);

    ASSERT_TRUE(replied);
    EXPECT_TRUE(InRun());
    EXPECT_EQ(sd->fsMax, 8); // the run's own award, not that award counted twice
    // The run's first free spin has started and has counted itself down.
    EXPECT_EQ(Count("freeStrips"), 1);
    EXPECT_GE(Count("reelsStart"), 2);
    EXPECT_LT(sd->fsCnt, 8);
    EXPECT_TRUE(watch_->Finished(Lib::EnumActionState::Engine_FreeSpin));
}

TEST_F(ScatterCycle, ARetriggerOnARunsLastFreeSpinAddsItsSpinsAndTheRunGoesOn) {
    // A run with one spin left, whose drawn result shows three scatters.
    sd->stageSceneState = sd->nextState = SS::Es_Play | SS::Es_FS;
    sd->preState = SS::Es_FS;
    sd->enumGen = EnumGenState::Es_FS;
    sd->SetFS();
    sd->fsMax = 10;
    sd->fsCnt = 1;
    Draw(3);
    ASSERT_TRUE(HasFlag(sd->hitState, HS::Es_Retrigger));
    sd->fsCnt = 0; // the spin bar counts the last spin down as it starts it
    int retriggers = 0;
    Answer(E::EvPlay_Retrigger, [&retriggers] { ++retriggers; });
    Lib::EventBag::Invoke(E::Ev_Spin);
    Seconds(6.0f);

    EXPECT_EQ(retriggers, 1);
    EXPECT_EQ(sd->fsMax, 18);
    EXPECT_TRUE(InRun());
    EXPECT_EQ(Count("freeSpinEnd"), 0);
    // The added spins are played: the next free spin has started on its own.
    EXPECT_GE(Count("reelsStart"), 2);
    EXPECT_GT(Count("uiSpin"), 0);
}

} // namespace
} // namespace Tarvo::StageScene::testing
