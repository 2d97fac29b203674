// The train bonus of stage 600: the request, the cars' money, the ride and its payout, the restore of an
// ended ride, the level-up and the new train, the big bonus after the last level, and the free-spin
// multiplier.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/base/SharedRandom.h"
#include "core/errors/EnumActionState.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/Camera.h"
#include "shared_ui/sound/SoundManager.h"
#include "shared_ui/widgets/AnimationEvent.h"
#include "stage_kernel/plots/PlotHelpers.h"
#include "stage_kernel/plots/TrainCars.h"
#include "stage_kernel/plots/TrainPlotParts.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/stage600/Plot_Train.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumActionState;
using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;
using HS = StageKernel::EnumStageHitState;

namespace {

constexpr float kScreenRight = 17.777779f; // past here a car has left the screen
constexpr int kBonusRunning = 2;           // the stage user state's bit of a running bonus
constexpr int kActRideStart = 1000, kActRidePaid = 2000, kActLastLevel = 5000; // nothing answers these

// A negative index turns into a huge size_t, so a single test such as U(i) < v.size() turns away
// both negative and too large values.
std::size_t U(int i) { return static_cast<std::size_t>(i); }
const int kMoveHash = engine::Animator::StringToHash("Move");
const int kAppearHash = engine::Animator::StringToHash("appear");
const int kDisappearHash = engine::Animator::StringToHash("disappear");
const int kResetHash = engine::Animator::StringToHash("reset");

// Does nothing for a null animator or one whose layer 0 lacks the state, so callers can pass scene
// references without checking them first.
void PlayState(engine::Animator* a, int hash) {
    if (a && a->HasState(0, hash)) a->Play(hash);
}
using StageKernel::PopupOpen;
using StageKernel::ShowOf;
// The event carries no argument: the id travels in the shared actID field, which must therefore be
// set before the event is raised.
void Send(Lib::GlobalData* gd, int act) {
    if (!gd) return;
    gd->actID = act;
    EventBag::Invoke(EnumEvent::EvNet_Send);
}

} // namespace

// ----- The request -----

void Plot_Train::EvNgPl_Bonus() {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd) return;
    // True while free spins go on into the next spin. On the last free spin nextState no longer
    // has Es_FS, so the bonus is not held back by this test.
    const bool staysInFs = HasFlag(sd->stageSceneState, SS::Es_FS) && HasFlag(sd->nextState, SS::Es_FS);
    if (staysInFs || HasFlag(sd->stageSceneState, SS::Es_Spin)) {
        // The bonus is put off, not dropped: the pending action is finished, but isBonus stays as
        // it is, so EvNgBn_PlayBonusSt can still start the ride later.
        if (gd) gd->ActionFinish(EnumActionState::Engine_BonusGame);
        return;
    }
    static constexpr EnumEvent kStart[] = {EnumEvent::EvMs_Plot2, EnumEvent::EvMs_Plot3, EnumEvent::EvMs_Plot4,
                                           EnumEvent::EvMs_Plot5};
    // The bound is the length of kStart: level 0 raises EvMs_Plot2 and level 3 raises EvMs_Plot5.
    // Another level raises no event, but the bonus still starts.
    if (upgradeLevel >= 0 && upgradeLevel < 4) EventBag::Trigger(kStart[upgradeLevel]);
    BonusStart();
}

// EvBnNg_PlayBonusEn is the answer to this request. Without a bonus it is sent at once; with one
// it comes at the end of NewLevel, after the ride, the payout and the level-up.
void Plot_Train::EvNgBn_PlayBonusSt() {
    if (isBonus) StartCoroutine(BonusAfterFS());
    else EventBag::Trigger(EnumEvent::EvBnNg_PlayBonusEn);
}

// The action is extended by the same second that the coroutine waits. Bonus pairs its own waits in
// the same way, so a changed wait needs its extension changed too.
engine::Routine Plot_Train::BonusAfterFS() {
    if (Lib::GlobalData* gd = gData.get()) gd->ActionExtend(EnumActionState::Engine_BonusGame, 1);
    co_await engine::WaitForSeconds(1);
    static constexpr EnumEvent kStart[] = {EnumEvent::EvMs_Plot2, EnumEvent::EvMs_Plot3, EnumEvent::EvMs_Plot4,
                                           EnumEvent::EvMs_Plot5};
    if (upgradeLevel >= 0 && upgradeLevel < 4) EventBag::Trigger(kStart[upgradeLevel]);
    BonusStart();
}

void Plot_Train::BonusStart() {
    if (StageSceneData* sd = sData.get()) sd->stageSceneState &= ~SS::Es_Play;
    StartCoroutine(Bonus());
}

// The lead-in of the ride: waits out the win effects, brings in the bonus view, clears the guests,
// sets the amounts, couples the first cars and hands over to MoveTrain. Scene data is fetched
// again after each wait, since it may be gone by then.
engine::Routine Plot_Train::Bonus() {
    Send(gData.get(), kActRideStart);
    // With four levels this holds from level 3 on, so the last ride sends both ids.
    if (upgradeLevel >= maxUpgradeLevel - 1) Send(gData.get(), kActLastLevel);
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    if (!sd->effectQueue.empty() && HasFlag(sd->stageSceneState, SS::Es_HitAni)) {
        if (Lib::GlobalData* gd = gData.get()) gd->ActionExtend(EnumActionState::Engine_BonusGame, 3);
        co_await engine::WaitForSeconds(3);
    }
    if (StageSceneData* s = sData.get()) s->stageSceneState &= ~SS::Es_HitAni;
    EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    // Looks every half second whether the big win is over. An open popup also ends the wait, so
    // the lead-in does not stay behind it.
    for (;;) {
        StageSceneData* s = sData.get();
        Lib::GlobalData* g = gData.get();
        if (!s || !g) co_return;
        if (!HasFlag(s->stageSceneState, SS::Es_Bigwin) || PopupOpen(g)) break;
        g->ActionExtend(EnumActionState::Engine_BonusGame, 0.5f);
        co_await engine::WaitForSeconds(0.5f);
    }
    EventBag::Trigger(EnumEvent::EvUI_SpinbarOff);
    PlaySound(3);
    EventBag::Invoke(EnumEvent::EvTop_Disappear);
    ShowOf(bonusUI, true);
    if (Lib::GlobalData* g = gData.get()) g->ActionExtend(EnumActionState::Engine_BonusGame, 1);
    co_await engine::WaitForSeconds(1);
    if (StageSceneData* s = sData.get()) s->SetSpinbarAction(EnumSpinbarAction::Es_Down);
    EventBag::Trigger(EnumEvent::EvUI_SpinbarDown);
    for (const auto& a : bonusStartAni) PlayState(a.get(), kAppearHash);
    if (Lib::GlobalData* g = gData.get()) g->ActionExtend(EnumActionState::Engine_BonusGame, 2);
    co_await engine::WaitForSeconds(2);
    if (engine::SpawnPool* pool = engine::PoolManager::HasPools() && engine::PoolManager::HasPool(effectPoolName)
                                      ? engine::PoolManager::Get(effectPoolName)
                                      : nullptr)
        for (const auto& g : spawnedGuests)
            if (engine::Animator* a = g.get()) pool->Despawn(a->gameObject());
    // The list must be empty before WritePosition, which then records that no guest is walking;
    // otherwise a restore could bring back guests that this ride has already taken.
    spawnedGuests.clear();
    WritePosition({});
    // Has to run before any car gets its money: it fills the amounts and sets trainCount back to
    // 0, so the first car below takes entry 0.
    BuildTrainMoney();
    if (trainObjects.size() > 1)
        if (Train* first = trainObjects[1].Item(0).get()) {
            SetTrainMoney(*first);
            StartCoroutine(CheckTrainPosition(first));
        }
    // The second car. MoveTrain adds numTrain - 1 more, so a numTrain entry of 5 gives 1 + 1 + 4 =
    // 6 cars, the n + 1 that BuildTrainMoney reckons with.
    AddTrain();
    // The action covers the lead-in only; the ride itself runs under the Es_BonusGame flag until
    // MoveTrain clears it.
    if (Lib::GlobalData* g = gData.get()) g->ActionFinish(EnumActionState::Engine_BonusGame);
    if (StageSceneData* s = sData.get()) {
        s->stageSceneState |= SS::Es_BonusGame;
        s->suState.state &= ~kBonusRunning;
    }
    StartCoroutine(MoveTrain());
}

// ----- The cars -----

int Plot_Train::BonusBase() {
    // Picks the base in int range, never below 0. The table entry and the saved money are
    // multiplied by the user's lev, or by 1 without global data; the minimum is not.
    StageSceneData* sd = sData.get();
    const Lib::GlobalData* gd = gData.get();
    if (!sd) return 0;
    const int u = gd ? gd->usr.uInfo.lev : 1;
    // A step past the end of the step table takes the level's base.
    const bool step = sd->subStep >= 1 && sd->nStep >= 0 && sd->nStep < sd->bigStep * sd->subStep &&
                      U(sd->nStep) < sd->nTbm.size();
    if (step)
        return static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(sd->nTbm[U(sd->nStep)]) * u, 0,
                                                         std::numeric_limits<int>::max()));
    const std::int64_t saved = static_cast<std::int64_t>(sd->SavedMoney()) * u;
    const float minimum = sd->MinReward();
    // Converting a NaN or an infinity to an integer is undefined, so such a minimum counts as 0.
    // The larger value wins: saved money 200 at lev 3 gives 600, which beats a minimum of 500.
    const std::int64_t least = std::isfinite(minimum) ? static_cast<std::int64_t>(minimum) : 0;
    return static_cast<int>(std::clamp<std::int64_t>(std::max(saved, least), 0, std::numeric_limits<int>::max()));
}

void Plot_Train::BuildTrainMoney() {
    engine::SysRandom shuffle(Lib::SeedMillisecond());
    // A level without an entry in numTrain gives n = 0. MoveTrain reads the same entry, and the
    // two must agree for every amount to find its car.
    const int n = upgradeLevel >= 0 && U(upgradeLevel) < numTrain.size() ? numTrain[U(upgradeLevel)] : 0;
    trainBonusMoney = StageKernel::TrainMoney(BonusBase(), n, maxPer, diffPer, shuffle);
    // The payout is what the cars show.
    resultMoney = std::accumulate(trainBonusMoney.begin(), trainBonusMoney.end(), 0);
    trainCount = 0;
}

// Gives out the amounts in the order of the calls, one per car. A call past the last amount shows
// 0, and trainCount still goes up.
void Plot_Train::SetTrainMoney(Train& target) {
    target.SetMoney(trainCount >= 0 && U(trainCount) < trainBonusMoney.size() ? trainBonusMoney[U(trainCount)] : 0);
    ++trainCount;
}

void Plot_Train::AddTrain() {
    const int kinds = static_cast<int>(trainObjects.size());
    // Kinds come from the engine's shared generator, which is why MoveTrain reseeds it for the
    // ride. The kinds already in usingTrain are passed in as well.
    const int k = StageKernel::DrawCarKind(engine::Engine::Get().random(), kinds, usingTrain);
    engine::Ref<Train> car = StageKernel::TakeCar(trainObjects, poolStatus, k);
    Train* c = car.get();
    // No car of the drawn kind could be had: nothing is coupled and nothing is watched, and the
    // ride goes on with the cars it has.
    if (!c) {
        engine::Log::Error("train pool count error");
        if (Lib::GlobalData* gd = gData.get()) gd->ActionStart(EnumActionState::PlotAction, 1);
        return;
    }
    StageKernel::CoupleCar(*this, car, k, upgradeLevel);
    StartCoroutine(CheckTrainPosition(car));
}

engine::Routine Plot_Train::CheckTrainPosition(engine::Ref<Train> checktrain) {
    co_await StageKernel::WatchPlotCar(engine::Ref<Plot_Train>(this), std::move(checktrain));
}

// CountMoney takes an end value, not an amount to add: start 300 and add 200 count from 300 to
// 500.
engine::Routine Plot_Train::CoinGetCor(engine::Ref<engine::Text> label, int start, int add, float duration) {
    co_await StageKernel::CountMoney(std::move(label), start, start + add, {}, duration);
}

// ----- The ride -----

engine::Routine Plot_Train::MoveTrain() {
    // Set before the save event, so a state saved during the ride already has the mark. Credit
    // takes it away again when the money is counted up.
    isBonusEnd = true;
    EventBag::Trigger(EnumEvent::Ev_SaveStateLocal);
    int added = 0;
    PlayState(firstTrainAni.get(), kMoveHash);
    Lib::SoundManager::StopCode(Lib::PlayType::BGM_Main);
    co_await engine::WaitForSeconds(1.8f);
    while (PopupOpen(gData.get())) co_await engine::NextFrame{};
    PlaySound(1, true);
    Lib::SoundManager::PlayCode(Lib::PlayType::BGM_Bonus);
    engine::Random& rnd = engine::Engine::Get().random();
    // The shared generator is reseeded for the ride only. Its state is kept here and put back
    // after the last car, so that later draws continue where they were.
    const engine::Random::State kept = rnd.GetState();
    rnd.InitState(Lib::SeedMillisecond());
    const int cars = upgradeLevel >= 0 && U(upgradeLevel) < numTrain.size() ? numTrain[U(upgradeLevel)] : 0;
    // Runs until LeaveTrack has emptied the deque, so the payout waits for the last car to leave.
    while (!currentTrains.empty()) {
        // The wait stands at the top so that each continue below still gives up a frame; without
        // it an open popup would loop here forever.
        co_await engine::NextFrame{};
        if (!gData) co_return;
        if (PopupOpen(gData.get())) continue; // a popup holds the train
        // Distance for this frame: at trainSpeed 10 a frame of 0.02 seconds moves the train 0.2
        // units.
        StageKernel::MoveTrain(currentTrains, engine::Time::smoothDeltaTime() * trainSpeed);
        if (!StageKernel::LeaveTrack(currentTrains, usingTrain, kScreenRight, disableText)) continue;
        // New cars are coupled only in a frame where LeaveTrack reports a departure, and at most
        // cars - 1 of them, as two were already coupled in Bonus.
        if (added < cars - 1) {
            AddTrain();
            ++added;
        }
    }
    if (StageSceneData* sd = sData.get()) {
        sd->stageSceneState &= ~SS::Es_BonusGame;
        sd->suState.state &= ~kBonusRunning;
    }
    Lib::SoundManager::StopCode(Lib::PlayType::Sound_Plot);
    Lib::SoundManager::StopCode(Lib::PlayType::BGM_Bonus);
    engine::Engine::Get().random().SetState(kept);
    Payout(true);
}

// The payout of a ridden (or restored) train; `credit` counts it up at once.
void Plot_Train::Payout(bool credit) {
    Lib::GlobalData* gd = gData.get();
    if (!gd) return;
    gd->evTop_CoinChange = static_cast<float>(resultMoney);
    gd->coinAniMoney = resultMoney;
    Send(gd, kActRidePaid);
    // The guests are used up by the ride, so the count is cleared before either branch below
    // writes the record.
    currentGuestCount = 0;
    isBonusEnd = true;
    // Credit writes its own record with isBonusEnd cleared. The other branch records it still set,
    // so a restart before the delayed Credit finds the payment still open.
    if (credit) Credit();
    else ExportPlot(true);
    EventBag::Trigger(EnumEvent::Ev_SaveStateLocal);
}

// The record says the ride is paid in the same step as the count-up credits it, so that a restart after
// the credit pays nothing again.
void Plot_Train::Credit() {
    isBonusEnd = false;
    ExportPlot(true);
    // Must be up before the count-up starts: EvCa_PlayEn ignores the end of any count-up that
    // finds it down, and the train would not move on.
    payPending_ = true;
    if (Lib::GlobalData* gd = gData.get()) gd->coinAniMoney = resultMoney;
    EventBag::Invoke(EnumEvent::EvCa_PlaySt);
}

// Shows the end of a ride without running one: no cars are built, and resultMoney must already
// hold the restored total. The payment is recorded as open first and credited about three seconds
// later.
engine::Routine Plot_Train::ImportBonus() {
    EventBag::Invoke(EnumEvent::EvTop_Disappear);
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    sd->stageSceneState &= ~SS::Es_BonusReady;
    HideTrainRoot();
    ShowOf(bonusUI, true);
    sd->SetSpinbarAction(EnumSpinbarAction::Es_Down);
    EventBag::Trigger(EnumEvent::EvUI_SpinbarDown);
    for (const auto& a : bonusStartAni) PlayState(a.get(), kAppearHash);
    if (engine::Text* t = moneyText.get()) t->SetText(Lib::UtilString::MoneyFormat(resultMoney));
    sd->stageSceneState &= ~SS::Es_BonusGame;
    sd->suState.state &= ~kBonusRunning;
    Payout(false);
    co_await engine::WaitForSeconds(2);
    // The progress hook is optional, and the stage data is looked up again because two seconds
    // have passed.
    if (StageSceneData* s = sData.get(); s && s->seams.progressAdd) s->seams.progressAdd(0.2f);
    co_await engine::WaitForSeconds(1);
    co_await engine::NextFrame{};
    Credit();
}

// ----- Level-up -----

void Plot_Train::EvCa_PlayEn() {
    // Only the plot's own payout moves the train on: any other count-up of the stage (a win, the big
    // bonus's) leaves it where it is.
    if (!payPending_) return;
    // Lowered first, so that a further end event does not raise the level twice for one payout.
    payPending_ = false;
    if (Lib::GlobalData* gd = gData.get()) gd->evTop_CoinChange = 0;
    isBonus = false;
    isBonusEnd = false;
    if (StageSceneData* sd = sData.get()) sd->RemoveHitState(HS::Es_BonusHit);
    Upgrade();
    // Written after Upgrade so that the record holds the new level, and with true so that it also
    // says whether the big bonus is due.
    ExportPlot(true);
    // After the last level the pick game comes first, and CloseJackpot calls InitView when it is
    // over. Otherwise the new level is shown straight away.
    if (isBigBonus) StartCoroutine(StartBigBonus());
    else StartCoroutine(InitView());
}

void Plot_Train::Upgrade() {
    ++upgradeLevel;
    // With maxUpgradeLevel 4, a ride at level 3 raises the level to 4, which wraps to 0 and marks
    // the big bonus as due. The trains of the finished round are hidden, since InitView only
    // switches trains on.
    if (upgradeLevel >= maxUpgradeLevel) {
        isBigBonus = true;
        upgradeLevel = 0;
        for (int k = 0; k < maxUpgradeLevel && U(k) < upgradeTrain.size(); ++k) ShowOf(upgradeTrain[U(k)], false);
    }
    // Needs the final level, so it comes after the wrap to 0.
    ChooseTarget(TargetAt::LevelUp);
    if (engine::Image* img = fsStartTrain.get(); img && U(upgradeLevel) < fsResultTrainSpr.size())
        img->SetSprite(fsResultTrainSpr[U(upgradeLevel)]);
    if (engine::Text* t = fsStartMultiText.get(); t && U(upgradeLevel) < fsMultiplier.size())
        t->SetText(Lib::TextFormat::Format("x{0}", fsMultiplier[U(upgradeLevel)]));
    StoreStep();
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->bonusGameLevel = upgradeLevel;
    currentGuestNoAppearMax = 3;
    if (U(upgradeLevel) < guestSprite.size())
        sd->symbolImageDic[guestSymbolId].sprite = guestSprite[U(upgradeLevel)].name;
    // The cast gives null for no generator or one of another type, and the level is then simply
    // not passed on.
    if (auto* gen = dynamic_cast<Gen_Train*>(sd->gen.get())) gen->inStageLevel = upgradeLevel;
    sd->spinCounts.clear();
}

engine::Routine Plot_Train::InitView() {
    BindGenerator();
    EventBag::Invoke(EnumEvent::EvUI_SpinbarOff);
    if (StageSceneData* sd = sData.get()) sd->stageSceneState &= ~SS::Es_Play;
    ResetCounters();
    ShowTrain();
    // Only the current level's marker is left on. The upgradeTrain objects below are not switched
    // off here, so they add up level by level until Upgrade hides them.
    for (int k = 0; k < maxUpgradeLevel && U(k) < currentLevel.size(); ++k)
        if (engine::GameObject* g = currentLevel[U(k)].get()) g->SetActive(false);
    if (U(upgradeLevel) < currentLevel.size())
        if (engine::GameObject* g = currentLevel[U(upgradeLevel)].get()) g->SetActive(true);
    if (U(upgradeLevel) < upgradeTrain.size())
        if (engine::GameObject* g = upgradeTrain[U(upgradeLevel)].get()) g->SetActive(true);
    totalMoney = 0;
    std::fill(poolStatus.begin(), poolStatus.end(), 0);
    for (const auto& a : bonusStartAni) PlayState(a.get(), kResetHash);
    co_await engine::WaitForSeconds(0.5f);
    co_await NewLevel();
}

// Clears the guest progress and records it before the view is rebuilt, so a restart during the
// animation finds the new level. ExportPlot(false) leaves isBigBonus out of the record.
engine::Routine Plot_Train::NewLevel() {
    HideTrainRoot();
    ResetPlot();
    totalMoney = 0;
    trainCount = 0;
    ExportPlot(false);
    // usingTrain holds the kind of each entry in currentTrains, so the two are cleared together
    // before PlaceNewTrain is given both to fill.
    currentTrains.clear();
    usingTrain.clear();
    if (Train* first = StageKernel::PlaceNewTrain(firstTrainAni.get(), firstTrainSpr.get(), trainBodySprite,
                                                  upgradeLevel, trainObjects, currentTrains, usingTrain)
                           .get())
        lastTrain = first;
    PlayState(firstTrainAni.get(), kAppearHash);
    EventBag::Invoke(EnumEvent::EvTop_Appear);
    if (engine::Animator* ui = bonusUI.get(); ui && ui->gameObject()->activeInHierarchy() && ui->enabled())
        ui->SetTrigger(kDisappearHash);
    PlaySound(0);
    co_await engine::WaitForSeconds(1);
    // The roll-in lasts many frames and the plot may be destroyed meanwhile. The callback and the
    // check after the wait go through this reference instead of a bare this.
    const engine::Ref<Plot_Train> self(this);
    // The new train rolls in at half the ride's speed: 5 units a second for a trainSpeed of 10.
    co_await StageKernel::RollInTrain<StageSceneData>(
        sData, gData, [self] { return self ? &self->currentTrains : nullptr; },
        {firstTrainAni, bonusStartAni, bonusUI, moneyText, firstTrainPosition, trainSpeed * 0.5f, bonusSpinInterval},
        [](StageSceneData& hub) {
            hub.RemoveHitState(HS::Es_BonusHit);
            hub.stageSceneState &= ~SS::Es_BonusNext;
        });
    if (!self) co_return;
    EventBag::Trigger(EnumEvent::EvBnNg_PlayBonusEn);
}

// ----- The big bonus -----

engine::Routine Plot_Train::StartBigBonus() {
    if (Lib::GlobalData* gd = gData.get()) gd->ActionExtend(EnumActionState::Engine_BonusGame, 2);
    co_await engine::WaitForSeconds(2);
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    if (Bonus::BonusGame* g = miniJackpot.get()) g->coinAniAction = true;
    // The pick game's rate is the entry after those of the levels: index 4 when the levels are 0
    // to 3. If the table is shorter, the current rate stays.
    if (maxUpgradeLevel >= 0 && U(maxUpgradeLevel) < sd->payRate.size())
        sd->currentPayRate = sd->payRate[U(maxUpgradeLevel)];
    sd->currentSelPer = sd->bigSelPer;
    EventBag::Trigger(EnumEvent::Ev_StartBonus);
}

void Plot_Train::CloseJackpot() {
    if (Bonus::BonusGame* g = miniJackpot.get()) {
        g->coinAniAction = false;
        if (g->gameObject()) g->gameObject()->SetActive(false);
    }
    if (miniResultPopup) StartCoroutine(DisableAnimator(miniResultPopup));
    // The pick game's own count-up has credited its win: the close only announces the coins.
    EventBag::Trigger(EnumEvent::EvTop_CoinChange);
    // The target is chosen before InitView starts, because that leads to NewLevel, which resets
    // and records the plot.
    ChooseTarget(TargetAt::BigBonusEnd);
    StartCoroutine(InitView());
    if (Lib::GlobalData* gd = gData.get(); gd && PopupOpen(gd)) (void)gd->PopupRemove(true);
}

// Waits for the length of the state that layer 0 reports, then hides the object; a missing
// animator skips the wait.
engine::Routine Plot_Train::DisableAnimator(engine::Ref<engine::Animator> ani) {
    PlayState(ani.get(), kDisappearHash);
    if (engine::Animator* a = ani.get()) co_await engine::WaitForSeconds(a->GetCurrentAnimatorStateInfo(0).length);
    ShowOf(ani, false);
}

// ----- Free-spin multiplier -----

void Plot_Train::SetFsParam() { Lib::AnimationEvent::param() = 0; }

void Plot_Train::Ev_FreeSpin() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    // A level without an entry in fsMultiplier leaves the total as it is, with multiplier 1.
    sd->multiplier = U(upgradeLevel) < fsMultiplier.size() ? fsMultiplier[U(upgradeLevel)] : 1.0f;
    const std::string text = Lib::TextFormat::Format("x{0}", sd->multiplier);
    for (const auto& t : {fsMultiTextUI, fsStartMultiText, fsResultMultiText})
        if (engine::Text* p = t.get()) p->SetText(text);
}

void Plot_Train::FSMultiAppear() {
    if (engine::GameObject* o = fsMultiObj.get()) o->SetActive(true);
}

void Plot_Train::ImportFreeSpin() {
    Ev_FreeSpin();
    FSMultiAppear();
}

void Plot_Train::FreeSpinEn() {
    if (engine::Text* t = fsMultiTextUI.get()) t->SetText("");
    if (engine::GameObject* o = fsMultiObj.get()) o->SetActive(false);
}

void Plot_Train::Ev_FreeSpinEn() {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd || !gd) return;
    // Guests may have filled the train during the free spins, when EvNgPl_Bonus puts the ride off;
    // the hit is set now that they end.
    if (currentGuestCount >= currentMaxGuestCount) SetBonusHit();
    // The returned amount is where the result count starts; FSResultCor counts from it up to
    // fsTotalMoney. A level without a train sprite passes null.
    fsoldmoney = StageKernel::MultiplyFsTotal(*sd, *gd,
                                              {fsAmountResultText, fsResultMoney, fsResultFormulaText, fsResultTrain,
                                               upgradeLevel >= 0 && U(upgradeLevel) < fsResultTrainSpr.size()
                                                   ? &fsResultTrainSpr[U(upgradeLevel)]
                                                   : nullptr});
    // A count still running from an earlier result would go on writing to the same label, so it is
    // stopped and its handle cleared.
    if (fsresultcor) StopCoroutine(fsresultcor);
    fsresultcor = {};
    sd->FsResult(true, true);
    Lib::AnimationEvent::param() = 1;
}

void Plot_Train::FSResultAnim() {
    // Restarting replaces the running count, so only one coroutine writes the label.
    if (fsresultcor) StopCoroutine(fsresultcor);
    fsresultcor = StartCoroutine(FSResultCor());
}

engine::Routine Plot_Train::FSResultCor() {
    const StageSceneData* sd = sData.get();
    if (!sd) co_return;
    const engine::Ref<Plot_Train> self(this);
    // The callback clears the handle when the count is done, so a later call does not try to stop
    // a finished coroutine.
    co_await StageKernel::CountFsResult(fsResultMoney, fsoldmoney, sd->fsTotalMoney, [self] {
        if (self) self->fsresultcor = {};
    });
}

} // namespace Tarvo::StageScene::Play
