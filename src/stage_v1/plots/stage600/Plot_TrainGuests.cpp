// The guests of the stage-600 train: the generator's appearance question, the collect of the guest
// symbols of a spin, the guests' walk to the train, the arrival that fills the train, and the social
// records.

#include <algorithm>

#include "core/errors/EnumActionState.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/util/UtilTime.h"
#include "engine/base/Clock.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_kernel/plots/TrainPlotParts.h"
#include "stage_v1/data/StageAnalytics.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/stage600/Plot_Train.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumActionState;
using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }
const int kMoveHash = engine::Animator::StringToHash("Move");
const int kReadyHash = engine::Animator::StringToHash("ready");

engine::SpawnPool* Pool() {
    return engine::PoolManager::HasPools() && engine::PoolManager::HasPool(Plot_Train::effectPoolName)
               ? engine::PoolManager::Get(Plot_Train::effectPoolName)
               : nullptr;
}
void SetMove(engine::Animator* a, bool on) {
    if (a) a->SetBool(kMoveHash, on);
}

} // namespace

// ----- Appearance -----

bool Plot_Train::AppearCheck(bool isAppear, int reelid) {
    if (reelid > 0) return false;
    if (forcedGuest) {
        forcedGuest = false;
        return guestAppear;
    }
    if (isAppear) {
        const int serial = upgradeLevel >= 0 && U(upgradeLevel) < maxSerialGuestAppear.size()
                               ? maxSerialGuestAppear[U(upgradeLevel)]
                               : 0;
        if (currentGuestAppear >= serial) {
            currentGuestAppear = 0;
            ++currentGuestNoAppear;
            return false;
        }
    } else if (currentGuestNoAppear < currentGuestNoAppearMax) {
        ++currentGuestNoAppear;
        currentGuestAppear = 0;
        return false;
    }
    currentGuestNoAppear = 0;
    ++currentGuestAppear;
    ChangeNoAppear();
    return true;
}

bool Plot_Train::IsGuestAppear() { return guestGen.Next(0, 100) < currentGuestRange; }

// ----- Per spin -----

void Plot_Train::EvNgPl_Check() {
    if (isBonus) SetBonusHit();
}

void Plot_Train::EvNgPl_Action() {
    Lib::GlobalData* gd = gData.get();
    if (gd) gd->ActionStart(EnumActionState::PlotAction, 5);
    if (isBonus) {
        if (gd) gd->ActionFinish(EnumActionState::PlotAction);
        return;
    }
    StartCoroutine(ActionCor());
}

engine::Routine Plot_Train::ActionCor() {
    ++spinCount;
    ++wSpinCount;
    StageSceneData* sd = sData.get();
    std::vector<engine::Ref<engine::GameObject>> cells;
    if (sd)
        if (auto it = sd->resultCollectSlots.find(guestSymbolId); it != sd->resultCollectSlots.end())
            for (const auto& c : it->second)
                if (engine::Component* p = c.get()) cells.emplace_back(p->gameObject());
    if (cells.empty()) {
        if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(EnumActionState::PlotAction);
        co_return;
    }
    SocialCheck();
    for (const auto& cell : cells) {
        EventBag::Invoke(EnumEvent::EvRg_CollectSlot);
        StartCoroutine(CollectCor(cell, guestStartPosition));
    }
    if (Lib::GlobalData* gd = gData.get()) gd->ActionExtend(EnumActionState::PlotAction, collectTime);
    co_await engine::WaitForSeconds(collectTime);
    if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(EnumActionState::PlotAction);
    if (isBonus) co_return;
    // One guest a spin, however many guest symbols landed.
    engine::Ref<engine::Animator> guest = MakeGuest(guestStartPosition.x);
    if (!guest) co_return;
    WritePosition(guest);
    co_await StartWalk(guest);
}

engine::Animator* Plot_Train::MakeGuest(float localX) {
    const engine::Ref<Plot_Train> self(this);
    engine::Animator* guest = StageKernel::SpawnWalker(
        effectPoolName, guestName, progress ? progress->gameObject() : nullptr,
        upgradeLevel >= 0 && U(upgradeLevel) < guestHeadSprite.size() ? &guestHeadSprite[U(upgradeLevel)] : nullptr,
        [self](engine::Ref<engine::Animator> g) {
            if (self) self->WritePosition(g);
        });
    if (!guest) return nullptr;
    engine::Transform* t = guest->transform();
    t->SetPosition(guestStartPosition);
    engine::Vector3 p = t->localPosition();
    p.x = localX;
    t->SetLocalPosition(p);
    t->SetLocalScale({0, 0, 0});
    spawnedGuests.emplace_back(guest);
    return guest;
}

void Plot_Train::SpawnGuest(float x, bool walk) {
    engine::Ref<engine::Animator> guest = MakeGuest(x);
    if (!guest) return;
    WritePosition(guest);
    if (walk) StartCoroutine(StartWalk(guest));
}

void Plot_Train::PlaySound(int clip, bool loop) {
    if (Lib::GlobalData* gd = gData.get()) gd->plotWav = clip;
    if (loop) Lib::SoundManager::loop() = true;
    Lib::SoundManager::PlayCode(Lib::PlayType::Sound_Plot);
}

engine::Routine Plot_Train::CollectCor(engine::Ref<engine::GameObject> origin, engine::Vector3 target) {
    PlaySound(2);
    const engine::Vector3 from = origin ? origin->transform()->position() : target;
    co_await StageKernel::FlyCollect(
        guestCollect,
        upgradeLevel >= 0 && U(upgradeLevel) < guestSprite.size() ? &guestSprite[U(upgradeLevel)] : nullptr, from,
        target, collectTime);
}

engine::Routine Plot_Train::StartWalk(engine::Ref<engine::Animator> ani) {
    co_await engine::NextFrame{};
    if (engine::Animator* g = ani.get()) co_await engine::WaitForSeconds(g->GetCurrentAnimatorStateInfo(0).length);
    if (ani) co_await MoveGuest(ani, guestEndPosition.x);
}

engine::Routine Plot_Train::MoveGuest(engine::Ref<engine::Animator> ani, float endpos) {
    const int epoch = walkEpoch_;
    SetMove(ani.get(), true);
    float current = ani ? ani->transform()->localPosition().x : 0;
    for (;;) {
        engine::Animator* g = ani.get();
        StageSceneData* sd = sData.get();
        Lib::GlobalData* gd = gData.get();
        if (!g || !sd || !gd || epoch != walkEpoch_) co_return;
        if (HasFlag(sd->stageSceneState, SS::Es_Pause) || HasFlag(gd->topState, Lib::EnumTopState::Es_Popup) ||
            !sd->SpinbarActive()) {
            gd->ActionExtendAll(0.5f);
            co_await engine::WaitForSeconds(0.5f);
            continue;
        }
        current += engine::Time::smoothDeltaTime() * movePerSecond;
        engine::Vector3 p = g->transform()->localPosition();
        p.x = current;
        g->transform()->SetLocalPosition(p);
        if (current >= endpos) break;
        co_await engine::NextFrame{};
    }
    if (engine::Animator* g = ani.get()) {
        if (g->gameObject()->activeInHierarchy() && g->enabled()) SetMove(g, false);
        static constexpr EnumEvent kArrive[] = {EnumEvent::EvMs_Plot1, EnumEvent::EvMs_Plot6, EnumEvent::EvMs_Plot7,
                                                EnumEvent::EvMs_Plot8};
        if (upgradeLevel >= 0 && upgradeLevel < 4) EventBag::Trigger(kArrive[upgradeLevel]);
        engine::Vector3 p = g->transform()->localPosition();
        p.x = endpos;
        g->transform()->SetLocalPosition(p);
    }
    co_await engine::WaitForSeconds(0.7f);
    if (epoch != walkEpoch_) co_return;
    const auto it = std::find(spawnedGuests.begin(), spawnedGuests.end(), ani);
    if (it == spawnedGuests.end()) co_return; // the bonus took the guests away
    spawnedGuests.erase(it);
    if (engine::Animator* g = ani.get())
        if (engine::SpawnPool* pool = Pool()) pool->Despawn(g->gameObject());
    if (isBonus) co_return;
    ++currentGuestCount;
    ShowCount();
    if (currentGuestCount >= currentMaxGuestCount) Arrive();
    ExportPlot(true);
}

// The guest that fills the train.
void Plot_Train::Arrive() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (sd->nStep == -1)
        StageAnalytics(*sd).SendPlotAnalytics(Lib::TextModule::StageCode(sd->gameId), "plot",
                                              Lib::TextFormat::Format("train level {0}", upgradeLevel + 1), spinCount);
    spinCount = 0;
    isBonus = true;
    EventBag::Trigger(EnumEvent::Ev_SaveStateLocal);
    SetBonusHit();
    if (HasFlag(sd->stageSceneState, SS::Es_FS) || HasFlag(sd->stageSceneState, SS::Es_Auto) ||
        HasFlag(sd->stageSceneState, SS::Es_Spin)) {
        if (engine::Text* t = guestCountText.get()) t->SetText("READY!!");
        if (engine::Animator* a = readyAni.get(); a && a->HasState(0, kReadyHash)) a->Play(kReadyHash);
    } else {
        EventBag::Trigger(EnumEvent::EvNg_ActionBonus);
    }
    // The other walks stop where they are (a spin action's walk with them, and the action sees isBonus);
    // collect flights run on to their end, so that no flying guest is left on screen.
    ++walkEpoch_;
    if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(EnumActionState::PlotAction);
    for (const auto& g : spawnedGuests) SetMove(g.get(), false);
}

void Plot_Train::WritePosition(engine::Ref<engine::Animator> guest) {
    if (guest && (spawnedGuests.empty() || spawnedGuests.back() != guest)) return;
    movingGuestPos.clear();
    for (const auto& g : spawnedGuests)
        if (engine::Animator* a = g.get()) movingGuestPos.push_back(a->transform()->localPosition().x);
}

// ----- Social records -----

void Plot_Train::SocialCheck() {
    social_->Add(Lib::UtilTime::UnixTick(), wSpinCount);
    wSpinCount = 0;
}

void Plot_Train::SocialSendAction() { social_->SendAction(); }

std::vector<Plot_Train::SocialData> Plot_Train::SocialRecords() const { return social_->Records(); }

void Plot_Train::SocialAction(engine::Ref<engine::GameObject> socialTrans) {
    StartCoroutine(SocialCor(std::move(socialTrans)));
}

engine::Routine Plot_Train::SocialCor(engine::Ref<engine::GameObject>) {
    engine::Ref<engine::Animator> guest = MakeGuest(guestStartPosition.x);
    if (!guest) co_return;
    WritePosition(guest);
    co_await StartWalk(guest);
}

} // namespace Tarvo::StageScene::Play
