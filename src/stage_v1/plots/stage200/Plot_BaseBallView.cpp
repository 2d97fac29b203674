// Stage 200's scoreboard and field: the game start, the batter coming up, a batter out, the next batter,
// the side change, the messages and the reset of the board.

#include <algorithm>

#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "shared_ui/sound/SoundManager.h"
#include "shared_ui/widgets/AnimationEvent.h"
#include "stage_kernel/plots/PlotHelpers.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/stage200/Plot_BaseBall.h"

namespace Tarvo::StageScene::Play {

namespace Ball = StageKernel::Baseball;

namespace {

using StageKernel::At;
using StageKernel::StateLength;
constexpr int kChangeSound = 1;

void Trigger(engine::Animator* a, int hash) {
    if (a && a->HasParameter(hash)) a->SetTrigger(hash);
}

} // namespace

Ball::Board Plot_BaseBall::View() const {
    return {homeScore, visitorScore, homeTotalScore.get(), visitorTotalScore.get(), homeLight.get(), visitorLight.get(),
            outLight,  imageDic};
}

void Plot_BaseBall::SetBases(int poolid, int bases) { bases_.Set(poolid, bases, At(runnerAni, poolid).get()); }

void Plot_BaseBall::SetMessage(const engine::Sprite& s, int trigger) {
    if (engine::SpriteRenderer* m = messageRenderer.get()) m->SetSprite(s);
    Trigger(messageAni.get(), trigger);
}

void Plot_BaseBall::SetBanner() {
    if (engine::SpriteRenderer* t = turnRenderer.get()) t->SetSprite(homeOffence ? offense : defense);
    StageKernel::ShowOf(turnAni, true);
    Trigger(turnAni.get(), homeOffence ? homeHash : appearHash);
}

void Plot_BaseBall::PlotSound(int clip) {
    if (Lib::GlobalData* gd = gData.get()) gd->plotWav = clip;
    Lib::SoundManager::PlayCode(Lib::PlayType::Sound_Plot);
}

// ----- The batter -----

void Plot_BaseBall::BatterAppear() {
    engine::Animator* a = At(runnerAni, currentBatter).get();
    Ball::ShowRunner(a, At(runner, currentBatter).get(), imageDic, homeOffence);
    SetBases(currentBatter, 0);
    Trigger(a, appearHash);
    Lib::AnimationEvent::param() = 0;
    if (std::find(activeRunner.begin(), activeRunner.end(), currentBatter) == activeRunner.end())
        activeRunner.push_back(currentBatter);
    isBatterAppear = true;
}

engine::Routine Plot_BaseBall::BatterOut() {
    engine::Ref<engine::Animator> a = At(runnerAni, currentBatter);
    Trigger(a.get(), outHash);
    co_await engine::WaitForSeconds(batterAppearTime);
    co_await Lib::UtilRoutine::WaitPopup();
    Trigger(a.get(), appearHash);
    co_await engine::WaitForSeconds(batterAppearTime);
}

engine::Routine Plot_BaseBall::NextBatter(int bases) {
    co_await engine::WaitForSeconds(baseRunTime * static_cast<float>(bases + 1));
    co_await Lib::UtilRoutine::WaitPopup();
    BatterAppear();
}

// ----- The game start -----

engine::Routine Plot_BaseBall::GameStart() {
    while (sData && !sData->loadCompleted) co_await engine::NextFrame{};
    if (!sData) co_return;
    isBatterAppear = false;
    spinCount = 0;
    Ball::LightSide(View(), homeOffence);
    for (int i = 0; i <= currentInning; ++i) {
        StartCoroutine(ScoreFadein(At(visitorScore, i), i == currentInning && !homeOffence));
        co_await engine::NextFrame{};
        if (i < currentInning || homeOffence) StartCoroutine(ScoreFadein(At(homeScore, i), i == currentInning));
        co_await engine::NextFrame{};
    }
    co_await Ball::OpenGame(
        messageAni, turnAni, [this] { SetMessage(playBall, msgHash); }, [this] { SetBanner(); });
    BatterAppear();
}

engine::Routine Plot_BaseBall::ScoreFadein(engine::Ref<engine::SpriteRenderer> rend, bool isblink) {
    co_await Ball::FadeInCell(rend);
    if (isblink && rend) co_await BlinkScore();
}

engine::Routine Plot_BaseBall::BlinkScore() {
    engine::Ref<engine::SpriteRenderer> cell = At(homeOffence ? homeScore : visitorScore, currentInning);
    engine::Ref<Plot_BaseBall> self = this;
    co_await Ball::BlinkCell(
        cell, [self] { return !self || self->isBatterAppear; }, gData);
}

// ----- The side change -----

engine::Routine Plot_BaseBall::Change() {
    runnerState.clear();
    for (int r : activeRunner) Trigger(At(runnerAni, r).get(), outHash);
    co_await engine::WaitForSeconds(baseRunTime);
    for (int r : activeRunner) {
        SetBases(r, 0);
        StageKernel::ShowOf(At(runnerAni, r), false);
    }
    activeRunner.clear();
    co_await engine::WaitForSeconds(StateLength(messageAni));
    Ball::LightSide(View(), homeOffence);
    co_await Lib::UtilRoutine::WaitPopup();
    PlotSound(kChangeSound);
    StartCoroutine(ScoreFadein(Ball::TurnCells(View(), currentInning, homeOffence), true));
    SetBanner();
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(turnAni));
    co_await Lib::UtilRoutine::WaitPopup();
    inningScore = 0;
    if (!runner.empty()) currentBatter = (currentBatter + 1) % static_cast<int>(runner.size());
    BatterAppear();
}

// ----- The reset -----

engine::Routine Plot_BaseBall::ResetCor() {
    for (int r : activeRunner) Trigger(At(runnerAni, r).get(), outHash);
    co_await engine::WaitForSeconds(baseRunTime);
    for (int r : activeRunner) {
        SetBases(r, 0);
        if (engine::Animator* a = At(runnerAni, r).get()) {
            a->Rebind();
            StageKernel::ShowOf(At(runnerAni, r), false);
        }
    }
    ClearGame();
    StageKernel::ShowOf(turnAni, false);
    Ball::ClearBoard(View());
    co_await engine::WaitForSeconds(baseRunTime);
    SetScoreBoard(homeTotalScore.get(), 0, imageDic);
    SetScoreBoard(visitorTotalScore.get(), 0, imageDic);
    co_await Lib::UtilRoutine::WaitPopup();
    co_await GameStart();
}

} // namespace Tarvo::StageScene::Play
