// The pets' part of every spin and between spins: the reels read for pets and the awaited need, a pet
// brought in, its needs asked and met, the growth gauge, growth, completion and the idle play.

#include <algorithm>

#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "engine/base/Clock.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "shared_ui/widgets/AnimationEvent.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/PlotBonusGate.h"
#include "stage_v1/plots/stage1100/Plot_Tamagotchi.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;
using HS = StageKernel::EnumStageHitState;

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
bool Has(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }
void AddDistinct(std::vector<int>& list, int v) {
    if (!Has(list, v)) list.push_back(v);
}
} // namespace

// ----- Reading a spin -----

void Plot_Tamagotchi::EvRgPl_Action() {
    // Counts each spin, also those the next check leaves unread because a pet is finishing or the
    // bonus stands.
    ++spinCount;
    if (finishing || isBonus) return;
    StageSceneData* sd = sData.get();
    if (!sd) return;
    petHits.clear();
    wantHits.clear();
    // With no need awaited w is -1. A currentWant of 2 looks for wantSymbolId[2].
    const int w = currentWant >= 0 && U(currentWant) < wantSymbolId.size() ? wantSymbolId[U(currentWant)] : -1;
    const auto& result = sd->pLastResultSymbol;
    const auto& lines = sd->jsonRule_Line.lineNS;
    for (int line : sd->allPlayLineData) {
        if (line < 0 || U(line) >= lines.size()) continue;
        // Walks the line from the first reel, and the first symbol that is not a wild decides it.
        // Wild, wild, pet counts the pet, while wild, other, pet counts nothing. A line of wilds
        // alone adds no hit.
        for (int reel = 0; reel < sd->reelCount && U(reel) < result.size(); ++reel) {
            const int row = lines[U(line)].Item(reel);
            if (row < 0 || U(row) >= result[U(reel)].size()) break;
            const int s = result[U(reel)][U(row)];
            if (Has(petSymbolId, s)) {
                AddDistinct(petHits, s);
                break;
            }
            if (s == w) {
                AddDistinct(wantHits, w);
                break;
            }
            if (!Has(sd->jsonRule_Symbol.wildId, s)) break;
        }
    }
    // One spin does one thing: with a pet present its petHits are left unused, and without one no
    // need can be met.
    if (currentPet == -1) CollectPet();
    else CollectWants();
}

// ----- A pet and its needs -----

engine::GameObject* Plot_Tamagotchi::SpawnPet(int kind) {
    engine::SpawnPool* pool = engine::PoolManager::HasPools() ? engine::PoolManager::Get(plotPool) : nullptr;
    engine::GameObject* go = pool ? pool->Spawn("Pet" + std::to_string(kind), petParent.get()) : nullptr;
    if (!go) return nullptr;
    spawnedPet.push_back(go->transform());
    go->transform()->SetLocalScale({1, 1, 1});
    go->transform()->SetLocalPosition({0, 0, 0});
    go->SetActive(true);
    return go;
}

void Plot_Tamagotchi::BindPet(engine::GameObject* pet) {
    auto* relay = pet ? pet->GetComponent<Lib::AnimationEvent>() : nullptr;
    if (!relay) return;
    // A pooled object may still carry listeners from its last use. Left in place, one finished
    // action would call PetActionCompleted more than once.
    relay->aniParamEvent.RemoveAllListeners();
    relay->aniParamEvent.AddListener([self = engine::Ref<Plot_Tamagotchi>(this)](engine::Ref<engine::Animator> a) {
        if (self) self->PetActionCompleted(std::move(a));
    });
}

void Plot_Tamagotchi::StartIdle(engine::Ref<engine::Animator> ani) {
    // Only one idle loop may run, as each sets the same "idle" trigger.
    if (idleCor) StopCoroutine(idleCor);
    idleCor = StartCoroutine(IdleAction(std::move(ani)));
}

void Plot_Tamagotchi::CollectPet() {
    if (petHits.empty()) return;
    // Only the first pet found is taken. Its index is the distance from the first entry of
    // petSymbolId, so those ids must run on without gaps from the lowest: with 20, 21, 22 a hit on
    // 21 gives 1.
    currentPet = petHits.front() - petSymbolId.front();
    growthLevel = 0;
    engine::GameObject* go = SpawnPet(currentPet);
    currentPetAni = go ? go->GetComponent<engine::Animator>() : nullptr;
    BindPet(go);
    if (engine::Animator* a = currentPetAni.get()) a->SetTrigger("appear");
    for (std::size_t k = 0; k < gaugePets.size(); ++k)
        if (engine::SpriteRenderer* r = gaugePets[k].get();
            r && U(currentPet) < gaugePetImages.size() && k < gaugePetImages[U(currentPet)].size())
            r->SetSprite(gaugePetImages[U(currentPet)][k]);
    if (engine::Animator* g = gaugePetAni.get()) g->Play("appear");
    StartIdle(currentPetAni);
    // The needs must be in place before PetWantAction ends its wait, since an empty list makes it
    // ask nothing.
    SetPetWantsTable(0);
    ExportPlot();
    StartCoroutine(PetWantAction());
}

void Plot_Tamagotchi::SetPetWantsTable(int level) {
    // The returned count is what currentLevelCount must reach to end the level, and currentNeeds
    // is the list GetPetWants draws from.
    currentLevelMaxCount = StageKernel::PetNeeds::LevelNeeds(petNeeds, currentPet, level, currentNeeds);
}

void Plot_Tamagotchi::GetPetWants() {
    if (currentNeeds.empty()) return;
    // Draws without putting back: the need leaves the list, so it comes again in this level only
    // if the list held it twice.
    const int i = wantRnd.Next(0, static_cast<int>(currentNeeds.size()));
    currentWant = currentNeeds[U(i)];
    currentNeeds.erase(currentNeeds.begin() + i);
}

engine::Routine Plot_Tamagotchi::PetWantAction() {
    co_await engine::WaitForSeconds(waitsec);
    co_await Lib::UtilRoutine::WaitPopup();
    // A pet gone in the wait (a reset) asks nothing.
    if (currentPet == -1 || currentNeeds.empty()) co_return;
    // From here the reels are read for this need. A spin during the wait above still found
    // currentWant at -1.
    GetPetWants();
    if (engine::SpriteRenderer* b = wantBubble.get(); b && U(currentWant) < wantImages.size())
        b->SetSprite(wantImages[U(currentWant)]);
    if (engine::Animator* b = bubble.get()) b->gameObject()->SetActive(true);
    ExportPlot();
}

void Plot_Tamagotchi::CollectWants() {
    if (wantHits.empty()) return;
    // The idle loop must stop, or its trigger could cut into the action. PetActionCompleted starts
    // it again.
    if (idleCor) {
        StopCoroutine(idleCor);
        idleCor = {};
    }
    StartCoroutine(PetWantDisappear());
    engine::Animator* pet = currentPetAni.get();
    switch (currentWant) {
    case 0:
        // Need 0 is played by the pet itself at level 0 and by the separate brush object from
        // level 1 on, which PetActionCompleted hides again.
        if (growthLevel != 0) {
            if (engine::Animator* b = brushAni.get()) b->gameObject()->SetActive(true);
        } else if (pet) {
            pet->SetTrigger("brush");
        }
        break;
    case 1:
        if (pet) pet->SetTrigger("eat");
        break;
    case 2:
        if (pet) pet->SetTrigger("sleep");
        break;
    default:
        if (pet) pet->SetTrigger("music");
        break;
    }
    // Cleared only after the switch has read it. Until PetWantAction draws again, no spin can meet
    // the same need twice.
    currentWant = -1;
    StartCoroutine(CollectGauge());
    ExportPlot();
}

engine::Routine Plot_Tamagotchi::PetWantDisappear() {
    co_await Lib::UtilRoutine::WaitPopup();
    engine::Animator* b = bubble.get();
    if (!b) co_return;
    b->Play("disappear");
    // The animator takes up the new state by the next frame, and only then is the length read that
    // of "disappear". The bubble is fetched anew after each wait, as it may be gone by then.
    co_await engine::NextFrame{};
    if ((b = bubble.get())) co_await engine::WaitForSeconds(b->GetCurrentAnimatorStateInfo(0).length);
    if ((b = bubble.get())) b->gameObject()->SetActive(false);
}

engine::Routine Plot_Tamagotchi::CollectGauge() {
    const float h = gaugeLevelHeight;
    const float g = static_cast<float>(growthLevel);
    const int c = currentLevelCount;
    // At least 1, so that a level without needs does not divide by zero.
    const float m = static_cast<float>(std::max(currentLevelMaxCount, 1));
    // Full levels plus the share of the current one. With h 0.5, level 2 and one of four needs
    // met, the gauge goes from 1.125 to 1.25. Both ends are worked out before the counters change.
    const float target = h * g + h * static_cast<float>(c + 1) / m;
    float height = h * g + h * static_cast<float>(c) / m;
    // The counters move ahead of the gauge, so the level's end does not depend on the drawing. The
    // count is not set back here, because PetActionCompleted compares it with the maximum.
    currentLevelCount = c + 1;
    if (currentLevelCount == currentLevelMaxCount) {
        ++growthLevel;
        // Levels 0 to 3 are played and reaching 4 completes the pet. From then on finishing keeps
        // spins from being read until PetCompleteCor clears it.
        if (growthLevel > 3) {
            ++bonusCount;
            collectedPet.push_back(currentPet);
            finishing = true;
        }
    }
    gaugeMoving = true;
    while (height < target) {
        // A tenth of a unit a second: a rise of 0.125 takes 1.25 seconds.
        height += engine::Time::smoothDeltaTime() * 0.1f;
        SetGaugeHeight(std::min(height, target));
        co_await engine::NextFrame{};
    }
    SetGaugeHeight(target);
    gaugeMoving = false;
    co_await engine::NextFrame{};
}

// ----- Growth and completion -----

void Plot_Tamagotchi::PetActionCompleted(engine::Ref<engine::Animator> ani) {
    if (engine::Animator* b = brushAni.get()) b->gameObject()->SetActive(false);
    if (!ani) ani = currentPetAni;
    // An animation may end after its pet is gone, and must then start neither idle play nor a
    // need.
    if (currentPet == -1) return;
    // The level's last need was met. No new need is asked here: the next finished action finds the
    // count at 0 and goes on to the idle play and the next need.
    if (currentLevelMaxCount == currentLevelCount) {
        currentLevelCount = 0;
        PetGrow();
        return;
    }
    StartIdle(ani);
    StartCoroutine(PetWantAction());
}

void Plot_Tamagotchi::PetGrow() {
    if (engine::Animator* a = currentPetAni.get()) a->SetTrigger("grow");
    // CollectGauge has already raised growthLevel, so this is the pet's second growth.
    // PetCompleteCor brings the cushion back for the next pet.
    if (growthLevel == 2)
        if (engine::Animator* c = cushion.get()) c->Play("disappear");
    if (growthLevel < 4) {
        SetPetWantsTable(growthLevel);
        return;
    }
    if (idleCor) {
        StopCoroutine(idleCor);
        idleCor = {};
    }
    ResetPlot();
    StartCoroutine(PetCompleteCor());
    ExportPlot();
}

void Plot_Tamagotchi::PetComplete() { StartCoroutine(PetCompleteCor()); }

engine::Routine Plot_Tamagotchi::PetCompleteCor() {
    co_await engine::NextFrame{};
    co_await Lib::UtilRoutine::WaitPopup();
    if (engine::Animator* a = currentPetAni.get()) {
        // bonusCount already includes this pet, so the first completed one sets 0 and the fifth
        // sets 4.
        a->SetInteger("bonus", bonusCount - 1);
        // The extra 0.1 second and the frame after it let the animator move on, so that the second
        // wait reads the length of the state that follows.
        co_await engine::WaitForSeconds(a->GetCurrentAnimatorStateInfo(0).length + 0.1f);
    }
    co_await engine::NextFrame{};
    if (engine::Animator* a = currentPetAni.get())
        co_await engine::WaitForSeconds(a->GetCurrentAnimatorStateInfo(0).length);
    co_await Lib::UtilRoutine::WaitPopup();
    // Before the fifth pet the plot simply opens again for the next one.
    if (bonusCount < 5) {
        if (engine::Animator* c = cushion.get()) c->Play("appear");
        finishing = false;
        co_return;
    }
    // Set before the export, so that what is exported already has the bonus, and EvRgPl_Action
    // reads no more spins while it stands.
    isBonus = true;
    ExportPlot();
    co_await Lib::UtilRoutine::WaitPopup();
    StageSceneData* sd = sData.get();
    if (sd) {
        PlotBonusGate::MarkBonus(*sd);
        EventBag::Trigger(EnumEvent::EvSpinBar_ButtonOff);
        // The bonus is started from here only when none of these three flags is set. Otherwise
        // just the mark made above remains.
        if (!HasFlag(sd->stageState, SS::Es_FS) && !HasFlag(sd->stageState, SS::Es_Auto) &&
            !HasFlag(sd->stageState, SS::Es_Spin)) {
            sd->stageState &= ~SS::Es_Play;
            EventBag::Trigger(EnumEvent::EvNg_ActionBonus);
        }
    }
    finishing = false;
}

engine::Routine Plot_Tamagotchi::IdleAction(engine::Ref<engine::Animator> ani) {
    co_await engine::NextFrame{};
    // Lets the animation now playing end first. The loop then uses currentPetAni instead of ani
    // and has no end of its own: it must be stopped through idleCor.
    if (engine::Animator* a = ani.get()) co_await engine::WaitForSeconds(a->GetCurrentAnimatorStateInfo(0).length);
    for (;;) {
        co_await Lib::UtilRoutine::WaitPopup();
        if (engine::Animator* a = currentPetAni.get()) a->SetTrigger("idle");
        // About 4 to 6 seconds: a draw of -37 waits 4.63.
        co_await engine::WaitForSeconds(5 + static_cast<float>(idleRnd.Next(-100, 100)) / 100.0f);
    }
}

engine::Routine Plot_Tamagotchi::CollectEffect() {
    co_await engine::NextFrame{};
    if (engine::SpriteRenderer* s = effectSprite.get(); s && currentWant >= 0 && U(currentWant) < wantImages.size())
        s->SetSprite(wantImages[U(currentWant)]);
}

} // namespace Tarvo::StageScene::Play
