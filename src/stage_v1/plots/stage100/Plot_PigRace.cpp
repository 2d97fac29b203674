// The stage-100 race per spin: the collected symbols, the runners' progress and walks, the catch and the
// escape, the hand-over to the pick game, and the race reset after it.

#include <cmath>

#include "core/errors/EnumActionState.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/ReelSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/util/UtilPrefs.h"
#include "core/util/UtilTime.h"
#include "engine/base/Clock.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_kernel/plots/PlotHelpers.h"
#include "stage_v1/data/StageAnalytics.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/stage100/Plot_Pig.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumActionState;
using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;
using HS = StageKernel::EnumStageHitState;

namespace {

using StageKernel::At;
using StageKernel::PopupOpen;
using StageKernel::StateLength;
std::size_t U(int i) { return static_cast<std::size_t>(i); }
const int kMoveHash = engine::Animator::StringToHash("Move");
const int kCatchHash = engine::Animator::StringToHash("Catch");
const int kPigwinHash = engine::Animator::StringToHash("pigwin");
const int kAppearHash = engine::Animator::StringToHash("appear");
float X(const engine::Ref<engine::Animator>& a) { return StageKernel::LocalX(a); }
void SetX(const engine::Ref<engine::Animator>& a, float x) { StageKernel::SetLocalX(a, x); }
void Show(const engine::Ref<engine::Animator>& a, bool on) { StageKernel::ShowOf(a, on); }
engine::SpawnPool* Pool() {
    return engine::PoolManager::HasPools() && engine::PoolManager::HasPool(Plot_Pig::effectPoolName)
               ? engine::PoolManager::Get(Plot_Pig::effectPoolName)
               : nullptr;
}
void PlaySound(Lib::GlobalData* gd, int clip) {
    if (gd) gd->plotWav = clip;
    Lib::SoundManager::PlayCode(Lib::PlayType::Sound_Plot);
}
constexpr int kActRaceBonus = 1000, kActBigBonus = 5000; // nothing answers these

} // namespace

// ----- The spin's race -----

void Plot_Pig::EvNgPl_Action() {
    Lib::GlobalData* gd = gData.get();
    if (gd) gd->ActionStart(EnumActionState::PlotAction, 5);
    if (isBonus || isRewind) {
        if (gd) gd->ActionFinish(EnumActionState::PlotAction);
        return;
    }
    StartCoroutine(ActionCor());
}

engine::Routine Plot_Pig::ActionCor() {
    const bool freeSpin = sData && HasFlag(sData->stageSceneState, SS::Es_FS);
    co_await engine::NextFrame{};
    if (Lib::GlobalData* gd = gData.get()) gd->ActionExtend(EnumActionState::PlotAction, 0.5f);
    co_await Lib::UtilRoutine::WaitPopup();
    ++spinCount;
    ++wSpinCount;
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    if (isFinish || isBonus || isRewind) {
        pigCurrent = maxSize;
        if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(EnumActionState::PlotAction);
        co_return;
    }
    const auto cells = [sd](int id) {
        std::vector<std::pair<engine::Ref<engine::GameObject>, int>> out;
        if (auto it = sd->resultCollectSlots.find(id); it != sd->resultCollectSlots.end())
            for (const auto& c : it->second)
                if (engine::Component* p = c.get()) out.emplace_back(p->gameObject(), id);
        return out;
    };
    const auto wolfCells = cells(freeSpin ? wolfCollectSymbolFS : wolfCollectSymbolNS);
    std::vector<std::pair<engine::Ref<engine::GameObject>, int>> pigCells;
    if (currentPig == Levels() - 1) {
        for (int id : pigCollectSymbol)
            for (auto& c : cells(id)) pigCells.push_back(std::move(c));
    } else {
        pigCells = cells(At(pigCollectSymbol, currentPig, -1));
    }
    if (!wolfCells.empty()) SocialCheck();
    wolfMoveCount += static_cast<int>(wolfCells.size());
    pigMoveCount += static_cast<int>(pigCells.size());
    const engine::Ref<engine::GameObject> wolfObj = wolf ? wolf->gameObject() : nullptr;
    const engine::Ref<engine::GameObject> pigObj = pig ? pig->gameObject() : nullptr;
    for (const auto& c : wolfCells) StartCoroutine(CollectCor(c.first, wolfObj, wolfCollectSymbolNS));
    for (const auto& c : pigCells) StartCoroutine(CollectCor(c.first, pigObj, c.second));
    if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(EnumActionState::PlotAction);
    co_await engine::WaitForSeconds(gData ? gData->reel.gatherSymbolTi : 0);
    StartCoroutine(CollectGaugeCor());
}

engine::Routine Plot_Pig::CollectCor(engine::Ref<engine::GameObject> origin, engine::Ref<engine::GameObject> target,
                                     int symbolid) {
    engine::SpawnPool* pool = Pool();
    engine::Camera* cam = engine::Camera::main();
    engine::GameObject* fx = pool ? pool->Spawn(std::to_string(symbolid), cam ? cam->gameObject() : nullptr) : nullptr;
    if (!fx) co_return;
    engine::Ref<engine::GameObject> effect = fx;
    fx->SetActive(true);
    const engine::Vector3 scale = fx->transform()->localScale();
    if (engine::GameObject* o = origin.get()) fx->transform()->SetPosition(o->transform()->position());
    const float time = gData ? gData->reel.gatherSymbolTi : 0;
    if (engine::GameObject* t = target.get()) engine::Tweens::Move(fx->transform(), t->transform()->position(), time);
    engine::Tweens::Scale(fx->transform(), 0.1f, time);
    co_await engine::WaitForSeconds(time);
    if (engine::GameObject* e = effect.get()) {
        engine::Tweens::Kill(e->transform(), true);
        e->transform()->SetLocalScale(scale);
        if (engine::SpawnPool* p = Pool()) p->Despawn(e);
    }
}

engine::Routine Plot_Pig::CollectGaugeCor() {
    co_await engine::NextFrame{};
    pigCurrent += currentPigMove * static_cast<float>(pigMoveCount);
    pigMoveCount = 0;
    if (!isBonus && !isRewind && pigCurrent >= maxSize) pigCurrent = maxSize;
    const int m = wolfMoveCount;
    wolfMoveCount = 0;
    const float f = std::pow(At(wolfDiff, currentPig, 1.0f), static_cast<float>(failcount));
    const float s = At(wolfSocial, sData ? sData->socialCount : 0, 0.0f);
    const float change = static_cast<float>(At(wolfSpeedChangePoint, currentPig, 0));
    const float step = wolfCurrent < change || change == 0 ? (currentWolfMove * f) * s
                                                           : (f * (currentWolfMove / change * wolfCurrent)) * s;
    wolfCurrent += step * static_cast<float>(m);
    if (!isBonus && !isRewind && wolfCurrent >= maxSize) wolfCurrent = maxSize;
    if (pigMoveCor_) StopCoroutine(pigMoveCor_);
    pigMoveCor_ = StartCoroutine(MoveCollect(pig, PigX(pigCurrent), currentPigSpd, true));
    if (isBonus || isRewind) co_return;
    if (wolfMoveCor_) StopCoroutine(wolfMoveCor_);
    wolfMoveCor_ = StartCoroutine(MoveCollect(wolf, WolfX(wolfCurrent), currentWolfSpd, false));
}

engine::Routine Plot_Pig::MoveCollect(engine::Ref<engine::Animator> runner, float endpos, float rate, bool isPig) {
    if (!runner) co_return;
    float current = X(runner);
    runner->SetBool(kMoveHash, true);
    for (;;) {
        StageSceneData* sd = sData.get();
        Lib::GlobalData* gd = gData.get();
        if (!runner || !sd) co_return;
        if (HasFlag(sd->stageSceneState, SS::Es_Pause) || PopupOpen(gd) || !sd->SpinbarActive()) {
            co_await engine::WaitForSeconds(0.5f);
            continue;
        }
        if (isBonus || isRewind) {
            runner->SetBool(kMoveHash, false);
            co_return;
        }
        current += engine::Time::smoothDeltaTime() * rate * movePerSecond;
        SetX(runner, current);
        if (X(pig) >= endPosition) {
            EventBag::Trigger(EnumEvent::EvMs_Plot4);
            isFinish = true;
            StartCoroutine(PigWinCor());
            break;
        }
        if (X(wolf) >= X(pig) - pigWidth - wolfWidth) {
            isFinish = true;
            WolfWin();
            static constexpr EnumEvent kCaught[] = {EnumEvent::EvMs_Plot1, EnumEvent::EvMs_Plot2,
                                                    EnumEvent::EvMs_Plot3};
            if (currentPig >= 0 && currentPig < 3 && currentPig < Levels() - 1) EventBag::Trigger(kCaught[currentPig]);
            break;
        }
        if (endpos <= current) break;
        co_await engine::NextFrame{};
    }
    if (engine::Animator* r = runner.get()) r->SetBool(kMoveHash, false);
    if (!isBonus && !isRewind) SetX(runner, endpos);
    if (isPig) pigMoveCor_ = {};
    else wolfMoveCor_ = {};
    WritePosition(isPig ? 1 : 0);
}

// ----- Social records -----

void Plot_Pig::SocialCheck() {
    social_->Add(Lib::UtilTime::UnixTick(), wSpinCount);
    wSpinCount = 0;
}

void Plot_Pig::SocialSendAction() { social_->SendAction(); }

std::vector<Plot_Pig::SocialData> Plot_Pig::SocialRecords() const { return social_->Records(); }

void Plot_Pig::SocialAction(engine::Ref<engine::GameObject> socialTrans) {
    ++wolfMoveCount;
    StartCoroutine(SocialCor(std::move(socialTrans)));
}

engine::Routine Plot_Pig::SocialCor(engine::Ref<engine::GameObject> parent) {
    engine::SpawnPool* pool = Pool();
    engine::GameObject* fx = pool && parent ? pool->Spawn("social", parent.get()) : nullptr;
    engine::Ref<engine::GameObject> effect = fx;
    if (fx) fx->SetActive(true);
    co_await engine::WaitForSeconds(0.5f);
    StartCoroutine(CollectCor(parent, wolf ? wolf->gameObject() : nullptr, wolfCollectSymbolNS));
    co_await engine::WaitForSeconds(0.5f);
    if (engine::GameObject* e = effect.get())
        if (engine::SpawnPool* p = Pool()) p->Despawn(e);
    StartCoroutine(CollectGaugeCor());
}

// ----- The catch -----

void Plot_Pig::WolfWin() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (sd->nStep == -1) {
        const std::string code = Lib::TextModule::StageCode(sd->gameId);
        StageAnalytics(*sd).SendPlotAnalytics(code, "plot", Lib::TextFormat::Format("win{0}", currentPig + 1),
                                              static_cast<int>(wolfCurrent));
        StageAnalytics(*sd).SendPlotAnalytics(code, "plot", Lib::TextFormat::Format("wolfWinSpin{0}", currentPig + 1),
                                              spinCount);
    }
    spinCount = 0;
    if (isBonus) return;
    isBonus = true;
    ExportPlot();
    WritePosition(0);
    WritePosition(1);
    if (!pigBlinkCor_) pigBlinkCor_ = StartCoroutine(PigBlink());
    if (HasFlag(sd->stageSceneState, SS::Es_FS) || HasFlag(sd->stageSceneState, SS::Es_Auto) ||
        HasFlag(sd->stageSceneState, SS::Es_Spin)) {
        PlaySound(gData.get(), 1);
        return;
    }
    EventBag::Trigger(EnumEvent::EvUI_SpinbarOff);
    sd->SetHitState(HS::Es_BonusHit);
    sd->stageSceneState |= SS::Es_BonusNext;
    EventBag::Trigger(EnumEvent::EvSpinBar_ButtonOff);
    EventBag::Trigger(EnumEvent::EvNg_ActionBonus);
}

void Plot_Pig::EvNgPl_Check() {
    if (!isBonus) return;
    if (StageSceneData* sd = sData.get()) {
        sd->SetHitState(HS::Es_BonusHit);
        sd->stageSceneState |= SS::Es_BonusNext;
    }
}

engine::Routine Plot_Pig::PigBlink() {
    for (;;) {
        while (PopupOpen(gData.get())) co_await engine::WaitForSeconds(0.5f);
        engine::SpriteRenderer* ps = pigSpr.get();
        if (!ps) co_return;
        engine::Color col = ps->color();
        float c = col.g;
        while (c > 0) {
            c -= 5 * engine::Time::smoothDeltaTime();
            col.g = col.b = c;
            if (engine::SpriteRenderer* p = pigSpr.get()) p->SetColor(col);
            co_await engine::NextFrame{};
        }
        while (c < 1) {
            c += 5 * engine::Time::smoothDeltaTime();
            col.g = col.b = c;
            if (engine::SpriteRenderer* p = pigSpr.get()) p->SetColor(col);
            co_await engine::NextFrame{};
        }
        co_await engine::NextFrame{};
    }
}

void Plot_Pig::EvNgPl_Bonus() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    const bool fsComing = HasFlag(sd->hitState, HS::Es_ScatterCurrent) && !HasFlag(sd->preState, SS::Es_FS);
    if (fsComing || HasFlag(sd->stageSceneState, SS::Es_Spin)) {
        if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(EnumActionState::Engine_BonusGame);
        return;
    }
    StartCoroutine(BonusCor());
}

engine::Routine Plot_Pig::BonusCor() {
    Lib::GlobalData* gd = gData.get();
    StageSceneData* sd = sData.get();
    if (!gd || !sd) co_return;
    gd->actID = currentPig == Levels() - 1 ? kActBigBonus : kActRaceBonus;
    EventBag::Invoke(EnumEvent::EvNet_Send);
    sd->stageSceneState &= ~SS::Es_Play;
    gd->topState |= Lib::EnumTopState::Es_Disable;
    sd->winBonusGame = false;
    if (!sd->effectQueue.empty() && HasFlag(sd->stageSceneState, SS::Es_HitAni)) {
        gd->ActionExtend(EnumActionState::Engine_BonusGame, 3);
        co_await engine::WaitForSeconds(3);
    }
    for (;;) {
        StageSceneData* s = sData.get();
        Lib::GlobalData* g = gData.get();
        if (!s || !g) co_return;
        if (!HasFlag(s->stageSceneState, SS::Es_Bigwin) && !PopupOpen(g)) break;
        g->ActionExtend(EnumActionState::Engine_BonusGame, 0.5f);
        co_await engine::WaitForSeconds(0.5f);
    }
    sd = sData.get();
    if (!sd) co_return;
    const engine::Sprite* caught = currentPig >= 0 && U(currentPig) < pigs.size() ? &pigs[U(currentPig)] : nullptr;
    for (const auto& r : {catchAnimPigTo, catchAnimPigFrom})
        if (engine::SpriteRenderer* p = r.get(); p && caught) p->SetSprite(*caught);
    if (engine::SpriteRenderer* w = catchAnimWolfFrom.get(); w && wolf)
        w->transform()->SetPosition(wolf->transform()->position());
    if (engine::SpriteRenderer* p = catchAnimPigFrom.get(); p && pig)
        p->transform()->SetPosition(pig->transform()->position());
    if (engine::Button* b = spinButton.get();
        b && !(HasFlag(sd->stageSceneState, SS::Es_FS) && HasFlag(sd->stageSceneState, SS::Es_Auto)))
        b->SetInteractable(false);
    Show(catchAnim, true);
    if (engine::Animator* w = wolf.get(); w && w->HasState(0, kCatchHash)) w->Play(kCatchHash);
    if (pigBlinkCor_) StopCoroutine(pigBlinkCor_);
    pigBlinkCor_ = {};
    if (engine::SpriteRenderer* p = pigSpr.get()) p->SetColor({1, 1, 1, 1});
    if (engine::Animator* p = pig.get(); p && p->HasState(0, kCatchHash)) p->Play(kCatchHash);
    if (engine::SpriteRenderer* w = catchAnimWolfFrom.get())
        engine::Tweens::Move(w->transform(), catchAnimWolfPosition, catchMoveTime);
    if (engine::SpriteRenderer* p = catchAnimPigFrom.get())
        engine::Tweens::Move(p->transform(), catchAnimPigPosition, catchMoveTime);
    co_await engine::NextFrame{};
    const float length = StateLength(catchAnim);
    if (Lib::GlobalData* g = gData.get()) g->ActionExtend(EnumActionState::Engine_BonusGame, length);
    co_await engine::WaitForSeconds(length);
    if (Lib::GlobalData* g = gData.get()) g->ActionExtend(EnumActionState::Engine_BonusGame, 0.5f);
    co_await Lib::UtilRoutine::WaitPopup();
    sd = sData.get();
    gd = gData.get();
    if (!sd || !gd) co_return;
    Show(catchAnim, false);
    if (!sd->effectQueue.empty()) {
        sd->stageSceneState &= ~SS::Es_HitAni;
        EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    }
    if (currentPig >= 0 && U(currentPig) < sd->payRate.size()) sd->currentPayRate = sd->payRate[U(currentPig)];
    gd->topState &= ~Lib::EnumTopState::Es_Disable;
    if (currentPig >= 0 && U(currentPig) < sd->selPer.size()) sd->currentSelPer = sd->selPer[U(currentPig)];
    EventBag::Trigger(EnumEvent::Ev_StartBonus);
    co_await engine::WaitForSeconds(1);
    Show(wolf, false);
    Show(pig, false);
    isBonus = false;
    if (StageSceneData* s = sData.get()) s->RemoveHitState(HS::Es_BonusHit);
}

// ----- The escape -----

void Plot_Pig::PigWin() { StartCoroutine(PigWinCor()); }

engine::Routine Plot_Pig::PigWinCor() {
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    if (sd->nStep == -1) {
        const std::string code = Lib::TextModule::StageCode(sd->gameId);
        StageAnalytics(*sd).SendPlotAnalytics(code, "plot", Lib::TextFormat::Format("lose{0}", currentPig + 1),
                                              static_cast<int>(wolfCurrent));
        StageAnalytics(*sd).SendPlotAnalytics(code, "plot", Lib::TextFormat::Format("pigWinSpin{0}", currentPig + 1),
                                              spinCount);
    }
    spinCount = 0;
    ++failcount;
    isRewind = true;
    ExportPlot();
    WritePosition(1);
    PlaySound(gData.get(), 0);
    for (const auto& a : {pig, house})
        if (engine::Animator* p = a.get()) p->SetTrigger(kPigwinHash);
    co_await engine::WaitForSeconds(pigwinDisappearTime);
    const float wolfTarget = startPosition - wolfWidth;
    if (engine::Animator* w = wolf.get()) w->SetTrigger(kPigwinHash);
    co_await engine::WaitForSeconds(StateLength(wolf));
    if (engine::Animator* w = wolf.get()) w->SetBool(kMoveHash, true);
    co_await engine::NextFrame{};
    for (float t = 0; wolf && X(wolf) > wolfTarget;) {
        if (PopupOpen(gData.get())) {
            co_await engine::WaitForSeconds(0.5f);
            continue;
        }
        t += 0.1f * engine::Time::smoothDeltaTime();
        SetX(wolf, std::max(X(wolf) - t, wolfTarget));
        co_await engine::NextFrame{};
    }
    if (engine::Animator* w = wolf.get()) w->SetBool(kMoveHash, false);
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(wolf));
    pigCurrent = At(pigStart, currentPig);
    const float pigTarget = PigX(pigCurrent);
    if (engine::Animator* p = pig.get()) p->SetTrigger(kAppearHash);
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(pig));
    if (engine::Animator* p = pig.get()) p->SetBool(kMoveHash, true);
    while (pig && X(pig) - pigTarget >= std::numeric_limits<float>::min()) {
        if (PopupOpen(gData.get())) {
            co_await engine::WaitForSeconds(0.5f);
            continue;
        }
        SetX(pig, std::max(X(pig) - engine::Time::smoothDeltaTime(), pigTarget));
        co_await engine::NextFrame{};
    }
    SetX(pig, pigTarget);
    if (engine::Animator* p = pig.get()) p->SetBool(kMoveHash, false);
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(pig));
    co_await Lib::UtilRoutine::WaitPopup();
    wolfCurrent = 0;
    if (engine::Animator* w = wolf.get()) w->SetTrigger(kAppearHash);
    isFinish = false;
    isRewind = false;
    Lib::UtilPrefs::SetFloat(pigPref, X(pig));
    Lib::UtilPrefs::SetFloat(wolfPref, wolfTarget);
    ExportPlot();
}

// ----- The race reset -----

void Plot_Pig::SetFactors(int level) {
    currentWolfMove = At(wolfMove, level, currentWolfMove);
    currentPigMove = At(pigMove, level, currentPigMove);
    currentWolfSpd = At(wolfSpd, level, currentWolfSpd);
    currentPigSpd = At(pigSpd, level, currentPigSpd);
}

void Plot_Pig::AdvanceStep() {
    StageSceneData* sd = sData.get();
    if (!sd || sd->nStep < 0) return;
    ++sd->nStep;
    if (sd->nStep < sd->bigStep * sd->subStep && !stepWolfMove.empty()) {
        currentWolfMove = At(stepWolfMove, currentPig, currentWolfMove);
        currentPigMove = At(stepPigMove, currentPig, currentPigMove);
        currentWolfSpd = At(stepWolfSpd, currentPig, currentWolfSpd);
        currentPigSpd = At(stepPigSpd, currentPig, currentPigSpd);
    } else {
        sd->nStep = -1;
    }
    Lib::UtilPrefs::SetInt("100_nstep", sd->nStep);
}

void Plot_Pig::Ev_ResetPlot() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    isBonus = false;
    isFinish = false;
    sd->RemoveHitState(HS::Es_BonusHit);
    const bool bigBonus = currentPig >= Levels() - 1;
    if (!bigBonus) {
        if (sd->winBonusGame) {
            ++currentPig;
            failcount = 0;
            sd->bonusFailCount = 0;
            SetFactors(currentPig);
            AdvanceStep();
        } else {
            ++sd->bonusFailCount;
        }
    } else {
        currentPig = 0;
        failcount = 0;
        SetFactors(0);
        AdvanceStep();
    }
    sd->bonusGameLevel = currentPig;
    wolfCurrent = 0;
    SetPig();
    // The catch scene took the spin button away; the next race gives it back.
    if (engine::Button* b = spinButton.get()) b->SetInteractable(true);
    if (currentPig < Levels() - 1) {
        SetX(pig, endPosition);
        StartCoroutine(StartCor());
    } else {
        StartCoroutine(BigBonusStartCor());
    }
    std::fill(sd->spinCounts.begin(), sd->spinCounts.end(), 0);
    ExportPlot();
}

} // namespace Tarvo::StageScene::Play
