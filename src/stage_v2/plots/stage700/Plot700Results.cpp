// Stage 700: what a completed bingo line pays, the finish of a card, the BONUS letters and the hand-over
// of the fifth letter to the big bonus.

#include <algorithm>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextModule.h"
#include "core/text/UtilString.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "stage_v2/data/StageAnalytics.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage700/Plot700.h"
#include "stage_v2/reels/highlight/Effect.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
using HS = EnumStageHitState;
using R = Plot700::BingoResult;

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
void Show(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && U(i) < list.size() ? list[U(i)].get() : nullptr;
}
} // namespace

// ----- Line results -----

void Plot700::GetResult(int lineid) {
    if (lineid < 0 || lineid >= LineCount()) return;
    if (Effect* e = At(cellHighlights, lineid)) {
        e->StartHighlight();
        StartCoroutine(StopLater(e, resultHighlightPlayTime));
    }
    switch (itemResults[U(lineid)]) {
    case R::BONUS:
        EventBag::Trigger(EnumEvent::EvMs_Plot3);
        PlaySound(1);
        StartCoroutine(BonusLetterFlight(lineid));
        break;
    case R::Exp: StartCoroutine(ExpResult(lineid)); break;
    case R::Coin:
        StartCoroutine(CoinResult(lineid));
        EventBag::Trigger(EnumEvent::EvMs_Plot2);
        break;
    case R::None:
    case R::Boom: break;
    }
    Show(At(resultHit, lineid), true);
}

engine::Routine Plot700::BonusLetterFlight(int lineid) {
    engine::Ref<engine::SpriteRenderer> pic = ResultPicture(lineid);
    engine::Ref<engine::GameObject> slot = At(bonusTitle, bonusCount);
    if (pic && slot) {
        engine::Tweens::Move(pic->transform(), slot->transform()->position(), bonusCollectTime)
            .SetEase(engine::Ease::InExpo);
        engine::Tweens::Scale(pic->transform(), 0.2f, bonusCollectTime).SetEase(engine::Ease::InBack);
    }
    co_await engine::WaitForSeconds(bonusCollectTime);
    if (engine::SpriteRenderer* p = pic.get(); p && p->gameObject()) p->gameObject()->SetActive(false);
    Show(slot.get(), true);
}

engine::Routine Plot700::ExpResult(int lineid) {
    if (engine::GameObject* badge = At(rightCoinResults, lineid))
        if (auto* a = badge->GetComponent<engine::Animator>()) a->Play("win");
    engine::SpawnPool* pool = engine::PoolManager::HasPools() ? engine::PoolManager::Get(effectPoolName) : nullptr;
    engine::Ref<engine::GameObject> fx;
    engine::Ref<engine::SpawnPool> home = pool;
    engine::Vector3 scale{1, 1, 1};
    const Lib::GlobalData* gd = gData.get();
    const float flight = gd ? gd->reel.gatherSymbolTi : 0;
    if (pool) {
        engine::Camera* camera = engine::Camera::main();
        fx = pool->Spawn(particleName, camera ? camera->gameObject() : nullptr);
    }
    if (engine::GameObject* f = fx.get()) {
        scale = f->transform()->localScale();
        f->SetActive(true);
        if (Effect* from = At(cellHighlights, lineid)) f->transform()->SetPosition(from->transform()->position());
        if (engine::Transform* target = expEffectTarget.get()) {
            const engine::Vector3 a = f->transform()->position(), b = target->position();
            auto move = engine::Tweens::Move(f->transform(), b, flight);
            if (std::abs(b.y - a.y) > std::abs(b.x - a.x)) move.SetJump(0.5f, 1);
            engine::Tweens::Scale(f->transform(), 0.1f, flight);
        }
        co_await engine::WaitForSeconds(flight);
    }
    if (Lib::GlobalData* g = gData.get()) {
        g->usr.uInfo.exp += lineExpReward;
        g->ty = 1;
        g->stepA = lineExpReward;
    }
    Lib::SendAct(gData.get(), Lib::kActPlotCollect);
    if (engine::GameObject* f = fx.get()) {
        f->transform()->SetLocalScale(scale);
        f->SetActive(false);
        if (engine::SpawnPool* p = home.get()) p->Despawn(f);
    }
}

engine::Routine Plot700::CoinResult(int lineid) {
    Show(At(resultCoinObjects, lineid), true);
    engine::Ref<engine::GameObject> badge = At(rightCoinResults, lineid);
    if (engine::GameObject* b = badge.get())
        if (auto* a = b->GetComponent<engine::Animator>()) a->Play("win");
    const int amount = CoinAmount(coinResults[U(lineid)]);
    co_await engine::WaitForSeconds(waitsec);
    Show(badge.get(), false);
    co_await engine::WaitForSeconds(waitcoin - waitsec);
    if (Lib::GlobalData* g = gData.get()) {
        g->evTop_CoinChange = static_cast<float>(amount);
        g->usr.uInfo.coin += amount;
        EventBag::Invoke(EnumEvent::EvTop_CoinChange);
        g->ty = 0;
        g->stepA = amount;
    }
    Lib::SendAct(gData.get(), Lib::kActPlotCollect);
}

// ----- End of a card action -----

engine::Routine Plot700::MoveComplete(PlotData&) {
    const bool finished = bingoCount == maxBingoCount;
    if (finished) {
        if (getBonus) {
            failCount = 0;
            bonusCount = std::min(bonusCount + 1, 5);
        } else {
            ++failCount;
        }
    }
    SaveLocal();
    StageSceneData* sd = sData.get();
    if (finished) {
        SetStop(true);
        HoldSpins();
        co_await Finish();
    } else if (sd) {
        sd->enumStageState &= ~SS::Es_PlotAction;
    }
}

engine::Routine Plot700::Finish() {
    StageSceneData* sd = sData.get();
    finishAction = true;
    getBonus = false;
    if (bonusCount > 4 && sd) {
        StageAnalytics(*sd).SendPlotAnalytics(Lib::TextModule::StageCode(sd->gameId), "bonus", "", bonusSpinCount);
        bonusSpinCount = 0;
        if (PlotData* r = Row0()) r->selPer = sd->bigSelPer;
    }
    SaveLocal();
    if (engine::Text* t = resultText.get()) t->SetText(Lib::UtilString::MoneyFormat(savedCoin));
    co_await engine::WaitForSeconds(resultHighlightPlayTime);
    co_await Lib::UtilRoutine::WaitPopup();
    if (bonusCount > 4) PlaySound(0);
    if (sd && HasFlag(sd->hitState, HS::Es_BonusHit)) co_await engine::WaitForSeconds(waitsec);
    const auto held = [this] {
        const StageSceneData* s = sData.get();
        const Lib::GlobalData* gd = gData.get();
        return (s && HasFlag(s->enumStageState, SS::Es_Bigwin)) ||
               (gd && HasFlag(gd->topState, Lib::EnumTopState::Es_Popup));
    };
    while (held()) co_await engine::NextFrame{};
    Show(plotResult.get(), true);
    co_await ClosePanel();
}

engine::Routine Plot700::ClosePanel() {
    if (bonusCount > 4) {
        co_await engine::WaitForSeconds(resultPopupWaitTime);
        co_await Lib::UtilRoutine::WaitPopup();
        finishAction = false;
        Show(plotResult.get(), false);
        // The bar stays held: the idle stage asks for the big bonus itself, whose end opens the bar.
        holdingSpins_ = false;
        if (PlotData* r = Row0()) r->isBonus = true;
        co_await ResetLetters();
        co_return;
    }
    ReleaseSpins();
    ClearCard();
    SaveLocal();
    co_await engine::WaitForSeconds(waitcoin);
    co_await Lib::UtilRoutine::WaitPopup();
    Show(plotResult.get(), false);
    finishAction = false;
    if (StageSceneData* sd = sData.get()) {
        sd->effectQueue.clear();
        sd->enumStageState &= ~SS::Es_PlotAction;
    }
    EventBag::Trigger(EnumEvent::Ev_ResetPlot);
}

engine::Routine Plot700::ResetLetters() {
    bonusCount = 0;
    savedCoin = 0;
    hitCellIdxs.clear();
    hitLineList.clear();
    getBonus = false;
    if (const StageSceneData* sd = sData.get(); sd && sd->loadCompleted) SaveLocal();
    co_await engine::WaitForSeconds(bonusResetTime);
    ClearCard();
    for (const auto& t : bonusTitle) Show(t.get(), false);
}

// A finished card holds the spin bar until its result panel closes: a spin then would mark no card.
// Free spins and auto play run on by themselves and are not held.
void Plot700::HoldSpins() {
    StageSceneData* sd = sData.get();
    if (!sd || HasFlag(sd->enumStageState, SS::Es_FS) || HasFlag(sd->enumStageState, SS::Es_Auto)) return;
    holdingSpins_ = true;
    StartCoroutine(KeepSpinsHeld());
}

void Plot700::KeepSpinHeld() {
    StageSceneData* sd = sData.get();
    if (!holdingSpins_ || !sd) return;
    // A free spin or a respin the cycle starts by itself is never held.
    if (HasFlag(sd->enumStageState, SS::Es_FS) || HasFlag(sd->nextState, SS::Es_Respin)) return;
    sd->enumStageState &= ~SS::Es_Play;
}

engine::Routine Plot700::KeepSpinsHeld() {
    // The spin that finished the card ends its cycle after the card's last line; its end opens the bar
    // again (heard above), and nothing else may open it before the panel closes.
    while (holdingSpins_) {
        KeepSpinHeld();
        co_await engine::NextFrame{};
    }
}

void Plot700::ReleaseSpins() {
    holdingSpins_ = false;
    StageSceneData* sd = sData.get();
    // A free-spin run whose spins are all played is ending: its end opens the bar, once its result is
    // through; a bar opened before would take a tap that starts nothing.
    if (!sd || (HasFlag(sd->enumStageState, SS::Es_FS) && sd->fsCnt <= 0)) return;
    sd->enumStageState |= SS::Es_Play;
}

void Plot700::ClearCard() {
    for (const auto& n : numbers)
        if (n && n->gameObject()) n->gameObject()->SetActive(false);
    for (const auto& obj : resultObjects) Show(obj.get(), false);
    resultObjects.clear();
    bingoCount = 0;
    if (PlotData* r = Row0()) r->gaugeCurrent = 0;
    savedCoin = 0;
    saveItem.clear();
    hitCellIdxs.clear();
    currentLine.clear();
    for (BingoCell& c : cells) c.Reset();
    for (BingoLine& l : lines) l.Reset();
    for (const auto& h : resultHit) Show(h.get(), false);
    for (const auto& c : resultCoinObjects) Show(c.get(), false);
    for (const auto& b : bingoCounts) Show(b.get(), false);
    hitLineList.clear();
    getBonus = false;
}

// ----- The bonus -----

engine::Routine Plot700::MoveBonus(PlotData&) {
    Lib::SendAct(gData.get(), Lib::kActBigBonusSelect);
    co_await engine::NextFrame{};
}

bool Plot700::ResetPlot() {
    if (bonusCount != 0) return true;
    StageSceneData* sd = sData.get();
    if (!sd) return true;
    if (sd->nStep < 0 || sd->stageClassLevel != 0) {
        const bool won = HasFlag(sd->bonusState, EnumBonusState::Es_BigbonusWin);
        StageAnalytics(*sd).SendStageUdpAnalytics(won ? 1 : 0, 9, true);
        return true;
    }
    ++sd->nStep;
    if (sd->nStep >= sd->subStep) {
        sd->nStep = -1;
        if (sd->userStage) sd->userStage->comm.sExt.nStep = -1;
    }
    sd->udpAnalyticsData.ResetPlot();
    return true;
}

engine::Routine Plot700::ChangeNumber(engine::Ref<engine::Text> text, int val) {
    float t = 0;
    while (t < 1) {
        t += engine::Time::smoothDeltaTime();
        if (engine::Text* p = text.get())
            p->SetText(std::to_string(static_cast<int>(static_cast<float>(val) * std::min(t, 1.0f))));
        co_await engine::NextFrame{};
    }
    if (engine::Text* p = text.get()) p->SetText(std::to_string(val));
}

} // namespace Tarvo::StageScene_v2::Play
