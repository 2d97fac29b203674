// The train bonus of stage 600: the pool request, the cars' money, the ride and its payout, the big bonus
// after the last level, the arrival of a new train, and the free-spin multiplier.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/base/SharedRandom.h"
#include "core/errors/EnumActionState.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/user/UserStageData.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilList.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextMesh.h"
#include "shared_ui/sound/SoundManager.h"
#include "shared_ui/widgets/AnimationEvent.h"
#include "stage_kernel/plots/TrainPlotParts.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageAnalytics.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage600/Plot600.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumActionState;
using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilNumber;
using SS = EnumStageSceneState;
using HS = EnumStageHitState;

namespace {
constexpr float kScreenRight = 17.777779f; // past here a car has left the screen
constexpr int kBonusRunning = 2;           // the stage user state's bit of a running bonus
constexpr int kBigBonusAnalytics = 9;

std::size_t U(int i) { return static_cast<std::size_t>(i); }
// A null reference, or a component without an object, is passed over, so callers hand in scene
// references unchecked.
template <class C>
void ShowOf(const engine::Ref<C>& c, bool on) {
    if (C* p = c.get(); p && p->gameObject()) p->gameObject()->SetActive(on);
}
// For object references this non-template overload wins over the template above, which needs a
// component.
void ShowOf(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* p = g.get()) p->SetActive(on);
}
// The state is looked up on layer 0 first; an animator without it keeps playing what it plays.
void PlayState(engine::Animator* a, int hash) {
    if (a && a->HasState(0, hash)) a->Play(hash);
}
void Trigger(engine::Animator* a, int hash) {
    if (a) a->SetTrigger(hash);
}
// Cuts toward zero, so 3.9 gives 3 and -3.9 gives -3. NaN and infinity become 0, because
// converting them to int is undefined.
int Trunc(float x) { return std::isfinite(x) ? static_cast<int>(x) : 0; }
} // namespace

// ----- Car money -----

void Plot600::BuildTrainMoney() {
    // Must run before the first SetTrainMoney of a ride: it makes the amounts and puts trainCount
    // back to the first one. Without a room class or its extension the pool is 0, and a level
    // outside numTrain counts as 0 further cars.
    Lib::UserStageClass* rc = RoomClass();
    const int bm = rc && rc->sExt ? rc->sExt->bm : 0;
    engine::SysRandom shuffle(Lib::SeedMillisecond());
    const int level = Level();
    const int n = level >= 0 && U(level) < numTrain.size() ? numTrain[U(level)] : 0;
    trainBonusMoney = TrainMoney(bm, n, maxPer, diffPer, shuffle);
    // The payout is fixed here, before a single car has moved.
    resultMoney = std::accumulate(trainBonusMoney.begin(), trainBonusMoney.end(), 0);
    trainCount = 0;
}

// ----- Cars -----

void Plot600::SetTrainMoney(Train& car) {
    // The order of calls decides which car gets which amount, as each call uses up one entry. The
    // counter also moves on past the end, where cars carry 0.
    car.SetMoney(
        trainCount >= 0 && trainCount < static_cast<int>(trainBonusMoney.size()) ? trainBonusMoney[U(trainCount)] : 0);
    ++trainCount;
}

// Entry 0 of trainObjects is no car type, so a draw needs at least two entries; otherwise type 1
// is tried. `type` is written even when null is returned.
engine::Ref<Train> Plot600::TakeCar(int& type) {
    const int kinds = static_cast<int>(trainObjects.size());
    type = kinds > 1 ? StageKernel::DrawCarKind(engine::Engine::Get().random(), kinds, usingTrain) : 1;
    engine::Ref<Train> car = StageKernel::TakeCar(trainObjects, poolStatus, type);
    if (!car) {
        engine::Log::Error("train pool count error");
        if (Lib::GlobalData* gd = gData.get()) gd->ActionStart(EnumActionState::PlotAction, 1);
    }
    return car;
}

// When the pool gives nothing, the train simply stays one car shorter; Ride counts the call as an
// added car either way.
void Plot600::AddTrain() {
    int type = 1;
    engine::Ref<Train> car = TakeCar(type);
    Train* c = car.get();
    if (!c) return;
    StageKernel::CoupleCar(*this, car, type, Level());
    StartCoroutine(WatchCar(car));
}

// The car comes by value, so the coroutine keeps its own handle after the caller has returned.
engine::Routine Plot600::WatchCar(engine::Ref<Train> car) {
    co_await StageKernel::WatchPlotCar(engine::Ref<Plot600>(this), std::move(car));
}

void Plot600::ResetPool() { std::fill(poolStatus.begin(), poolStatus.end(), 0); }

// ----- The bonus -----

engine::Routine Plot600::MoveBonus(PlotData&) {
    // isBigBonus goes up when the last level's ride is paid; from then on the same train must not
    // ride again. The bonus runs as its own routine, so this hook ends after one frame and does
    // not wait for it.
    if (!isBigBonus) StartCoroutine(TrainBonus());
    co_await engine::NextFrame{};
}

// With no bonus on row 0 the end event goes out at once. Otherwise it comes from PayoutEnd, after
// the ride, its payout and the level change.
void Plot600::EvNgBn_PlayBonusSt() {
    const PlotData* r = Row0();
    if (r && r->isBonus) StartCoroutine(DelayedTrainBonus());
    else EventBag::Trigger(EnumEvent::EvBnNg_PlayBonusEn);
}

engine::Routine Plot600::DelayedTrainBonus() {
    // Each wait on the way to the ride is covered by an extension of the same length: 1 for
    // waitsecond, 0.5 for waithalf, and the literal 2 and 3. Change a wait and its extension
    // together.
    if (Lib::GlobalData* gd = gData.get()) gd->ActionExtend(EnumActionState::Engine_BonusGame, 1);
    co_await engine::WaitForSeconds(waitsecond);
    if (StageSceneData* sd = sData.get()) sd->enumStageState &= ~SS::Es_Play;
    co_await TrainBonus();
}

engine::Routine Plot600::TrainBonus() {
    // One ride per full train, whichever start came first.
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (rideRunning_ || !sd || !gd) co_return;
    // Raised before the first co_await, so a second start finds it up while this one is still
    // waiting. Ride takes it down when the train has gone. The null checks come first, so a
    // refused start leaves it down.
    rideRunning_ = true;
    sd->enumStageState &= ~SS::Es_BonusReady;
    SetStep();
    Lib::SendAct(gData.get(), Lib::kActBonusSelect);
    // The three seconds are spent only if effects are still queued while the hit animation runs;
    // the flag is then dropped in either case.
    if (!sd->effectQueue.empty() && HasFlag(sd->enumStageState, SS::Es_HitAni)) {
        gd->ActionExtend(EnumActionState::Engine_BonusGame, 3);
        co_await engine::WaitForSeconds(3);
    }
    // Anything may have been destroyed during a wait, so the hub and the global data are fetched
    // anew after each one instead of using the pointers from the top.
    if (StageSceneData* s = sData.get()) s->enumStageState &= ~SS::Es_HitAni;
    EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    for (;;) {
        StageSceneData* s = sData.get();
        Lib::GlobalData* g = gData.get();
        if (!s || !g) co_return;
        // Polls every half second until the big win is over. An open popup ends the waiting too.
        if (!HasFlag(s->enumStageState, SS::Es_Bigwin) || HasFlag(g->topState, Lib::EnumTopState::Es_Popup)) break;
        g->ActionExtend(EnumActionState::Engine_BonusGame, 0.5f);
        co_await engine::WaitForSeconds(waithalf);
    }
    EventBag::Trigger(EnumEvent::EvUI_SpinbarOff);
    static constexpr EnumEvent kStart[] = {EnumEvent::EvMs_Plot2, EnumEvent::EvMs_Plot3, EnumEvent::EvMs_Plot4,
                                           EnumEvent::EvMs_Plot5};
    // Level 0 sends EvMs_Plot2 and level 3 sends EvMs_Plot5. The bound is the size of kStart, not
    // maxUpgradeLevel, so a fifth level would need an entry of its own.
    if (Level() >= 0 && Level() < 4) EventBag::Trigger(kStart[Level()]);
    isComplete = false;
    PlaySound(3);
    EventBag::Invoke(EnumEvent::EvPop_Close);
    EventBag::Invoke(EnumEvent::EvTop_Disappear);
    ShowOf(bonusUI, true);
    if (Lib::GlobalData* g = gData.get()) g->ActionExtend(EnumActionState::Engine_BonusGame, 1);
    co_await engine::WaitForSeconds(waitsecond);
    if (StageSceneData* s = sData.get()) s->SetSpinbarAction(EnumSpinbarAction::Es_Down);
    EventBag::Trigger(EnumEvent::EvUI_SpinbarDown);
    for (const auto& a : bonusStartAni) PlayState(a.get(), appearHash);
    if (Lib::GlobalData* g = gData.get()) g->ActionExtend(EnumActionState::Engine_BonusGame, 2);
    co_await engine::WaitForSeconds(2);
    ReturnGuests();
    BuildTrainMoney();
    // The two pointers are at least two waits old here, and the code below uses them without
    // further checks.
    sd = sData.get();
    gd = gData.get();
    if (!sd || !gd) co_return;
    const Lib::UserStageClass* rc = RoomClass();
    const int bm = rc && rc->sExt ? rc->sExt->bm : 0;
    sd->udpAnalyticsData.minReward = Trunc(sd->MinReward()) >= bm ? 1 : 0;
    const float perLevel = sd->AvgTotalBet() * static_cast<float>(gd->usr.uInfo.lev);
    // Keeps one decimal in an integer: with resultMoney 5000, an average bet of 100 and user level
    // 20, 5000 / 2000 = 2.5 is stored as 25.
    sd->udpAnalyticsData.mul = Trunc(Lib::UtilMath::Divide(static_cast<float>(resultMoney), perLevel, 0.0f) * 10);
    // Widened before the multiplication, so that the product is formed in 64 bits.
    sd->udpAnalyticsData.tbm = static_cast<std::int64_t>(sd->udpAnalyticsData.mul) * sd->lineCount;
    // The first car of type 1 already stands behind the locomotive, so it needs only its money and
    // its watcher, no coupling. It comes before AddTrain and thereby takes entry 0 of the car
    // money.
    if (U(1) < trainObjects.size())
        if (Train* first = trainObjects[1].Item(0).get()) {
            SetTrainMoney(*first);
            StartCoroutine(WatchCar(first));
        }
    AddTrain();
    gd->ActionFinish(EnumActionState::Engine_BonusGame);
    sd->enumStageState |= SS::Es_BonusGame;
    sd->suState.state &= ~kBonusRunning;
    StartCoroutine(Ride());
}

engine::Routine Plot600::Ride() {
    // Saved once before the train moves, while row 0 still has its isBonus, and once more at the
    // end, after that flag is cleared.
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    PlayState(firstTrainAni.get(), moveHash);
    Lib::SoundManager::StopCode(Lib::PlayType::BGM_Main);
    co_await engine::WaitForSeconds(1.8f);
    co_await Lib::UtilRoutine::WaitPopup();
    PlaySound(1, true);
    Lib::SoundManager::PlayCode(Lib::PlayType::BGM_Bonus);
    const int level = Level();
    // TrainBonus has already supplied the standing car and one more. With numTrain at 5, four are
    // added here, which makes six cars for the n + 1 = 6 amounts of BuildTrainMoney. A level with
    // 0 gives -1, and no car is added.
    const int want = (level >= 0 && U(level) < numTrain.size() ? numTrain[U(level)] : 0) - 1;
    int added = 0;
    // Each departure reported by LeaveTrack brings one new car until `want` is reached; after that
    // the train runs out and the loop ends.
    while (!currentTrains.empty()) {
        // The yield stands first so that the `continue` paths below pass a frame too; at the end
        // of the body, an open popup would hang the game in this loop.
        co_await engine::NextFrame{};
        const Lib::GlobalData* gd = gData.get();
        if (!gd) co_return;
        if (HasFlag(gd->topState, Lib::EnumTopState::Es_Popup)) continue; // a popup holds the train
        // Distance follows frame time: at speed 10 and a frame of 0.02 s the train moves 0.2
        // units.
        StageKernel::MoveTrain(currentTrains, engine::Time::smoothDeltaTime() * trainSpeed);
        if (!StageKernel::LeaveTrack(currentTrains, usingTrain, kScreenRight, disableText)) continue;
        if (added < want) {
            AddTrain();
            ++added;
        }
    }
    rideRunning_ = false;
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd || !gd) co_return;
    sd->enumStageState &= ~SS::Es_BonusGame;
    sd->suState.state &= ~kBonusRunning;
    Lib::SoundManager::StopCode(Lib::PlayType::Sound_Plot);
    Lib::SoundManager::StopCode(Lib::PlayType::BGM_Bonus);
    gd->evTop_CoinChange = static_cast<float>(resultMoney);
    gd->coinAniMoney = resultMoney;
    gd->lastWin = resultMoney;
    Lib::SendAct(gData.get(), Lib::kActBonusCoin);
    // A count left at the maximum would keep PlotCondition_Custom true and report the departed
    // train as full.
    currentGuestCount = 0;
    if (PlotData* r = Row0()) r->gaugeCurrent = 0;
    if (sd->nStep == -1) StageAnalytics(*sd).SendStageUdpAnalytics(1, sd->bonusGameLevel, false);
    else sd->udpAnalyticsData.ResetPlot();
    // Levels count from 0, so with maxUpgradeLevel at 4 the last one is 3. The flag has to be up
    // before the payout ends, since PayoutEnd chooses its way by it.
    if (Level() >= maxUpgradeLevel - 1) {
        isBigBonus = true;
        Lib::SendAct(gData.get(), Lib::kActBigBonusSelect);
    }
    // Raised before EvCa_PlaySt is sent, so that the end of the count-up is recognised however
    // soon it comes.
    payPending_ = true;
    // The stage takes no spin until the count-up has ended and the train has moved on.
    sd->enumStageState &= ~SS::Es_Play;
    EventBag::Invoke(EnumEvent::EvCa_PlaySt);
    // This is the total gathered from the passing cars, whereas the coin fields above carry the
    // sum fixed in BuildTrainMoney.
    sd->TakeMoney(static_cast<float>(totalMoney));
    if (PlotData* r = Row0()) r->isBonus = false;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

// The end of Ride without the ride: resultMoney must already hold the saved payout. payPending_ is
// not raised, because PayoutEnd is called directly instead of through EvCa_PlayEn.
void Plot600::PayRestored() {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd || !gd) return;
    gd->evTop_CoinChange = static_cast<float>(resultMoney);
    gd->coinAniMoney = resultMoney;
    gd->lastWin = resultMoney;
    Lib::SendAct(gData.get(), Lib::kActBonusCoin);
    currentGuestCount = 0;
    sd->enumStageState &= ~SS::Es_BonusGame;
    sd->suState.state &= ~kBonusRunning;
    if (Level() >= maxUpgradeLevel - 1) {
        isBigBonus = true;
        Lib::SendAct(gData.get(), Lib::kActBigBonusSelect);
    }
    if (PlotData* r = Row0()) r->isBonus = false;
    PayoutEnd(); // no count-up is shown for a restored payout
}

void Plot600::EvCa_PlayEn() {
    // The end of the free-spin total's count-up is used up here, once, so it cannot be taken for
    // the train's payout.
    if (isfs) {
        isfs = false;
        return;
    }
    // Only the train's own payout ends the bonus: an ordinary win's count-up, or the big bonus's,
    // must not move the train on.
    if (!payPending_) return;
    PayoutEnd();
}

void Plot600::PayoutEnd() {
    // Lowered first, so the count-up of the big bonus, which ends later, does not come through
    // here again.
    payPending_ = false;
    if (Lib::GlobalData* gd = gData.get()) gd->evTop_CoinChange = 0;
    ClearBonusHit();
    if (isBigBonus) {
        // The payout's count-up gave the bar back: no spin may start before the big bonus has.
        if (StageSceneData* sd = sData.get()) sd->enumStageState &= ~SS::Es_Play;
        EventBag::Trigger(EnumEvent::EvUI_SpinbarOff);
        // Saved with isBigBonus up and the level not yet raised, as Upgrade is skipped on this
        // path.
        EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
        StartCoroutine(BigBonusStart());
        return;
    }
    Upgrade();
    EventBag::Trigger(EnumEvent::EvBnNg_PlayBonusEn);
}

engine::Routine Plot600::BigBonusStart() {
    // Both the normal and the restored payout can lead here; the flag lets a last-level train
    // start its pick game once.
    if (bigStarted_) co_return;
    bigStarted_ = true;
    if (Lib::GlobalData* gd = gData.get()) gd->ActionExtend(EnumActionState::Engine_BonusGame, 2);
    co_await engine::WaitForSeconds(2);
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    // Stays on for the length of the pick game; CloseJackpot switches it off.
    if (Bonus::BonusGame* g = bigbonusGame.get()) g->coinAniAction = true;
    // The index lies one past the last train level: with four levels, 0 to 3, the big bonus uses
    // entry 4. If payRate is shorter, the current rate stays.
    if (maxUpgradeLevel >= 0 && U(maxUpgradeLevel) < sd->payRate.size())
        sd->currentPayRate = sd->payRate[U(maxUpgradeLevel)];
    sd->currentSelPer = sd->bigSelPer;
    if (PlotData* r = Row0()) {
        r->selPer = sd->bigSelPer;
        r->bonusPlay = true;
    }
    // The rates, the row and these values are all set before Ev_StartBonus goes out, so its
    // listeners find the game ready.
    sd->bonusAction |= EnumBonusAction::Es_Appear;
    ++sd->bonusGameLevel;
    EventBag::Trigger(EnumEvent::Ev_StartBonus);
}

void Plot600::CloseJackpot() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (sd->nStep == -1)
        StageAnalytics(*sd).SendStageUdpAnalytics(HasFlag(sd->bonusState, EnumBonusState::Es_BigbonusWin) ? 1 : 0,
                                                  kBigBonusAnalytics, true);
    else sd->udpAnalyticsData.ResetPlot();
    if (Bonus::BonusGame* g = bigbonusGame.get()) g->coinAniAction = false;
    if (StepMode()) EndStepMode();
    if (sd->uLocClass) sd->uLocClass->analyticsData.bigbonusspin = 0;
}

// ----- A new train -----

void Plot600::StationTrain() {
    const int level = Level();
    // Null stands for a level or type without a sprite; the callers then leave the present picture
    // alone.
    const auto body = [this, level](int type) -> const engine::Sprite* {
        if (level < 0 || U(level) >= trainBodySprite.size() || U(type) >= trainBodySprite[U(level)].size())
            return nullptr;
        return &trainBodySprite[U(level)][U(type)];
    };
    const StageSceneData* sd = sData.get();
    // During the big bonus the train is still put on the lists but kept out of sight.
    const bool hidden = sd && HasFlag(sd->enumStageState, SS::Es_BonusGame) && isBigBonus;
    // The two lists run in parallel: entry i of usingTrain is the type of the car at entry i of
    // currentTrains, with the locomotive in front. Push to both or to neither.
    currentTrains.clear();
    usingTrain.clear();
    if (engine::SpriteRenderer* loco = firstTrainSpr.get()) {
        if (const engine::Sprite* s = body(0)) loco->SetSprite(*s);
        // The animator's transform is what moves, if there is one; the sprite's own is the
        // fallback.
        currentTrains.emplace_back(firstTrainAni ? firstTrainAni->transform() : loco->transform());
        usingTrain.push_back(0);
        ShowOf(firstTrainAni ? firstTrainAni : engine::Ref<engine::Animator>(), !hidden);
    }
    if (U(1) < trainObjects.size())
        if (Train* car = trainObjects[1].Item(0).get()) {
            if (const engine::Sprite* s = body(1)) car->ChangeColor(*s);
            currentTrains.emplace_back(car->transform());
            usingTrain.push_back(1);
            car->gameObject()->SetActive(!hidden);
            lastTrain = car;
        }
    ResetMissCounter();
    StageSceneData* hub = sData.get();
    if (engine::SpriteRenderer* t = train.get(); t && hub) {
        // Level 2 looks up "plot_train2"; without such an entry the old sprite stays.
        const std::string name = Lib::TextFormat::Format("plot_train{0}", level);
        if (hub->imageDic.ContainsKey(name)) t->SetSprite(hub->imageDic[name]);
    }
    PlayState(trainAni.get(), resetHash);
}

engine::Routine Plot600::NewTrain() {
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    const int level = Level();
    isComplete = false;
    EventBag::Trigger(EnumEvent::EvUI_SpinbarOff);
    // No spin may start while the new train is on its way in.
    sd->enumStageState &= ~SS::Es_Play;
    ResetMissCounter();
    if (engine::SpriteRenderer* t = train.get()) {
        const std::string name = Lib::TextFormat::Format("plot_train{0}", level);
        if (sd->imageDic.ContainsKey(name)) t->SetSprite(sd->imageDic[name]);
    }
    PlayState(trainAni.get(), resetHash);
    // Exactly the object of the current level stays visible; a level outside the list hides them
    // all.
    for (int i = 0; i < static_cast<int>(currentLevel.size()); ++i) ShowOf(currentLevel[U(i)], i == level);
    if (level >= 0 && U(level) < upgradeTrain.size()) ShowOf(upgradeTrain[U(level)], true);
    totalMoney = 0;
    ResetPool();
    for (const auto& a : bonusStartAni) PlayState(a.get(), resetHash);
    co_await engine::WaitForSeconds(waithalf);
    EventBag::Invoke(EnumEvent::EvGn_Gen);

    // The old cars leave the lists before they are switched off, and both are done before
    // PlaceNewTrain fills the lists again.
    currentTrains.clear();
    usingTrain.clear();
    if (engine::Transform* root = trainRoot.get())
        for (int i = 0; i < root->childCount(); ++i) root->GetChild(i)->gameObject()->SetActive(false);
    ClearBonusHit();
    currentGuestCount = 0;
    if (PlotData* r = Row0()) r->gaugeCurrent = 0;
    if (engine::Text* t = guestCountText.get()) t->SetText(Lib::TextFormat::Format("0/{0}", currentMaxGuestCount));
    // Cleared a second time because other routines could run during the wait above.
    totalMoney = 0;
    trainCount = 0;

    // If no first car can be placed, lastTrain keeps its former value.
    if (Train* first = StageKernel::PlaceNewTrain(firstTrainAni.get(), firstTrainSpr.get(), trainBodySprite, level,
                                                  trainObjects, currentTrains, usingTrain)
                           .get())
        lastTrain = first;
    PlayState(firstTrainAni.get(), appearHash);
    EventBag::Invoke(EnumEvent::EvTop_Appear);
    if (engine::Animator* ui = bonusUI.get(); ui && ui->gameObject()->activeInHierarchy()) Trigger(ui, disappearHash);
    PlaySound(0);
    co_await engine::WaitForSeconds(waitsecond);

    // The callbacks hold a reference instead of a bare `this`, so they can tell when the plot has
    // been destroyed during the roll-in.
    const engine::Ref<Plot600> self(this);
    // The train arrives at half its riding speed, 5 units per second at the default of 10.
    co_await StageKernel::RollInTrain<StageSceneData>(
        sData, gData, [self] { return self ? &self->currentTrains : nullptr; },
        {firstTrainAni, bonusStartAni, bonusUI, moneyText, firstTrainPosition, trainSpeed * 0.5f, bonusSpinInterval},
        [self](StageSceneData& hub) {
            if (self) self->ClearBonusHit();
            hub.enumStageState &= ~SS::Es_BonusNext;
            hub.nextState &= ~SS::Es_BonusNext;
        });
}

// ----- Free-spin multiplier -----

void Plot600::EvPlay_ChangeFS() { Lib::AnimationEvent::param() = 0; }

void Plot600::Ev_FreeSpin() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    // The two arms combine to a temporary, so `row` is a copy that the const reference keeps
    // alive. A room class outside the table gives an empty row and thus multiplier 1.
    const auto& row = RoomClassIndex() >= 0 && U(RoomClassIndex()) < fsMultiplier.size()
                          ? fsMultiplier[U(RoomClassIndex())]
                          : std::vector<float>{};
    const int level = Level();
    sd->multiplier = level >= 0 && U(level) < row.size() ? row[U(level)] : 1.0f;
    const std::string text = Lib::TextFormat::Format("x{0}", sd->multiplier);
    for (const auto& t : {fsMultiTextUI, fsStartMultiText, fsResultMultiText})
        if (engine::Text* p = t.get()) p->SetText(text);
    // Tells EvCa_PlayEn to pass over the next count-up end.
    isfs = true;
}

void Plot600::FSMultiAppear() {
    if (const StageSceneData* sd = sData.get(); sd && sd->fsCnt > 0)
        if (engine::GameObject* o = fsMultiObj.get()) o->SetActive(true);
}

void Plot600::EvPlay_ImportFS() {
    Ev_FreeSpin();
    FSMultiAppear();
    Lib::AnimationEvent::param() = 0;
    // Ev_FreeSpin returns before raising this when there is no hub, so it is raised here as well.
    isfs = true;
}

void Plot600::Ev_FreeSpinEn() {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd || !gd) return;
    // The same test as PlotCondition_Custom: a train that is full when the free spins end gets its
    // bonus hit now.
    if (currentGuestCount >= currentMaxGuestCount) SetBonusHit();
    const int level = Level();
    // Returns the total as it was before the multiplier; FSResultAnim counts up from it. A run of
    // 1000 at multiplier 3 counts from 1000 to 3000.
    fsoldmoney = StageKernel::MultiplyFsTotal(
        *sd, *gd,
        {fsAmountResultText, fsResultMoney, fsResultFormulaText, fsResultTrain,
         level >= 0 && U(level) < fsResultTrainSpr.size() ? &fsResultTrainSpr[U(level)] : nullptr});
    // A run that won nothing has no count-up whose end to pass over.
    if (sd->fsTotalMoney <= 0) isfs = false;
    // A count-up left from an earlier result would go on writing into the result text; the handle
    // is emptied so it is not stopped twice.
    if (fsresultcor) StopCoroutine(fsresultcor);
    fsresultcor = {};
    sd->FsResult(true, true);
    Lib::AnimationEvent::param() = 1;
}

void Plot600::FSResultAnim() {
    // A repeated call restarts the count instead of letting two routines write to the same text.
    if (fsresultcor) StopCoroutine(fsresultcor);
    const StageSceneData* sd = sData.get();
    if (!sd) return;
    fsresultcor = StartCoroutine(StageKernel::CountFsResult(fsResultMoney, fsoldmoney, sd->fsTotalMoney, {}));
}

// Clears the display only; sd->multiplier is left as it is.
void Plot600::FreeSpinEn() {
    if (engine::Text* t = fsMultiTextUI.get()) t->SetText("");
    if (engine::GameObject* o = fsMultiObj.get()) o->SetActive(false);
}

// ----- Without a caller -----

engine::Routine Plot600::DisableAnimator(engine::Ref<engine::Animator> ani) {
    PlayState(ani.get(), disappearHash);
    // The new state is entered with the next frame; read earlier, the length would be that of the
    // state before it.
    co_await engine::NextFrame{};
    if (engine::Animator* a = ani.get()) co_await engine::WaitForSeconds(a->GetCurrentAnimatorStateInfo(0).length);
    ShowOf(ani, false);
}

// Unlike PayRestored this pays with a visible count-up, so payPending_ is raised and EvCa_PlayEn
// finishes the bonus.
engine::Routine Plot600::ImportBonus() {
    ShowOf(bonusUI, true);
    if (engine::Text* t = moneyText.get()) t->SetText(Lib::UtilString::MoneyFormat(resultMoney));
    co_await engine::WaitForSeconds(waitsecond);
    Lib::GlobalData* gd = gData.get();
    if (!gd) co_return;
    gd->evTop_CoinChange = static_cast<float>(resultMoney);
    gd->coinAniMoney = resultMoney;
    gd->lastWin = resultMoney;
    Lib::SendAct(gData.get(), Lib::kActBonusCoin);
    payPending_ = true;
    EventBag::Invoke(EnumEvent::EvCa_PlaySt);
}

} // namespace Tarvo::StageScene_v2::Play
