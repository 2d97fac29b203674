// The bingo card's part of every spin: the marked cells and completed lines, their rewards, the card's
// close with its coins, the letters and the pick game they start, and the card's reveal.

#include <algorithm>

#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/ReelSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/KeepOnDevice.h"
#include "core/text/TextModule.h"
#include "core/text/UtilString.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_v1/data/StageAnalytics.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/PlotBonusGate.h"
#include "stage_v1/plots/stage700/Plot_Bingo.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;
using HS = StageKernel::EnumStageHitState;
using Act = Lib::EnumActionState;
using R = Plot_Bingo::BingoResult;
using StageKernel::Bingo::At;
using StageKernel::Bingo::Show;

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

void Plot_Bingo::PlaySound(int clip) {
    if (Lib::GlobalData* gd = gData.get()) gd->plotWav = clip;
    Lib::SoundManager::PlayCode(Lib::PlayType::Sound_Plot);
}

bool Plot_Bingo::Held() const {
    const StageSceneData* sd = sData.get();
    const Lib::GlobalData* gd = gData.get();
    return (sd && HasFlag(sd->stageState, SS::Es_Bigwin)) || (gd && HasFlag(gd->topState, Lib::EnumTopState::Es_Popup));
}

void Plot_Bingo::Pay(int amount) {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!gd) return;
    if (sd) sd->TakeMoney(static_cast<float>(amount));
    gd->evTop_CoinChange = static_cast<float>(amount);
    gd->usr.uInfo.coin += amount;
    EventBag::Invoke(EnumEvent::EvTop_CoinChange);
    // The credit reaches the device in the same step as the card that no longer holds it.
    Lib::KeepOnDevice(gd, Lib::KeepWhat::StageAndPlayer);
}

// ----- A spin -----

void Plot_Bingo::EvRgPl_Action() {
    Lib::GlobalData* gd = gData.get();
    if (gd) gd->ActionStart(Act::PlotAction, 5);
    if (!isBonus && playPlot) PlotAction();
    else if (gd) gd->ActionFinish(Act::PlotAction);
}

void Plot_Bingo::PlotAction() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->stageState |= SS::Es_PlotAction;
    ++spinCount;
    ++bonusSpinCount;
    std::vector<int> list = GetCellList();
    const int n = column;
    const auto& result = sd->pLastResultSymbol;
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            if (U(c) >= result.size() || U(r) >= result[U(c)].size()) continue;
            const int idx = r * n + c;
            if (result[U(c)][U(r)] != 11 - board[U(r)][U(c)] || cells[U(idx)].isCheck) continue;
            // A cell an earlier spin found, still waiting to be drawn, is already counted.
            if (std::find(hitCellIdxs.begin(), hitCellIdxs.end(), idx) != hitCellIdxs.end()) continue;
            list.push_back(idx);
            hitCellIdxs.push_back(idx);
        }
    StartCoroutine(PlotActionCor(std::move(list)));
}

engine::Routine Plot_Bingo::PlotActionCor(std::vector<int> hitcells) {
    while (!currentLine.empty()) co_await engine::NextFrame{};
    co_await Lib::UtilRoutine::WaitPopup();
    currentLine.clear();
    currentHit = hitcells;
    const int before = bingoCount;
    for (int idx : hitcells) bingoCount += cells[U(idx)].CheckHit(lines, currentLine);
    for (int id : currentLine) {
        hitLineList.push_back(id);
        StartCoroutine(PlayCellHighlight(At(cellHighlights, id)));
        if (itemResults[U(id)] == R::BONUS) getBonus = true;
        else if (itemResults[U(id)] == R::Coin) {
            Show(At(resultCoinObjects, id), true);
            savedCoin += coinResults[U(id)];
        }
    }
    if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(Act::PlotAction);
    StageSceneData* sd = sData.get();
    if (bingoCount > maxBingoCount) {
        bingoCount = maxBingoCount;
        EventBag::Trigger(EnumEvent::EvMs_Plot3);
    }
    if (bingoCount >= maxBingoCount) {
        if (sd) sd->stageState &= ~SS::Es_Play;
        playPlot = false;
    }
    if (bingoCount == maxBingoCount) finishAction = true;
    ExportPlot(true);
    const float step = std::min(nextCheckInterval / static_cast<float>(hitcells.size() + currentLine.size() + 1), 0.5f);
    for (int idx : hitcells) {
        PlaySound(2);
        cells[U(idx)].DrawCircle();
        co_await engine::WaitForSeconds(step);
        co_await Lib::UtilRoutine::WaitPopup();
    }
    while (!lineFinished) co_await engine::NextFrame{};
    lineFinished = false;
    int lit = 0;
    const std::vector<int> drawn = currentLine;
    for (int id : drawn) {
        PlaySound(3);
        lines[U(id)].DrawLine();
        EventBag::Trigger(EnumEvent::EvMs_Plot2);
        co_await engine::WaitForSeconds(step);
        co_await Lib::UtilRoutine::WaitPopup();
        if (before + lit < maxBingoCount) {
            Show(At(bingoCounts, before + lit), true);
            ++lit;
        }
        GetResult(id);
    }
    lineFinished = true;
    if (bingoCount == maxBingoCount) {
        if (getBonus) {
            failCount = 0;
            bonusCount = std::min(bonusCount + 1, 5);
        } else {
            ++failCount;
        }
    }
    ExportPlot(false);
    if (bingoCount == maxBingoCount) StartCoroutine(Finish());
    else if (StageSceneData* s = sData.get()) s->stageState &= ~SS::Es_PlotAction;
    RemoveCellList(std::move(hitcells));
    currentLine.clear();
}

engine::Routine Plot_Bingo::PlotAction_old(std::vector<int> hitcells) {
    currentLine.clear();
    for (int idx : hitcells)
        if (idx >= 0 && U(idx) < cells.size()) bingoCount += cells[U(idx)].CheckHit(lines, currentLine);
    bingoCount = std::min(bingoCount, maxBingoCount);
    const std::vector<int> drawn = currentLine;
    for (int idx : hitcells)
        if (idx >= 0 && U(idx) < cells.size()) cells[U(idx)].DrawCircle();
    for (int id : drawn) {
        lines[U(id)].DrawLine();
        GetResult(id);
        co_await engine::NextFrame{};
    }
}

void Plot_Bingo::GetResult(int id) {
    if (id < 0 || id >= LineCount()) return;
    StartCoroutine(PlayCellHighlight(At(cellHighlights, id)));
    switch (itemResults[U(id)]) {
    case R::BONUS:
        if (engine::SpriteRenderer* s = lines[U(id)].result.get())
            StartCoroutine(CollectBonus(s->transform(), At(bonusTitle, bonusCount)));
        break;
    case R::Exp:
        EventBag::Trigger(EnumEvent::EvMs_Plot4);
        {
            // A line without its highlight still earns its experience, only without the flight's start.
            Effect* from = At(cellHighlights, id);
            StartCoroutine(CollectCor(from ? from->transform() : nullptr, expTarget));
        }
        break;
    case R::Coin: Show(At(resultCoinObjects, id), true); break;
    case R::None:
    case R::Boom: break;
    }
    Show(At(resultHit, id), true);
}

// ----- The card's close -----

engine::Routine Plot_Bingo::Finish() {
    StageSceneData* sd = sData.get();
    finishAction = true;
    if (getBonus) {
        spinCount = 0;
        getBonus = false;
    }
    if (bonusCount >= 5 && sd) {
        StageAnalytics(*sd).SendPlotAnalytics(Lib::TextModule::StageCode(sd->gameId), "bonus", "", bonusSpinCount);
        bonusSpinCount = 0;
        if (Lib::GlobalData* gd = gData.get()) {
            gd->actID = 5000;
            EventBag::Invoke(EnumEvent::EvNet_Send);
        }
    }
    ExportPlot(false);
    if (engine::Text* t = resultText.get()) t->SetText(Lib::UtilString::MoneyFormat(savedCoin));
    co_await engine::WaitForSeconds(resultHighlightPlayTime);
    co_await Lib::UtilRoutine::WaitPopup();
    if (bonusCount >= 5) {
        isBonus = true;
        PlaySound(0);
    }
    if (const StageSceneData* s = sData.get(); s && HasFlag(s->hitState, HS::Es_BonusHit))
        co_await engine::WaitForSeconds(1);
    while (Held()) co_await engine::NextFrame{};
    Show(plotResult.get(), true);
    StartCoroutine(CloseResult());
}

engine::Routine Plot_Bingo::CloseResult() {
    if (isBonus) {
        co_await engine::WaitForSeconds(resultPopupWaitTime);
        co_await Lib::UtilRoutine::WaitPopup();
        // The card no longer holds its coins once they are paid: saved first, then credited.
        finishAction = false;
        const int coins = savedCoin;
        savedCoin = 0;
        ExportPlot(false);
        Pay(coins);
        Show(plotResult.get(), false);
        StageSceneData* sd = sData.get();
        if (!sd) co_return;
        PlotBonusGate::MarkBonus(*sd);
        EventBag::Trigger(EnumEvent::EvSpinBar_ButtonOff);
        if (!HasFlag(sd->stageState, SS::Es_FS) && !HasFlag(sd->stageState, SS::Es_Auto) &&
            !HasFlag(sd->stageState, SS::Es_Spin))
            EventBag::Trigger(EnumEvent::EvNg_ActionBonus);
        co_return;
    }
    if (StageSceneData* sd = sData.get()) sd->stageState |= SS::Es_Play;
    const int coins = savedCoin;
    co_await engine::WaitForSeconds(resultPopupWaitTime);
    co_await Lib::UtilRoutine::WaitPopup();
    // A quit while the result shows keeps the closed card and its coins: it closes again on the way back.
    ResetBingo();
    ExportPlot(false);
    Pay(coins);
    Show(plotResult.get(), false);
    finishAction = false;
    SetData();
    if (StageSceneData* sd = sData.get()) {
        sd->effectQueue.clear();
        sd->stageState &= ~SS::Es_PlotAction;
    }
}

// ----- The bonus -----

void Plot_Bingo::EvNgPl_Check() {
    if (StageSceneData* sd = sData.get(); sd && isBonus) PlotBonusGate::MarkBonus(*sd);
}

void Plot_Bingo::EvNgPl_Bonus() {
    StageSceneData* sd = sData.get();
    if (!sd || PlotBonusGate::Refused(*sd, gData.get())) return;
    StartCoroutine(BonusCor());
}

engine::Routine Plot_Bingo::BonusCor() {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd) co_return;
    sd->stageState &= ~SS::Es_Play;
    if (finishAction) {
        if (gd) gd->ActionExtend(Act::Engine_BonusGame, 0.5f);
        co_await engine::WaitForSeconds(0.5f);
    }
    sd = sData.get();
    if (!sd) co_return;
    if (!sd->effectQueue.empty()) {
        sd->stageState &= ~SS::Es_HitAni;
        EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    }
    while (Held()) {
        if (Lib::GlobalData* g = gData.get()) g->ActionExtend(Act::Engine_BonusGame, 0.5f);
        co_await engine::WaitForSeconds(0.5f);
    }
    sd = sData.get();
    if (!isBonus || !sd) co_return;
    if (!sd->payRate.empty()) sd->currentPayRate = sd->payRate.front();
    if (!sd->selPer.empty()) sd->currentSelPer = sd->selPer.front();
    EventBag::Trigger(EnumEvent::Ev_StartBonus);
    isBonus = false;
    sd->stageState &= ~SS::Es_PlotAction;
    StartCoroutine(ResetBonus());
}

engine::Routine Plot_Bingo::ResetBonus() {
    bonusCount = 0;
    savedCoin = 0;
    hitCellIdxs.clear();
    hitLineList.clear();
    getBonus = false;
    ExportPlot(false);
    co_await engine::WaitForSeconds(bonusResetTime);
    ResetBingo();
    for (const auto& t : bonusTitle) Show(t.get(), false);
}

// ----- Presentation -----

engine::Routine Plot_Bingo::SetPlotScreen() {
    co_await engine::WaitForSeconds(readyTime);
    co_await Lib::UtilRoutine::WaitPopup();
    if (engine::Animator* m = ment.get()) Show(m->gameObject(), true);
    for (int r = 0; r < column; ++r)
        for (int c = 0; c < column; ++c) {
            if (engine::SpriteRenderer* num = cells[U(r * column + c)].number.get()) {
                if (const engine::Sprite* img = Image(std::to_string(board[U(r)][U(c)]))) num->SetSprite(*img);
                Show(num->gameObject(), true);
            }
            co_await engine::NextFrame{};
        }
    co_await Lib::UtilRoutine::WaitPopup();
    const std::vector<engine::Ref<engine::GameObject>> shown = resultObjects;
    for (const auto& o : shown) {
        Show(o.get(), true);
        co_await engine::NextFrame{};
    }
    if (engine::Animator* m = ment.get()) co_await engine::WaitForSeconds(m->GetCurrentAnimatorStateInfo(0).length);
    co_await Lib::UtilRoutine::WaitPopup();
    if (engine::Animator* m = ment.get()) Show(m->gameObject(), false);
    playPlot = true;
}

engine::Routine Plot_Bingo::PlayCellHighlight(engine::Ref<Effect> effect) {
    if (Effect* e = effect.get()) e->StartHighlight();
    co_await engine::WaitForSeconds(resultHighlightPlayTime);
    if (Effect* e = effect.get()) e->StopHighlight();
}

void Plot_Bingo::Ev_StopHighlight() {
    for (BingoCell& c : cells) c.StopHighlight();
}

engine::Routine Plot_Bingo::CollectBonus(engine::Ref<engine::Transform> source,
                                         engine::Ref<engine::GameObject> target) {
    co_await engine::NextFrame{};
    EventBag::Invoke(EnumEvent::EvMs_Plot1);
    PlaySound(1);
    engine::Transform* s = source.get();
    if (!s) co_return;
    const engine::Vector3 to = target ? target->transform()->position() : s->position();
    engine::Tweens::Scale(s, 0.2f, bonusCollectTime).SetEase(engine::Ease::InBack);
    co_await engine::Tweens::Move(s, to, bonusCollectTime).SetEase(engine::Ease::InExpo);
    if (engine::Transform* t = source.get()) Show(t->gameObject(), false);
    Show(target.get(), true);
}

engine::Routine Plot_Bingo::CollectCor(engine::Ref<engine::Transform> origin, engine::Ref<engine::Transform> target) {
    engine::SpawnPool* pool = engine::PoolManager::HasPools() ? engine::PoolManager::Get(effectPoolName) : nullptr;
    engine::Ref<engine::SpawnPool> home = pool;
    engine::Camera* camera = engine::Camera::main();
    engine::Ref<engine::GameObject> fx = pool ? pool->Spawn(particleName, camera ? camera->gameObject() : nullptr)
                                              : nullptr;
    const Lib::GlobalData* g0 = gData.get();
    const float duration = g0 ? g0->reel.gatherSymbolTi : 0;
    engine::Vector3 scale{1, 1, 1};
    if (engine::GameObject* f = fx.get()) {
        f->SetActive(true);
        scale = f->transform()->localScale();
        if (engine::Transform* o = origin.get()) f->transform()->SetPosition(o->position());
        if (engine::Transform* t = target.get()) {
            const engine::Vector3 a = f->transform()->position(), b = t->position();
            auto move = engine::Tweens::Move(f->transform(), b, duration);
            if (std::abs(b.y - a.y) > std::abs(b.x - a.x)) move.SetJump(0.5f, 1);
        }
        co_await engine::Tweens::Scale(f->transform(), 0.1f, duration);
    }
    if (Lib::GlobalData* gd = gData.get()) {
        const StageSceneData* sd = sData.get();
        const std::int64_t exp = sd ? static_cast<std::int64_t>(sd->betMoney) : 0;
        gd->usr.uInfo.exp += exp;
        gd->evTop_ExpChange = exp;
        EventBag::Invoke(EnumEvent::EvTop_ExpChange);
    }
    if (engine::GameObject* f = fx.get()) {
        f->transform()->SetLocalScale(scale);
        if (engine::SpawnPool* p = home.get()) p->Despawn(f);
    }
}

} // namespace Tarvo::StageScene::Play
