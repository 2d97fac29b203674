#include "stage_v1/plots/stage1100/Plot_Tamagotchi.h"

#include <algorithm>

#include "core/base/SharedRandom.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/RenderFields.h"
#include "stage_kernel/plots/CollectSymbols.h"
#include "stage_kernel/plots/PlotListeners.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/PlotBonusGate.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;
using HS = StageKernel::EnumStageHitState;

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }

const StageKernel::PlotListener<Plot_Tamagotchi> kListeners[] = {
    {EnumEvent::EvNgPl_Check, &Plot_Tamagotchi::EvNgPl_Check},
    {EnumEvent::EvNgPl_Bonus, &Plot_Tamagotchi::EvNgPl_Bonus},
    {EnumEvent::EvRgPl_Action, &Plot_Tamagotchi::EvRgPl_Action},
    {EnumEvent::Ev_ResetPlot, &Plot_Tamagotchi::Ev_ResetPlot},
    {EnumEvent::Ev_ImportPlot, &Plot_Tamagotchi::Ev_ImportPlot},
    {EnumEvent::Ev_ExportPlot, &Plot_Tamagotchi::Ev_ExportPlot},
    {EnumEvent::EvPl_ExternalData, &Plot_Tamagotchi::EvPl_ExternalData},
};

void Show(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
template <class C>
void ShowOf(const engine::Ref<C>& c, bool on) {
    if (C* p = c.get()) Show(p->gameObject(), on);
}
} // namespace

// ----- Set-up -----

void Plot_Tamagotchi::Awake() {
    gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    std::vector<int> ids = petSymbolId;
    ids.insert(ids.end(), wantSymbolId.begin(), wantSymbolId.end());
    StageKernel::RegisterCollectSymbols(sData.get(), ids);
    idleRnd = engine::SysRandom(Lib::SeedMillisecond());
    wantRnd = engine::SysRandom(Lib::SeedMillisecond() + 1000);
    gaugeLevelHeight = gaugeMaxHeight * 0.25f;
    plotPref = "1100_" + std::to_string(sData ? sData->stageClassLevel : 0) + "_plot";
    EventRegister();
}

void Plot_Tamagotchi::OnDestroy() {
    if (!isquitting) EventUnRegister();
}

void Plot_Tamagotchi::EventRegister() { StageKernel::ListenAll<Plot_Tamagotchi>(this, kListeners, listening_); }

void Plot_Tamagotchi::EventUnRegister() { StageKernel::UnlistenAll<Plot_Tamagotchi>(this, kListeners, listening_); }

void Plot_Tamagotchi::ProgressAdd(float share) {
    if (StageSceneData* sd = sData.get(); sd && sd->seams.progressAdd) sd->seams.progressAdd(share);
}

void Plot_Tamagotchi::Init() {
    const StageSceneData* sd = sData.get();
    if (sd && Lib::UtilPrefs::HasKey(plotPref) && !sd->plotString.empty()) return;
    StartCoroutine(InitView());
}

engine::Routine Plot_Tamagotchi::InitView() {
    ShowOf(mentAni, true);
    co_await engine::NextFrame{};
    co_await Lib::UtilRoutine::WaitPopup();
    if (engine::Animator* m = mentAni.get()) co_await engine::WaitForSeconds(m->GetCurrentAnimatorStateInfo(0).length);
    ShowOf(mentAni, false);
    if (engine::Animator* c = cushion.get()) c->Play("appear");
}

// ----- Save -----

void Plot_Tamagotchi::ExportPlot() {
    pref_["collectedPet"] = collectedPet;
    pref_["currentPet"] = finishing ? -1 : currentPet;
    pref_["growthLevel"] = finishing ? 0 : growthLevel;
    if (finishing) pref_["gaugeLevelCount"] = 0;
    else pref_["currentLevelCount"] = currentLevelCount;
    pref_["currentWant"] = finishing ? -1 : currentWant;
    pref_["currentNeeds"] = currentNeeds;
    pref_["finishing"] = finishing;
    Lib::UtilPrefs::SetString(plotPref, pref_.dump(2));
}

void Plot_Tamagotchi::Ev_ExportPlot() {
    stageSave_["spinCount"] = spinCount;
    if (StageSceneData* sd = sData.get()) sd->plotString = stageSave_.dump();
}

// ----- Restore -----

void Plot_Tamagotchi::Ev_ImportPlot() {
    StageSceneData* sd = sData.get();
    const std::optional<std::string> text = Lib::UtilPrefs::GetString(plotPref);
    // The plot's share of the loading, once, whatever the restore found.
    struct Share {
        Plot_Tamagotchi* self;
        ~Share() { self->ProgressAdd(0.2f); }
    } share{this};
    if (!text || !sd) return;
    const Json doc = Lib::JsonText::ParseOrDiscarded(*text);
    const auto intAt = [&doc](const char* key, int& out) {
        auto it = doc.find(key);
        if (it == doc.end() || !it->is_number_integer()) return false;
        out = it->get<int>();
        return true;
    };
    const auto intsAt = [&doc](const char* key, std::vector<int>& out, int lo, int hi) {
        auto it = doc.find(key);
        if (it == doc.end() || !it->is_array()) return false;
        out.clear();
        for (const auto& v : *it) {
            if (!v.is_number_integer() || v.get<int>() < lo || v.get<int>() > hi) return false;
            out.push_back(v.get<int>());
        }
        return true;
    };
    std::vector<int> collected, needs;
    int pet = -1, level = 0, want = -1;
    const int kinds = static_cast<int>(petSymbolId.size()), wants = static_cast<int>(wantSymbolId.size());
    // Progress that does not read back whole is no progress: the plot starts with no pet.
    if (!doc.is_object() || !intsAt("collectedPet", collected, 0, kinds - 1) || !intAt("currentPet", pet) ||
        !intAt("growthLevel", level) || !intAt("currentWant", want) || !intsAt("currentNeeds", needs, 0, wants - 1) ||
        pet < -1 || pet >= kinds || level < 0 || level > 3 || want < -1 || want >= wants) {
        engine::Log::Warning("stage 1100 pets in " + plotPref + " do not read back: no pet");
        return;
    }
    collectedPet = collected;
    bonusCount = static_cast<int>(collectedPet.size());
    currentPet = pet;
    growthLevel = level;
    currentWant = want;
    currentNeeds = needs;
    if (bonusCount > 4) isBonus = true;

    if (HasFlag(sd->stageState, SS::Es_BonusGame)) {
        if (!sd->selPer.empty()) sd->currentSelPer = sd->selPer.front();
        for (std::size_t i = 0; i < collectedPet.size() && i < bonusSelects.size(); ++i) {
            for (const auto& o : bonusSelects[i]) Show(o.get(), false);
            if (U(collectedPet[i]) < bonusSelects[i].size()) Show(bonusSelects[i][U(collectedPet[i])].get(), true);
        }
        return;
    }
    if (isBonus) {
        if (HasFlag(sd->stageState, SS::Es_FS)) {
            PlotBonusGate::MarkBonus(*sd);
        } else {
            sd->stageState &= ~SS::Es_Play;
            StartCoroutine(BonusCor());
        }
        return;
    }
    for (std::size_t i = 0; i < collectedPet.size(); ++i) {
        engine::GameObject* done = SpawnPet(collectedPet[i]);
        if (!done) continue;
        if (auto* a = done->GetComponent<engine::Animator>()) {
            a->SetInteger("bonus", static_cast<int>(i));
            a->SetInteger("growth", 4);
            a->SetTrigger("import");
        }
    }
    if (growthLevel <= 1)
        if (engine::Animator* c = cushion.get()) c->Play("appear");
    if (currentPet == -1) {
        currentLevelCount = 0;
    } else {
        if (currentWant == -1 && currentNeeds.empty()) SetPetWantsTable(growthLevel);
        engine::GameObject* go = SpawnPet(currentPet);
        currentPetAni = go ? go->GetComponent<engine::Animator>() : nullptr;
        if (engine::Animator* a = currentPetAni.get()) {
            if (growthLevel != 0) {
                a->SetInteger("growth", growthLevel);
                a->SetTrigger("import");
            } else {
                a->SetTrigger("appear");
            }
        }
        BindPet(go);
        StartIdle(currentPetAni);
        for (std::size_t k = 0; k < gaugePets.size(); ++k)
            if (engine::SpriteRenderer* r = gaugePets[k].get();
                r && U(currentPet) < gaugePetImages.size() && k < gaugePetImages[U(currentPet)].size())
                r->SetSprite(gaugePetImages[U(currentPet)][k]);
        const auto& counts = petNeeds[U(currentPet)][U(growthLevel)];
        currentLevelMaxCount = 0;
        for (int c : counts) currentLevelMaxCount += c;
        currentLevelCount = currentLevelMaxCount - static_cast<int>(currentNeeds.size()) - (currentWant != -1 ? 1 : 0);
        currentLevelCount = std::max(currentLevelCount, 0);
        const float within = currentLevelMaxCount > 0
                                 ? static_cast<float>(currentLevelCount) / static_cast<float>(currentLevelMaxCount)
                                 : 0.0f;
        SetGaugeHeight(gaugeLevelHeight * static_cast<float>(growthLevel) + gaugeLevelHeight * within);
        if (engine::Animator* g = gaugePetAni.get()) g->Play("appear");
    }
    if (currentWant != -1) {
        if (engine::SpriteRenderer* b = wantBubble.get(); b && U(currentWant) < wantImages.size())
            b->SetSprite(wantImages[U(currentWant)]);
        ShowOf(bubble, true);
    } else if (currentPet != -1 && !currentNeeds.empty()) {
        StartCoroutine(PetWantAction());
    }
}

// ----- The bonus and the reset -----

void Plot_Tamagotchi::EvNgPl_Check() {
    if (StageSceneData* sd = sData.get(); sd && isBonus) PlotBonusGate::MarkBonus(*sd);
}

void Plot_Tamagotchi::EvNgPl_Bonus() { StartCoroutine(BonusCor()); }

engine::Routine Plot_Tamagotchi::BonusCor() {
    for (std::size_t i = 0; i < collectedPet.size() && i < bonusSelects.size(); ++i) {
        for (const auto& o : bonusSelects[i]) Show(o.get(), false);
        if (U(collectedPet[i]) < bonusSelects[i].size()) Show(bonusSelects[i][U(collectedPet[i])].get(), true);
    }
    co_await engine::NextFrame{};
    co_await Lib::UtilRoutine::WaitPopup();
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    if (!sd->payRate.empty()) sd->currentPayRate = sd->payRate.front();
    if (!sd->selPer.empty()) sd->currentSelPer = sd->selPer.front();
    EventBag::Trigger(EnumEvent::Ev_StartBonus);
    spinCount = 0;
}

void Plot_Tamagotchi::Ev_ResetPlot() {
    isBonus = false;
    StageSceneData* sd = sData.get();
    if (sd) {
        sd->RemoveHitState(HS::Es_BonusHit);
        sd->stageState &= ~SS::Es_BonusNext;
    }
    ResetPlot();
    collectedPet.clear();
    bonusCount = 0;
    engine::SpawnPool* pool = engine::PoolManager::HasPools() ? engine::PoolManager::Get(plotPool) : nullptr;
    for (const auto& t : spawnedPet)
        if (engine::Transform* p = t.get())
            if (!pool || !pool->Despawn(p->gameObject(), despawnParent.get())) p->gameObject()->SetActive(false);
    spawnedPet.clear();
    if (sd) std::fill(sd->spinCounts.begin(), sd->spinCounts.end(), 0);
    ExportPlot();
}

void Plot_Tamagotchi::ResetPlot() {
    SetGaugeHeight(0);
    if (engine::Animator* g = gaugePetAni.get()) g->Play("disappear");
    StartCoroutine(ResetGauge());
    currentLevelMaxCount = currentLevelCount = growthLevel = 0;
    currentPet = -1;
}

engine::Routine Plot_Tamagotchi::ResetGauge() {
    float t = 0;
    while (t < 1) {
        if (!gaugeMoving) {
            SetGaugeHeight(1 - t);
            t += engine::Time::smoothDeltaTime();
        }
        co_await engine::NextFrame{};
    }
    SetGaugeHeight(0);
}

void Plot_Tamagotchi::SetGaugeHeight(float h) {
    if (engine::SpriteRenderer* g = gaugeBar.get()) {
        engine::Vector2 s = g->size();
        s.y = h;
        g->SetSize(s);
    }
}

// ----- Tuning -----

void Plot_Tamagotchi::EvPl_ExternalData() {
    StageSceneData* sd = sData.get();
    if (!sd || sd->plotExternalString.empty()) return;
    const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotExternalString);
    if (!doc.is_object()) {
        engine::Log::Warning("stage 1100 plot tuning is not a JSON object");
        return;
    }
    const auto step = doc.find("newStep");
    if (step == doc.end() || !step->is_object()) return;
    if (auto t = step->find("tbm"); t != step->end() && t->is_array()) {
        std::vector<int> tbm;
        for (const auto& v : *t)
            if (v.is_number_integer()) tbm.push_back(v.get<int>());
        sd->nTbm = tbm;
        sd->bigStep = sd->subStep = static_cast<int>(tbm.size());
    }
    if (auto b = step->find("bigCnt"); b != step->end() && b->is_number_integer()) sd->bigCnt = b->get<int>();
}

// ----- Registration -----

void RegisterPlot_Tamagotchi(engine::ComponentRegistry& r) {
    using C = Plot_Tamagotchi;
    r.Register<C>("v1:Plot_Tamagotchi", [](engine::ComponentBuilder<C>& b) {
        b.Field("cushion", &C::cushion)
            .Field("mentAni", &C::mentAni)
            .Field("brushAni", &C::brushAni)
            .Field("bubble", &C::bubble)
            .Field("gaugePetAni", &C::gaugePetAni)
            .Field("wantBubble", &C::wantBubble)
            .Field("wantImages", &C::wantImages)
            .Field("gaugeBar", &C::gaugeBar)
            .Field("gaugePets", &C::gaugePets)
            .Field("gaugePetImages", &C::gaugePetImages)
            .Field("petParent", &C::petParent)
            .Field("despawnParent", &C::despawnParent)
            .Field("bonusSelects", &C::bonusSelects)
            .Field("effectParent", &C::effectParent)
            .Field("effectSprite", &C::effectSprite)
            .Field("effectAni", &C::effectAni)
            .Method("Init", &C::Init)
            .Method("PetComplete", &C::PetComplete);
    });
}

} // namespace Tarvo::StageScene::Play
