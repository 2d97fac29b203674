// The scripted scenes of stage 100 between spins: the catch before the bonus game, the pig's escape into
// its house, the level change after the bonus, and the level start that puts the characters on the track.

#include <algorithm>
#include <cmath>

#include "core/errors/EnumActionState.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilPrefs.h"
#include "engine/object/Engine.h"
#include "engine/tween/Tweens.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_v2/data/StageAnalytics.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage100/Plot100.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumActionState;
using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
using HS = EnumStageHitState;

namespace {
constexpr int kBigBonusAnalytics = 9; // the big bonus's entry in the game-log lines
constexpr int kPlotSound = 129;       // plays clip GlobalData.plotWav

// Without global data this is false, so the loops that pause for a popup end instead of waiting
// for ever.
bool PopupOpen(const Lib::GlobalData* gd) { return gd && HasFlag(gd->topState, Lib::EnumTopState::Es_Popup); }

// An index outside the list, negative ones included, gives T{} (0 for a float list) instead of
// reading past the end. That lets callers pass a level without checking how long the tuning list
// is.
template <class T>
T At(const std::vector<T>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : T{};
}
} // namespace

void Plot100::Show(const engine::Ref<engine::Animator>& a, bool on) {
    if (engine::Animator* p = a.get(); p && p->gameObject()) p->gameObject()->SetActive(on);
}

// The length is that of the state playing on layer 0 at the moment of the call. A null animator
// gives 0, so a scene that waits on it goes on without that pause.
float Plot100::StateLength(const engine::Animator* a) { return a ? a->GetCurrentAnimatorStateInfo(0).length : 0; }

// ----- The catch -----

engine::Routine Plot100::MoveBonus(PlotData&) {
    // The catch scene plays on an overlay (catchAnim) with its own wolf and pig figures, while the
    // characters on the track switch to their catch state. At its end it hands the level's pay
    // rate and selection values to the scene data and leaves the clean-up to AfterBonusStart,
    // which runs on after this routine has finished.
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    Plot_Common* c = commonPlot.get();
    if (!sd || !gd || !c) co_return;
    // Read once before the first wait, so the sprites, pay rate and selection values further down
    // all belong to the pig that was caught, whatever bonusIdx holds by then.
    const int currentPig = c->bonusIdx;
    Lib::SendAct(gData.get(), currentPig == Levels() - 1 ? Lib::kActBigBonusSelect : Lib::kActBonusSelect);
    // Es_Disable stays set for the length of the scene and is cleared once the overlay is hidden
    // again.
    gd->topState |= Lib::EnumTopState::Es_Disable;

    // With effects queued and the hit animation running, the scene holds back three seconds. Here
    // and in the loop below, ActionExtend gets the same duration as the wait that follows it, so
    // the two numbers must be changed together.
    if (!sd->effectQueue.empty() && HasFlag(sd->enumStageState, SS::Es_HitAni)) {
        gd->ActionExtend(EnumActionState::Engine_BonusGame, 3);
        co_await engine::WaitForSeconds(3);
    }
    // The catch does not start over a big win or an open popup; both are polled every half second.
    while (HasFlag(sd->enumStageState, SS::Es_Bigwin) || PopupOpen(gd)) {
        gd->ActionExtend(EnumActionState::Engine_BonusGame, 0.5f);
        co_await engine::WaitForSeconds(waithalf);
    }

    // The "from" figure travels and the "to" figure belongs to the end of the animation. Both need
    // the sprite of the caught pig, since it differs from level to level.
    if (currentPig >= 0 && currentPig < Levels()) {
        if (engine::SpriteRenderer* to = catchAnimPigTo.get())
            to->SetSprite(pigs[static_cast<std::size_t>(currentPig)]);
        if (engine::SpriteRenderer* from = catchAnimPigFrom.get())
            from->SetSprite(pigs[static_cast<std::size_t>(currentPig)]);
    }
    // The overlay's figures take over at the places where the characters stand on the track, so
    // the moves started below begin there and end at the overlay's fixed positions.
    if (engine::SpriteRenderer* from = catchAnimWolfFrom.get(); from && wolfTrans)
        from->transform()->SetPosition(wolfTrans->position());
    if (engine::SpriteRenderer* from = catchAnimPigFrom.get(); from && pigTrans)
        from->transform()->SetPosition(pigTrans->position());
    // The button stays usable only if Es_FS and Es_Auto are both set; either flag alone still
    // disables it.
    if (engine::Button* b = spinButton.get();
        b && !(HasFlag(sd->enumStageState, SS::Es_FS) && HasFlag(sd->enumStageState, SS::Es_Auto)))
        b->SetInteractable(false);
    Show(catchAnim, true);
    if (engine::Animator* w = wolf.get()) w->Play(catchHash);
    // The blink may be stopped halfway through a fade, so the colour is put back to white by hand;
    // otherwise the pig would keep its tint through the catch.
    if (pigBlinkCor) StopCoroutine(pigBlinkCor);
    pigBlinkCor = {};
    if (engine::SpriteRenderer* ps = pigSpr.get()) ps->SetColor(engine::Color::white());
    if (engine::Animator* p = pig.get()) p->Play(catchHash, 0);
    if (engine::SpriteRenderer* from = catchAnimWolfFrom.get())
        engine::Tweens::Move(from->transform(), catchAnimWolfPosition, catchMoveTime);
    if (engine::SpriteRenderer* from = catchAnimPigFrom.get())
        engine::Tweens::Move(from->transform(), catchAnimPigPosition, catchMoveTime);
    // The overlay was activated in this same frame. One frame passes before the length of its
    // state is read, so that its animator has entered the state to be measured.
    co_await engine::NextFrame{};

    const float length = StateLength(catchAnim.get());
    if (Lib::GlobalData* g = gData.get()) g->ActionExtend(EnumActionState::Engine_BonusGame, length);
    co_await engine::WaitForSeconds(length);
    if (Lib::GlobalData* g = gData.get()) g->ActionExtend(EnumActionState::Engine_BonusGame, 0.5f);
    co_await Lib::UtilRoutine::WaitPopup();

    // The scene may have been torn down during the waits, so the pointers taken at the start are
    // fetched again before they are used.
    sd = sData.get();
    gd = gData.get();
    if (!sd || !gd) co_return;
    Show(catchAnim, false);
    // Effects still in the queue would keep their highlight into the bonus game, so the hit
    // animation flag is dropped and the highlight is told to stop.
    if (!sd->effectQueue.empty()) {
        sd->enumStageState &= ~SS::Es_HitAni;
        EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    }
    // The two lists are checked separately, since either may be shorter than the number of levels.
    // In that case the current value stays as it was.
    if (currentPig >= 0 && static_cast<std::size_t>(currentPig) < sd->payRate.size())
        sd->currentPayRate = sd->payRate[static_cast<std::size_t>(currentPig)];
    gd->topState &= ~Lib::EnumTopState::Es_Disable;
    if (currentPig >= 0 && static_cast<std::size_t>(currentPig) < sd->selPer.size())
        sd->currentSelPer = sd->selPer[static_cast<std::size_t>(currentPig)];
    // Started, not awaited: MoveBonus ends here, and the characters disappear a second later.
    StartCoroutine(AfterBonusStart());
}

engine::Routine Plot100::AfterBonusStart() {
    co_await engine::WaitForSeconds(waitsecond);
    Show(wolf, false);
    Show(pig, false);
    if (StageSceneData* sd = sData.get()) sd->RemoveHitState(HS::Es_BonusHit);
    if (Lib::GlobalData* gd = gData.get()) gd->topState &= ~Lib::EnumTopState::Es_Disable;
}

engine::Routine Plot100::PigBlink() {
    for (;;) {
        engine::SpriteRenderer* ps = pigSpr.get();
        if (!ps) co_return;
        engine::Color col = ps->color();
        while (col.g > blinkMax || col.b > blinkMax) {
            col.g = std::max(blinkMax, col.g - 5 * engine::Time::smoothDeltaTime());
            col.b = std::max(blinkMax, col.b - 5 * engine::Time::smoothDeltaTime());
            if (engine::SpriteRenderer* p = pigSpr.get()) p->SetColor(col);
            co_await engine::NextFrame{};
        }
        while (col.g < 1 || col.b < 1) {
            col.g = std::min(1.0f, col.g + 5 * engine::Time::smoothDeltaTime());
            col.b = std::min(1.0f, col.b + 5 * engine::Time::smoothDeltaTime());
            if (engine::SpriteRenderer* p = pigSpr.get()) p->SetColor(col);
            co_await engine::NextFrame{};
        }
        while (PopupOpen(gData.get())) co_await engine::WaitForSeconds(waithalf);
    }
}

// ----- The escape -----

engine::Routine Plot100::MoveComplete(PlotData&) {
    StageSceneData* sd = sData.get();
    Plot_Common* c = commonPlot.get();
    if (!sd || !c) co_return;
    // The plot stays stopped until the pig is back at its start, so the scene alone moves the
    // characters meanwhile.
    SetPlotStop(true);
    const int currentPig = c->bonusIdx;
    if (sd->nStep != -1) sd->udpAnalyticsData.ResetPlot();
    // Counted and flagged before the save, so the state saved at this point already includes this
    // escape and shows the rewind as running. The second save, at the end, records it as finished.
    ++failcount;
    isRewind = true;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    if (Lib::GlobalData* gd = gData.get()) gd->plotWav = 0;
    Lib::SoundManager::PlayCode(static_cast<Lib::PlayType>(kPlotSound));
    if (engine::Animator* p = pig.get()) p->SetTrigger(pigwinHash);
    co_await engine::WaitForSeconds(waitsecond);
    if (engine::Animator* h = house.get()) h->SetTrigger(pigwinHash);
    co_await engine::WaitForSeconds(pigwinDisappearTime);

    // The wolf runs back to its start, faster and faster.
    const float target = startPosition - wolfWidth;
    if (engine::Animator* w = wolf.get()) w->SetTrigger(pigwinHash);
    co_await engine::WaitForSeconds(StateLength(wolf.get()));
    if (engine::Animator* w = wolf.get()) w->SetBool(moveHash, true);
    float step = 0;
    // The transform is tested on each pass because it can disappear during a wait. While a popup
    // is open neither the position nor the step changes, so the wolf resumes at the speed it had.
    while (X(wolfTrans.get()) > target && wolfTrans) {
        if (PopupOpen(gData.get())) {
            co_await engine::WaitForSeconds(waithalf);
            continue;
        }
        // The step is a distance per frame that keeps growing. At 0.02 s a frame it gains 0.002
        // each time: after 50 frames it is 0.1 and the wolf has covered about 2.55 units.
        step += 0.1f * engine::Time::smoothDeltaTime();
        SetX(wolfTrans.get(), X(wolfTrans.get()) - step);
        co_await engine::NextFrame{};
    }
    if (engine::Animator* w = wolf.get()) w->SetBool(moveHash, false);
    co_await engine::WaitForSeconds(StateLength(wolf.get()));

    // The pig comes out again and walks back to its start.
    const float pigTarget = PigStartX(currentPig);
    if (engine::Animator* p = pig.get()) p->SetTrigger(appearHash);
    co_await engine::WaitForSeconds(StateLength(pig.get()));
    if (engine::Animator* p = pig.get()) p->SetBool(moveHash, true);
    while (X(pigTrans.get()) > pigTarget && pigTrans) {
        if (PopupOpen(gData.get())) {
            co_await engine::WaitForSeconds(waithalf);
            continue;
        }
        // The pig walks at a steady one unit per second, in contrast to the accelerating wolf.
        SetX(pigTrans.get(), X(pigTrans.get()) - engine::Time::smoothDeltaTime());
        co_await engine::NextFrame{};
    }
    // The last frame usually overshoots: from 2.01 with a target of 2.00, a frame of 0.02 s ends
    // at 1.99. Setting the target puts the pig exactly on its start before its position is stored.
    SetX(pigTrans.get(), pigTarget);
    if (engine::Animator* p = pig.get()) p->SetBool(moveHash, false);
    co_await engine::WaitForSeconds(StateLength(pig.get()));
    co_await Lib::UtilRoutine::WaitPopup();

    if (engine::Animator* w = wolf.get()) w->SetTrigger(appearHash);
    isRewind = false;
    if (Plot_Common* pc = commonPlot.get()) pc->isRestart = false;
    SetPlotStop(false);
    Lib::UtilPrefs::SetFloat(pigPositionPref, X(pigTrans.get()));
    // The growth is compound and is computed from the level's base step, not from the previous
    // result, so repeating it does no harm. With a base of 2.4, a factor of 1.1 and two escapes
    // the wolf moves 2.4 * 1.21 = 2.904 per symbol. A factor of 1.0 means no growth.
    if (PlotData* w = Row(0); w && commonPlot)
        w->movePerSymbol = currentWolfMove *
                           std::pow(At(wolfDiff, commonPlot->bonusIdx), static_cast<float>(failcount));
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

// ----- After the level's bonus game -----

bool Plot100::ResetPlot() {
    // The level is advanced first and taken back if the game was lost. ApplyLevel, the symbols and
    // the counters are touched only when the level really changes.
    StageSceneData* sd = sData.get();
    Plot_Common* c = commonPlot.get();
    if (!sd || !c) return true;
    const int levels = std::max(Levels(), 1);
    c->bonusLevel += 1;
    // With four levels, index 3 wraps to 0, so next == 0 below means that the last level has just
    // been played.
    c->bonusIdx = (c->bonusIdx + 1) % levels;
    if (c->bonusLevel >= levels) c->bonusLevel = 0;
    int next = c->bonusIdx;
    const bool won = HasFlag(sd->bonusState, EnumBonusState::Es_WinBonusGame);
    const int oldLevel = sd->bonusGameLevel;
    StageAnalytics analytics(*sd);

    // The big bonus closes the cycle whether it was won or lost; the other levels must be won to
    // move on.
    if (next == 0 || won) {
        if (sd->nStep == -1) {
            if (next > 0) analytics.SendStageUdpAnalytics(1, oldLevel, false, sd->bonusUseBase);
            else analytics.SendStageUdpAnalytics(won ? 1 : 0, kBigBonusAnalytics, false, sd->bonusUseBase);
        } else {
            sd->udpAnalyticsData.ResetPlot();
        }
        // Escapes count per level, so the next wolf starts without growth. The branch for a lost
        // game leaves failcount alone, and PlotStart then gives the wolf of the repeated level its
        // growth back.
        failcount = 0;
        sd->bonusFailCount = 0;
        bool stepTables = false;
        // N-step mode moves on by one with each level change. With subStep 2, nStep goes from 0 to
        // 1 and the step tables still apply; the next change makes it 2, which is not below
        // subStep, so the mode ends with -1. It also ends if all four tables are empty.
        if (sd->nStep >= 0 && sd->stageClassLevel == 0) {
            sd->nStep += 1;
            const bool present = !stepWolfMove.empty() || !stepPigMove.empty() || !stepWolfSpd.empty() ||
                                 !stepPigSpd.empty();
            if (sd->nStep < sd->subStep && present) {
                stepTables = true;
            } else {
                // The first cycle is over: the stage plays its ordinary tuning from now on.
                sd->nStep = -1;
                if (sd->userStage) sd->userStage->comm.sExt.nStep = -1;
                sd->bonusCnt.clear();
            }
        }
        ApplyLevel(next, stepTables);
        if (PlotData* w = Row(0); w && next >= 0 && static_cast<std::size_t>(next) < sd->selPer.size())
            w->selPer = sd->selPer[static_cast<std::size_t>(next)];
        if (next == levels - 1) {
            SwapPigSymbols(true);
        } else if (next == 0) {
            // Coming from the last level, row 1 still collects all pig symbols. The ordinary list
            // goes back first, and then the symbol of level 0 is chosen.
            SwapPigSymbols(false);
            SetPigSymbol(0);
        } else {
            SetPigSymbol(next);
        }
    } else {
        if (sd->nStep == -1) analytics.SendStageUdpAnalytics(0, oldLevel, false, sd->bonusUseBase);
        else sd->udpAnalyticsData.ResetPlot();
        sd->bonusFailCount += 1;
        // Cannot go below 0, because next == 0 is handled by the other branch. A loss at level 1
        // made next 2, and this brings it back to 1.
        next -= 1;
    }
    // Replaces the value counted up above, so bonusLevel and bonusIdx leave here equal.
    c->bonusLevel = next;
    MirrorLevel(next);
    c->bonusIdx = next;
    SetPlotStop(false);
    return true;
}

// ----- Level start -----

void Plot100::SetPig() {
    // A running blink would go on overwriting the colour set below, so it is stopped before the
    // sprite is changed.
    if (pigBlinkCor) StopCoroutine(pigBlinkCor);
    pigBlinkCor = {};
    const int level = commonPlot ? commonPlot->bonusIdx : 0;
    if (engine::SpriteRenderer* ps = pigSpr.get()) {
        if (level >= 0 && level < Levels()) ps->SetSprite(pigs[static_cast<std::size_t>(level)]);
        ps->SetColor(engine::Color::white());
    }
    if (engine::SpriteRenderer* hs = houseSpr.get();
        hs && level >= 0 && static_cast<std::size_t>(level) < houses.size())
        hs->SetSprite(houses[static_cast<std::size_t>(level)]);
}

// Prepares the level without playing its entrance: the wolf is hidden, and the pig waits unseen at
// the end of the track, where the walk in StartCor begins.
engine::Routine Plot100::PlotStart() {
    StageSceneData* sd = sData.get();
    Plot_Common* c = commonPlot.get();
    if (!sd || !c) co_return;
    SetPlotStop(true);
    const int level = c->bonusIdx;
    if (PlotData* w = Row(0); w && level >= 0 && static_cast<std::size_t>(level) < sd->selPer.size())
        w->selPer = sd->selPer[static_cast<std::size_t>(level)];
    SetPig();
    Show(wolf, false);
    SetX(pigTrans.get(), endPosition);
    if (engine::SpriteRenderer* ps = pigSpr.get(); ps && ps->gameObject()) ps->gameObject()->SetActive(false);

    Lib::GlobalData* gd = gData.get();
    if (gd && gd->isTutorial) {
        SetTutoLayout();
        if (engine::GameObject* t = tutorial.get()) t->SetActive(true);
        // Marks the plot as rewinding while the tutorial starts. The flags below are cleared at
        // once, not when the tutorial ends, so the next PlotStart does not open it again.
        isRewind = true;
        StartCoroutine(TutorialScenario());
        gd->isTutorial = false;
        gd->usr.uLoc.tutorial = 0;
        EventBag::Trigger(EnumEvent::EvNet_Usr);
    } else {
        CloseTutorial();
    }

    // ApplyLevel puts the level's plain step on the rows, so the wolf's growth from earlier
    // escapes has to be applied after it or it would be overwritten.
    ApplyLevel(level, StepMode());
    if (PlotData* w = Row(0))
        w->movePerSymbol = currentWolfMove * std::pow(At(wolfDiff, level), static_cast<float>(failcount));
}

engine::Routine Plot100::StartCor() {
    Plot_Common* c = commonPlot.get();
    if (!c) co_return;
    if (c->bonusIdx == Levels() - 1) {
        StartCoroutine(BigBonusStartCor());
        co_return;
    }
    const int level = c->bonusIdx;
    SetX(wolfTrans.get(), startPosition - wolfWidth);
    // Measured before PigStartX is called, because the start position it returns includes the
    // pig's width.
    if (engine::SpriteRenderer* ps = pigSpr.get()) pigWidth = 0.5f * ps->bounds().extents.x;
    const float pigTarget = PigStartX(level);
    if (PlotData* p = Row(1)) p->startPos = pigTarget;
    // The stored positions are those at the end of the walk, written before it begins, so they do
    // not depend on how far the animation gets.
    Lib::UtilPrefs::SetFloat(wolfPositionPref, startPosition - wolfWidth);
    Lib::UtilPrefs::SetFloat(pigPositionPref, pigTarget);
    isRewind = true;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    SetPlotStop(true);
    if (engine::SpriteRenderer* ps = pigSpr.get(); ps && ps->gameObject()) ps->gameObject()->SetActive(false);
    co_await engine::WaitForSeconds(waitsecond);

    if (engine::SpriteRenderer* ps = pigSpr.get(); ps && ps->gameObject()) ps->gameObject()->SetActive(true);
    // The pig was activated just now, so a frame passes before the length of its state is read.
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(pig.get()));
    if (engine::Animator* p = pig.get()) p->SetBool(moveHash, true);
    while (X(pigTrans.get()) > pigTarget && pigTrans) {
        if (PopupOpen(gData.get())) {
            co_await engine::WaitForSeconds(waithalf);
            continue;
        }
        SetX(pigTrans.get(), X(pigTrans.get()) - engine::Time::smoothDeltaTime());
        co_await engine::NextFrame{};
    }
    SetX(pigTrans.get(), pigTarget);
    if (engine::Animator* p = pig.get()) p->SetBool(moveHash, false);
    co_await engine::WaitForSeconds(StateLength(pig.get()));
    Show(wolf, true);
    // Cleared before the save, so the saved state no longer shows a rewind.
    isRewind = false;
    SetPlotStop(false);
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

engine::Routine Plot100::BigBonusStartCor() {
    Plot_Common* c = commonPlot.get();
    if (!c) co_return;
    const int level = c->bonusIdx;
    // The wolf starts three of its widths short of the pig, which stands at the end of the track.
    // Both then move by the same amount each frame, so the gap spanned by the rope stays constant.
    SetX(wolfTrans.get(), endPosition - 3 * wolfWidth);
    Show(wolf, true);
    if (engine::Animator* w = wolf.get()) w->SetTrigger(appearHash);
    SetX(pigTrans.get(), endPosition);
    if (engine::SpriteRenderer* ps = pigSpr.get(); ps && ps->gameObject()) ps->gameObject()->SetActive(false);
    const float pigTarget = PigStartX(level);
    if (PlotData* p = Row(1)) p->startPos = pigTarget;
    const float wolfTarget = startPosition - wolfWidth;
    Lib::UtilPrefs::SetFloat(wolfPositionPref, wolfTarget);
    Lib::UtilPrefs::SetFloat(pigPositionPref, pigTarget);
    isRewind = true;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    SetPlotStop(true);
    co_await engine::WaitForSeconds(waitsecond);

    // The wolf drags the pig back on a rope.
    if (engine::SpriteRenderer* ps = pigSpr.get(); ps && ps->gameObject()) ps->gameObject()->SetActive(true);
    Show(rope, true);
    if (engine::Animator* w = wolf.get()) w->SetTrigger(pigwinHash);
    co_await engine::WaitForSeconds(StateLength(wolf.get()));
    if (engine::Animator* w = wolf.get()) w->SetBool(moveHash, true);
    if (engine::Animator* p = pig.get()) p->SetBool(moveHash, true);
    while (X(pigTrans.get()) > pigTarget && pigTrans) {
        if (PopupOpen(gData.get())) {
            co_await engine::WaitForSeconds(waithalf);
            continue;
        }
        const float dt = engine::Time::smoothDeltaTime();
        SetX(pigTrans.get(), X(pigTrans.get()) - dt);
        SetX(wolfTrans.get(), X(wolfTrans.get()) - dt);
        co_await engine::NextFrame{};
    }
    if (engine::Animator* r = rope.get()) r->Play(appearHash);
    // The pig has arrived; the wolf goes on alone to its own start, one wolf width before the
    // track begins.
    while (X(wolfTrans.get()) > wolfTarget && wolfTrans) {
        if (PopupOpen(gData.get())) {
            co_await engine::WaitForSeconds(waithalf);
            continue;
        }
        SetX(wolfTrans.get(), X(wolfTrans.get()) - engine::Time::smoothDeltaTime());
        co_await engine::NextFrame{};
    }
    SetX(wolfTrans.get(), wolfTarget);
    if (engine::Animator* w = wolf.get()) w->SetBool(moveHash, false);
    co_await engine::WaitForSeconds(StateLength(wolf.get()));
    if (engine::Animator* w = wolf.get()) w->SetTrigger(appearHash);
    co_await engine::WaitForSeconds(StateLength(wolf.get()));
    if (engine::Animator* p = pig.get()) p->SetBool(moveHash, false);
    Show(rope, false);
    isRewind = false;
    SetPlotStop(false);
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    SetBigbonusHouse();
}

void Plot100::SetBigbonusHouse() {
    // Shuffled in place, so each picture still appears as often as in the list, twice with the
    // default {0, 0, 1, 1, 2, 2}.
    Lib::UtilArray::Shuffle(bigbonusimage, 0, -1);
    for (std::size_t i = 0; i < bigbonusimage.size(); ++i) {
        // One pick serves both the house and its glow so that they match: a 2 in slot 3 gives that
        // slot houseImage[2] and glowImage[2]. A slot without an image object, or a pick without a
        // sprite, is left as it is.
        const int pick = bigbonusimage[i];
        if (i < bigBonusHouse.size())
            if (engine::Image* im = bigBonusHouse[i].get();
                im && pick >= 0 && static_cast<std::size_t>(pick) < houseImage.size())
                im->SetSprite(houseImage[static_cast<std::size_t>(pick)]);
        if (i < bigBonusHouseGlow.size())
            if (engine::Image* im = bigBonusHouseGlow[i].get();
                im && pick >= 0 && static_cast<std::size_t>(pick) < glowImage.size())
                im->SetSprite(glowImage[static_cast<std::size_t>(pick)]);
    }
}

} // namespace Tarvo::StageScene_v2::Play
