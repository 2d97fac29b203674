// The scenes of stage 1100's pets: arrival, wants in the speech bubble, the gauge, the idles, the walk of
// a grown pet into the collection, and the rebuild of a restored machine.

#include <numeric>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilMath.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "shared_ui/widgets/AnimationEvent.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage1100/Plot1100.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;

namespace {
float StateLength(const engine::Animator* a) { return a ? a->GetCurrentAnimatorStateInfo(0).length : 0; }
float Smooth() { return engine::Engine::Get().time().smoothDeltaTime; }
} // namespace

engine::GameObject* Plot1100::SpawnPet(int kind) {
    engine::SpawnPool* pool = engine::PoolManager::Get(plotPool);
    if (!pool) {
        engine::Log::Error("pool " + plotPool + " not found");
        return nullptr;
    }
    engine::GameObject* pet = pool->Spawn(Lib::TextFormat::Format("Pet{0}", kind), petParent.get());
    if (!pet) return nullptr;
    spawnedPet.emplace_back(pet);
    pet->transform()->SetLocalScale({1, 1, 1});
    pet->transform()->SetLocalPosition({0, 0, 0});
    pet->SetActive(true);
    return pet;
}

void Plot1100::BindPet(engine::GameObject* pet) {
    Lib::AnimationEvent* relay = pet ? pet->GetComponent<Lib::AnimationEvent>() : nullptr;
    if (!relay) return;
    const engine::Ref<Plot1100> self(this);
    relay->IntParamEvent.RemoveAllListeners();
    relay->IntParamEvent.AddListener([self] {
        if (self) self->BombSound(0);
    });
    relay->aniParamEvent.RemoveAllListeners();
    relay->aniParamEvent.AddListener([self](engine::Ref<engine::Animator> a) {
        if (self) self->PetActionCompleted(a ? a : self->petAni);
    });
    if (relay->otherEvents.empty()) relay->otherEvents.resize(1);
    relay->otherEvents[0].RemoveAllListeners();
    relay->otherEvents[0].AddListener([self] {
        if (self) self->BalloonSound();
    });
}

// ----- Wants -----

engine::Routine Plot1100::WantRoutine() {
    co_await engine::WaitForSeconds(1.0f);
    co_await Lib::UtilRoutine::WaitPopup();
    if (currentNeeds.empty()) co_return;
    const int i = wantRnd.Next(0, static_cast<int>(currentNeeds.size()));
    currentWant = currentNeeds[static_cast<std::size_t>(i)];
    currentNeeds.erase(currentNeeds.begin() + i);
    if (bubbleCor_) StopCoroutine(bubbleCor_);
    bubbleCor_ = StartCoroutine(BubbleRoutine());
    SaveLocal();
}

engine::Routine Plot1100::BubbleRoutine() {
    if (wantBubble && currentWant >= 0 && static_cast<std::size_t>(currentWant) < wantImages.size())
        wantBubble->SetSprite(wantImages[static_cast<std::size_t>(currentWant)]);
    if (bubble) bubble->gameObject()->SetActive(true);
    int counter = 0;
    int wait = wanttimeRnd.Next(randomTimeMin, randomTimeMax);
    while (true) {
        co_await engine::WaitForSeconds(1.0f);
        if (++counter < wait) continue;
        if (engine::Animator* b = bubble.get()) b->Play("idle");
        counter = 0;
        wait = wanttimeRnd.Next(randomTimeMin, randomTimeMax);
    }
}

engine::Routine Plot1100::BubbleHide() {
    if (bubbleCor_) {
        StopCoroutine(bubbleCor_);
        bubbleCor_ = {};
    }
    co_await Lib::UtilRoutine::WaitPopup();
    if (engine::Animator* b = bubble.get()) b->Play("disappear");
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(bubble.get()));
    if (bubble) bubble->gameObject()->SetActive(false);
}

// ----- Gauge -----

engine::Routine Plot1100::GaugeRoutine(GaugeStep step) {
    gaugeMoving = true;
    float h = step.start;
    const float rate = 2 * (step.end - step.start);
    while (h < step.end) {
        SetGaugeHeight(h);
        co_await engine::NextFrame{};
        h += rate * Smooth();
    }
    SetGaugeHeight(step.end);
    gaugeMoving = false;
}

engine::Routine Plot1100::GaugeResetRoutine() {
    float t = 0;
    while (t < 1.0f) {
        if (!gaugeMoving) SetGaugeHeight(1.0f - t);
        co_await engine::NextFrame{};
        t += Smooth();
    }
    SetGaugeHeight(0);
}

// ----- Idles -----

engine::Routine Plot1100::PetIdle(engine::Ref<engine::Animator> ani) {
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(ani.get()));
    while (true) {
        co_await Lib::UtilRoutine::WaitPopup();
        if (engine::Animator* a = petAni.get()) a->SetTrigger("idle");
        co_await engine::WaitForSeconds(5.0f + static_cast<float>(idleRnd.Next(-100, 100)) * 0.01f);
    }
}

engine::Routine Plot1100::GaugePetRoutine() {
    if (currentPet >= 0 && static_cast<std::size_t>(currentPet) < gaugePetImages.size()) {
        const auto& images = gaugePetImages[static_cast<std::size_t>(currentPet)];
        for (std::size_t i = 0; i < gaugePets.size() && i < images.size(); ++i)
            if (gaugePets[i]) gaugePets[i]->SetSprite(images[i]);
    }
    if (engine::Animator* a = gaugePetAni.get()) a->Play("appear");
    int counter = 0;
    int wait = wanttimeRnd.Next(randomTimeMin, randomTimeMax);
    while (true) {
        co_await engine::WaitForSeconds(1.0f);
        if (++counter < wait) continue;
        if (growthLevel < 0 || static_cast<std::size_t>(growthLevel) >= gaugePetAnis.size()) co_return;
        if (engine::Animator* a = gaugePetAnis[static_cast<std::size_t>(growthLevel)].get()) a->Play("idle");
        counter = 0;
        wait = wanttimeRnd.Next(randomTimeMin, randomTimeMax);
    }
}

engine::Routine Plot1100::CollectionIdle() {
    co_await engine::WaitForSeconds(1.0f);
    while (true) {
        const int wait = wanttimeRnd.Next(randomTimeMin, randomTimeMax);
        const std::vector<engine::Ref<engine::Animator>> noted = collectedPetAni;
        for (int counter = 0; counter < wait; ++counter) co_await engine::WaitForSeconds(1.0f);
        for (const auto& a : noted) {
            if (a) a->SetTrigger("idle");
            co_await engine::WaitForSeconds(1.0f);
        }
    }
}

// ----- Completion -----

engine::Routine Plot1100::MoveComplete(PlotData&) {
    SetGaugeHeight(0);
    if (gaugePetCor_) {
        StopCoroutine(gaugePetCor_);
        gaugePetCor_ = {};
    }
    if (engine::Animator* a = gaugePetAni.get()) a->Play("disappear");
    StartCoroutine(GaugeResetRoutine());
    currentLevelMaxCount = currentLevelCount = growthLevel = growthIdx = 0;
    currentPet = -1;
    co_await engine::WaitForSeconds(1.0f);
    co_await PetCompleteRoutine();
    if (Plot_Common* c = commonPlot.get()) c->isRestart = false;
}

engine::Routine Plot1100::PetCompleteRoutine() {
    co_await engine::NextFrame{};
    co_await Lib::UtilRoutine::WaitPopup();
    Lib::AnimationEvent::param() = 0;
    const engine::Ref<engine::Animator> pet = petAni;
    if (pet) {
        pet->SetInteger("bonus", bonusCount - 1);
        pet->SetTrigger("grow");
    }
    co_await engine::WaitForSeconds(StateLength(pet.get()) + 0.1f);
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(pet.get()) + 1.0f);
    co_await Lib::UtilRoutine::WaitPopup();
    if (collectionIdleCor_) {
        StopCoroutine(collectionIdleCor_);
        collectionIdleCor_ = {};
    }
    if (bonusCount < kBonusPets) {
        if (engine::Animator* c = cushion.get()) c->Play("appear");
        collectionIdleCor_ = StartCoroutine(CollectionIdle());
    } else {
        Lib::SendAct(gData.get(), Lib::kActSpinBatch);
        if (PlotData* row = Row()) {
            row->isBonus = true;
            if (StageSceneData* sd = sData.get()) row->selPer = sd->bigSelPer;
        }
        SaveLocal();
        ShowCollectionChoices();
    }
    finishing = false;
    co_await engine::WaitForSeconds(1.0f);
    Lib::SendAct(gData.get(), Lib::kActBigBonusSelect);
}

engine::Routine Plot1100::FsResultCount(std::int64_t from, std::int64_t to) {
    const auto diff = static_cast<double>(to - from);
    double v = static_cast<double>(from);
    while (v < static_cast<double>(to)) {
        if (fsResultMoney) fsResultMoney->SetText(Lib::TextFormat::Format("{0:n0}", static_cast<std::int64_t>(v)));
        co_await engine::NextFrame{};
        v += static_cast<double>(Smooth()) * diff;
    }
    if (fsResultMoney) fsResultMoney->SetText(Lib::TextFormat::Format("{0:n0}", to));
}

// ----- Start and rebuild -----

engine::Routine Plot1100::PlotStart() {
    engine::Ref<engine::Animator> ment = mentAni;
    if (ment) ment->gameObject()->SetActive(true);
    co_await engine::NextFrame{};
    co_await Lib::UtilRoutine::WaitPopup();
    co_await engine::WaitForSeconds(StateLength(ment.get()));
    if (ment) ment->gameObject()->SetActive(false);
    if (engine::Animator* c = cushion.get()) c->Play("appear");
}

engine::Routine Plot1100::ImportCor() {
    for (std::size_t i = 0; i < collectedPet.size(); ++i) {
        engine::GameObject* pet = SpawnPet(collectedPet[i]);
        engine::Animator* a = pet ? pet->GetComponent<engine::Animator>() : nullptr;
        if (a) {
            a->SetInteger("bonus", static_cast<int>(i));
            a->SetInteger("growth", 4);
            a->SetTrigger("import");
        }
        collectedPetAni.emplace_back(a);
    }
    co_await engine::NextFrame{};
    if (growthLevel == 0 || growthLevel == 1)
        if (engine::Animator* c = cushion.get()) c->Play("appear");
    if (currentPet < 0) {
        currentLevelCount = 0;
    } else {
        engine::GameObject* pet = SpawnPet(currentPet);
        petAni = pet ? pet->GetComponent<engine::Animator>() : nullptr;
        if (engine::Animator* a = petAni.get()) {
            if (growthLevel == 0) {
                a->SetTrigger("appear");
            } else {
                a->SetInteger("growth", growthLevel);
                a->SetTrigger("import");
            }
        }
        BindPet(pet);
        if (petIdleCor_) StopCoroutine(petIdleCor_);
        petIdleCor_ = StartCoroutine(PetIdle(petAni));
        // A saved pet or level outside the table counts no needs rather than reading past it.
        currentLevelMaxCount = 0;
        if (static_cast<std::size_t>(currentPet) < petNeeds.size() && growthIdx >= 0 &&
            static_cast<std::size_t>(growthIdx) < petNeeds[static_cast<std::size_t>(currentPet)].size()) {
            const auto& row = petNeeds[static_cast<std::size_t>(currentPet)][static_cast<std::size_t>(growthIdx)];
            currentLevelMaxCount = std::accumulate(row.begin(), row.end(), 0);
        }
        currentLevelCount = currentLevelMaxCount - static_cast<int>(currentNeeds.size()) - (currentWant >= 0 ? 1 : 0);
        SetGaugeHeight(gaugeLevelHeight * static_cast<float>(growthLevel) +
                       gaugeLevelHeight * Lib::UtilMath::Divide(static_cast<float>(currentLevelCount),
                                                                static_cast<float>(currentLevelMaxCount), 0.0f));
        if (gaugePetCor_) StopCoroutine(gaugePetCor_);
        gaugePetCor_ = StartCoroutine(GaugePetRoutine());
    }
    if (currentWant >= 0) {
        if (bubbleCor_) StopCoroutine(bubbleCor_);
        bubbleCor_ = StartCoroutine(BubbleRoutine());
    } else if (currentPet >= 0) {
        if (currentNeeds.empty()) SetPetWantsTable(growthLevel);
        StartCoroutine(WantRoutine());
    }
    if (!collectedPet.empty() && collectedPet.size() < static_cast<std::size_t>(kBonusPets))
        collectionIdleCor_ = StartCoroutine(CollectionIdle());
}

} // namespace Tarvo::StageScene_v2::Play
