#include "stage_v2/plots/stage1100/Plot1100.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "core/base/SharedRandom.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/UtilJson.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/RenderFields.h"
#include "shared_ui/sound/SoundManager.h"
#include "shared_ui/widgets/AnimationEvent.h"
#include "stage_kernel/plots/PetNeeds.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/gen/Gen_Std.h"
#include "stage_v2/plots/framework/PlotImportCheck.h"
#include "stage_v2/plots/framework/Plot_Common.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilJson;
using SS = EnumStageSceneState;

namespace {
constexpr const char* kDocument = "plot";
constexpr const char* kFervoDocument = "plotFervo";

int Sum(const std::vector<int>& row) { return std::accumulate(row.begin(), row.end(), 0); }

// A table every pet, level and want of which is there.
bool Complete(const Plot1100::NeedsTable& t) {
    if (t.size() < static_cast<std::size_t>(Plot1100::kPets)) return false;
    for (const auto& pet : t) {
        if (pet.size() < static_cast<std::size_t>(Plot1100::kLevels)) return false;
        for (const auto& level : pet)
            if (level.size() < static_cast<std::size_t>(Plot1100::kWants)) return false;
    }
    return true;
}
} // namespace

Plot1100::NeedsTable Plot1100::BuiltInNeeds() { return StageKernel::PetNeeds::BuiltInNeeds(); }

// ----- Set-up -----

void Plot1100::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    // Each generator reads the clock's milliseconds anew.
    idleRnd = engine::SysRandom(Lib::SeedMillisecond());
    wantRnd = engine::SysRandom(Lib::SeedMillisecond() + 1000);
    wanttimeRnd = engine::SysRandom(Lib::SeedMillisecond() + 100);
    FindReferences();
    if (cushion) cushion->gameObject()->SetActive(true);
    if (wantBubble) wantBubble->gameObject()->SetActive(true);
    if (gaugeBar) gaugeBar->gameObject()->SetActive(true);
    for (auto& p : gaugePets)
        if (p) p->gameObject()->SetActive(true);
    if (petParent) petParent->SetActive(true);
    if (mentAni) mentAni->gameObject()->SetActive(false);
    if (brushAni) brushAni->SetActive(false);
    if (bubble) bubble->gameObject()->SetActive(false);
    if (despawnParent) despawnParent->SetActive(false);
    EventBag::AddListening(EnumEvent::Ev_FreeSpinEn, this, &Plot1100::Ev_FreeSpinEn);
    listening_ = true;
}

void Plot1100::OnDestroy() {
    if (isquitting_ || !listening_) return;
    EventBag::RemoveListening(EnumEvent::Ev_FreeSpinEn, this, &Plot1100::Ev_FreeSpinEn);
    listening_ = false;
}

void Plot1100::FindReferences() {
    engine::GameObject* self = gameObject();
    auto find = [&](const char* path, const char* what) -> engine::GameObject* {
        engine::GameObject* g = self ? self->FindChild(path) : nullptr;
        if (!g) engine::Log::Error(std::string(what) + " object not found");
        return g;
    };
    auto animator = [&](engine::Ref<engine::Animator>& ref, const char* path, const char* what) {
        if (ref) return;
        if (engine::GameObject* g = find(path, what)) ref = g->GetComponent<engine::Animator>();
    };
    animator(cushion, "cushion", "cushion");
    animator(mentAni, "ment", "ment");
    if (!brushAni) brushAni = find("brush", "brush");
    animator(bubble, "bubble", "bubble");
    if (!wantBubble)
        if (engine::GameObject* g = find("bubble/speech/0", "want bubble"))
            wantBubble = g->GetComponent<engine::SpriteRenderer>();
    if (!gaugeBar)
        if (engine::GameObject* g = find("gauge/gauge_base/gauge", "gaugeBar"))
            gaugeBar = g->GetComponent<engine::SpriteRenderer>();
    animator(gaugePetAni, "gauge/gauge_base/pets", "gaugePetAni");
    if (!petParent) petParent = find("pet", "petParent");
    if (!despawnParent) {
        engine::GameObject* pool = engine::GameObject::Find("/SlotActionPool");
        engine::GameObject* g = pool ? pool->FindChild("plotObj") : nullptr;
        if (!g) engine::Log::Error("petParent object not found");
        despawnParent = g;
    }
}

void Plot1100::InitPlot(Plot_Common& commonplot) {
    if (!gData) gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    commonPlot = &commonplot;
}

void Plot1100::Init() {
    StageSceneData* sd = sData.get();
    auto* gen = sd ? dynamic_cast<Gen_Std*>(sd->gen.get()) : nullptr;
    if (gen) gen->ForceCheck = [self = engine::Ref<Plot1100>(this)]() { return self ? self->ForceCheck() : -1; };
}

PlotData* Plot1100::Row() const {
    Plot_Common* c = commonPlot.get();
    return c && !c->plotData.empty() ? &c->plotData[0] : nullptr;
}

// ----- Every spin -----

void Plot1100::PlotCheck_Custom(PlotData& data) {
    petHits.clear();
    wantHits.clear();
    for (int id : data.collectHits) {
        if (std::find(petSymbolId.begin(), petSymbolId.end(), id) != petSymbolId.end()) petHits.push_back(id);
        else if (std::find(wantSymbolId.begin(), wantSymbolId.end(), id) != wantSymbolId.end()) wantHits.push_back(id);
    }
    ++checkCount;
}

void Plot1100::PlotAction_Custom(PlotData&) {
    if (finishing) return;
    if (currentPet < 0) CollectPet();
    else CollectWants();
}

void Plot1100::CollectPet() {
    if (petHits.empty()) return;
    growthIdx = 0;
    growthLevel = 0;
    currentPet = petHits.front() - 2;
    engine::GameObject* pet = SpawnPet(currentPet);
    petAni = pet ? pet->GetComponent<engine::Animator>() : nullptr;
    if (engine::Animator* a = petAni.get()) a->ResetTrigger("idle");
    BindPet(pet);
    if (engine::Animator* a = petAni.get()) a->SetTrigger("appear");
    if (gaugePetCor_) StopCoroutine(gaugePetCor_);
    gaugePetCor_ = StartCoroutine(GaugePetRoutine());
    if (petIdleCor_) StopCoroutine(petIdleCor_);
    petIdleCor_ = StartCoroutine(PetIdle(petAni));
    SetPetWantsTable(0);
    SaveLocal();
    StartCoroutine(WantRoutine());
}

void Plot1100::SetPetWantsTable(int level) {
    currentLevelMaxCount = StageKernel::PetNeeds::LevelNeeds(petNeeds, currentPet, level, currentNeeds);
}

void Plot1100::CollectWants() {
    if (currentWant < 0 || std::find(wantHits.begin(), wantHits.end(), currentWant + 5) == wantHits.end()) return;
    if (petIdleCor_) {
        StopCoroutine(petIdleCor_);
        petIdleCor_ = {};
    }
    StartCoroutine(BubbleHide());
    engine::Animator* a = petAni.get();
    switch (currentWant) {
    case 0:
        if (growthLevel == 0) {
            if (a) a->SetTrigger("brush");
        } else if (brushAni) {
            brushAni->SetActive(true);
        }
        EventBag::Trigger(EnumEvent::EvMs_Plot2);
        break;
    case 1:
        if (a) a->SetTrigger("eat");
        EventBag::Trigger(EnumEvent::EvMs_Plot3);
        break;
    case 2:
        if (a) a->SetTrigger("sleep");
        EventBag::Trigger(EnumEvent::EvMs_Plot4);
        break;
    default:
        EventBag::Trigger(EnumEvent::EvMs_Plot5);
        if (a) a->SetTrigger("music");
        break;
    }
    PlaySound(currentWant);
    currentWant = -1;
    StartCoroutine(GaugeRoutine(StepGauge()));
    SaveLocal();
}

Plot1100::GaugeStep Plot1100::StepGauge() {
    const float d = Lib::UtilMath::Divide(1.0f, static_cast<float>(currentLevelMaxCount), 0.0f);
    const float h = gaugeLevelHeight;
    GaugeStep step;
    step.start = h * static_cast<float>(growthLevel) + h * d * static_cast<float>(currentLevelCount);
    ++currentLevelCount;
    step.end = h * static_cast<float>(growthLevel) + h * d * static_cast<float>(currentLevelCount);
    if (currentLevelCount == currentLevelMaxCount) {
        currentLevelCount = 0;
        ++growthLevel;
        growth = true;
        growthIdx = std::min(growthIdx + 1, kLevels - 1);
        if (growthLevel > 3) {
            ++bonusCount;
            collectedPet.push_back(currentPet);
            collectedPetAni.push_back(petAni);
            EventBag::Trigger(EnumEvent::EvMs_Plot1);
            finishing = true;
        } else {
            SetPetWantsTable(growthLevel);
        }
    }
    return step;
}

void Plot1100::PetActionCompleted(engine::Ref<engine::Animator>) {
    if (brushAni) brushAni->SetActive(false);
    if (currentPet < 0) return;
    if (growth) {
        growth = false;
        currentLevelCount = 0;
        PetGrow();
    } else if (growthLevel <= 3) {
        if (petIdleCor_) StopCoroutine(petIdleCor_);
        petIdleCor_ = StartCoroutine(PetIdle(petAni));
        StartCoroutine(WantRoutine());
    }
}

void Plot1100::PetGrow() {
    if (growthLevel <= 3) {
        if (engine::Animator* a = petAni.get()) a->SetTrigger("grow");
        if (growthLevel == 2)
            if (engine::Animator* c = cushion.get()) c->Play("disappear");
        return;
    }
    if (growthLevel == 4) {
        if (PlotData* row = Row(); row && commonPlot) commonPlot->CheckCondition(*row);
        SaveLocal();
    }
}

float Plot1100::GaugeHeight() const { return gaugeBar ? gaugeBar->size().y : 0; }

void Plot1100::SetGaugeHeight(float h) {
    if (engine::SpriteRenderer* g = gaugeBar.get()) g->SetSize({g->size().x, h});
}

// ----- Forcing -----

int Plot1100::ForceCheck() {
    if (checkCount < totalCheckCount) return -1;
    checkCount = 0;
    if (currentWant >= 0) return currentWant + 5;
    if (currentPet >= 0) return -1;
    engine::Random& rnd = engine::Engine::Get().random();
    const engine::Random::State saved = rnd.GetState();
    rnd.InitState(Lib::SeedMillisecond());
    const int symbol = petSymbolId[static_cast<std::size_t>(rnd.Range(0, kPets))];
    rnd.SetState(saved);
    return symbol;
}

// ----- Tuning -----

bool Plot1100::StepMode() const {
    const StageSceneData* sd = sData.get();
    return sd && sd->nStep >= 0;
}

void Plot1100::SetExternal() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (!sd->plotExternalString.empty()) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotExternalString);
        if (doc.is_object()) {
            if (doc.contains("want")) {
                // An invalid table keeps the one in use, so every pet still has its needs.
                NeedsTable t;
                if (UtilJson::ReadChecked(doc, "want", t, kDocument) == Lib::JsonKeyRead::Read && Complete(t))
                    petNeedsNormal = petNeeds = t;
                else if (!t.empty())
                    engine::Log::Warning("stage 1100 plot want table is incomplete; the built-in table stays");
                if (!petNeedsNormal.empty())
                    for (const auto& level : petNeedsNormal[0]) totalCheckCount += Sum(level);
            }
            int maxBBSpin = 0;
            if (UtilJson::ReadKey(doc, "maxBBSpin", maxBBSpin, kDocument) == Lib::JsonKeyRead::Read)
                totalCheckCount = Lib::UtilMath::Divide(maxBBSpin, 5 * totalCheckCount, 0);
        } else {
            engine::Log::Warning("stage 1100 plot tuning is not a JSON object");
        }
    }
    if (StepMode() && !sd->plotFervoExternalString.empty()) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotFervoExternalString);
        if (doc.is_object()) {
            UtilJson::ReadChecked(doc, "nTbm", sd->nTbm, kFervoDocument);
            NeedsTable t;
            if (UtilJson::ReadChecked(doc, "want", t, kFervoDocument) == Lib::JsonKeyRead::Read && Complete(t))
                petNeedsNstep = petNeeds = t;
            sd->subStep = static_cast<int>(sd->nTbm.size());
            UtilJson::ReadKey(doc, "bigCnt", sd->bigCnt, kFervoDocument);
        } else {
            engine::Log::Warning("stage 1100 plotFervo tuning is not a JSON object");
        }
    }
    if (PlotData* row = Row()) row->gaugeMax = gaugeMaxHeight;
}

// ----- Save and restore -----

Plot_Base::Json Plot1100::Export() {
    return PlotSaved::Write(Saved{collectedPet, finishing ? -1 : currentPet, finishing ? 0 : growthLevel,
                                  finishing ? 0 : currentLevelCount, finishing ? -1 : currentWant, currentNeeds});
}

std::string Plot1100::ImportProblem(const Json& token) const {
    namespace C = ImportCheck;
    if (std::string bad = C::ObjectOrNull(token); !bad.empty() || token.is_null()) return bad;
    for (const char* key : {"collectedPet", "currentPet", "growthLevel", "currentWant", "currentNeeds"})
        if (!token.contains(key)) return std::string("\"") + key + "\" is missing";
    // Five pets grown make the bonus: a full collection is one saved as its bonus came due.
    return C::First({C::Ints(token, "collectedPet", kBonusPets, 0, kPets - 1),
                     C::Int(token, "currentPet", -1, kPets - 1), C::Int(token, "growthLevel", 0, kLevels - 1),
                     C::Int(token, "currentWant", -1, kWants - 1),
                     C::Ints(token, "currentNeeds", kMostNeeds, 0, kWants - 1),
                     C::Int(token, "currentLevelCount", 0, std::numeric_limits<int>::max())});
}

void Plot1100::Import(const Json& token) {
    if (!token.is_object()) return;
    StageSceneData* sd = sData.get();
    Saved saved{collectedPet, currentPet, growthLevel, currentLevelCount, currentWant, currentNeeds};
    PlotSaved::Read(token, saved, 1100);
    collectedPet = std::move(saved.collectedPet);
    bonusCount = static_cast<int>(collectedPet.size());
    currentPet = saved.currentPet;
    growthLevel = saved.growthLevel;
    currentWant = saved.currentWant;
    currentNeeds = std::move(saved.currentNeeds);
    if (currentPet >= 0 && growthLevel >= 0 && growthLevel < kLevels) growthIdx = growthLevel;
    PlotData* row = Row();
    if (row && bonusCount > 4) row->isBonus = true;
    if ((sd && HasFlag(sd->enumStageState, SS::Es_BonusGame)) || (row && row->isBonus)) {
        if (row && sd) row->selPer = sd->bigSelPer;
        if (row && row->targetBonusGame && row->targetBonusGame->gameObject())
            row->targetBonusGame->gameObject()->SetActive(true);
        ShowCollectionChoices();
    }
    if (currentPet < 0) SetGaugeHeight(0);
}

bool Plot1100::IsInitState() { return collectedPet.empty() && currentPet == -1 && currentWant == -1; }

bool Plot1100::ResetPlot() {
    collectedPet.clear();
    collectedPetAni.clear();
    bonusCount = 0;
    engine::SpawnPool* pool = engine::PoolManager::Get(plotPool);
    for (auto& pet : spawnedPet)
        if (pool && pet) pool->Despawn(pet.get(), despawnParent.get());
    spawnedPet.clear();
    if (collectionIdleCor_) {
        StopCoroutine(collectionIdleCor_);
        collectionIdleCor_ = {};
    }
    EndStepMode();
    petNeeds = petNeedsNormal;
    SaveLocal();
    return true;
}

void Plot1100::EndStepMode() {
    StageSceneData* sd = sData.get();
    if (!sd || sd->nStep < 0 || sd->stageClassLevel != 0) return;
    sd->nStep = -1;
    if (sd->userStage) sd->userStage->comm.sExt.nStep = -1;
}

// ----- Free spins -----

void Plot1100::Ev_FreeSpinEn() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    const std::int64_t total = sd->fsTotalMoney;
    const float m = sd->multiplier;
    if (fsResultMoney) fsResultMoney->SetText(Lib::TextFormat::Format("{0:n0}", total));
    fsoldmoney = total;
    // In double: a float holds whole coins exactly only up to 2^24, and the run's total can pass it.
    const auto product = static_cast<double>(m) * static_cast<double>(total);
    const auto multiplied = static_cast<std::int64_t>(std::clamp(product, 0.0, static_cast<double>(INT32_MAX)));
    sd->fsTotalMoney = static_cast<int>(multiplied);
    if (fsResultMultiText) fsResultMultiText->SetText(Lib::TextFormat::Format("x{0}", m));
    if (fsResultFormulaText)
        fsResultFormulaText->SetText(Lib::TextFormat::Format("{0}X{1:N1}={2} c",
                                                             Lib::TextFormat::Format("{0:n0}", total), m,
                                                             Lib::TextFormat::Format("{0:n0}", multiplied)));
    sd->multiplier = 1;
    if (fsResultPet && sd->selectedFs >= 0 && static_cast<std::size_t>(sd->selectedFs) < fsResultPetSpr.size())
        fsResultPet->SetSprite(fsResultPetSpr[static_cast<std::size_t>(sd->selectedFs)]);
    if (sd->uLocClass && gData) {
        const Lib::GlobalData& gd = *gData;
        const int factor = Lib::UtilNumber::GetLevelFactor(-1, gd.usr.uInfo.lev, gd.common.baseLevel);
        auto& an = sd->uLocClass->analyticsData;
        an.fsPayAmount = Lib::UtilMath::Divide(sd->fsTotalMoney, factor, 0);
        an.winCoin_bonus += an.fsPayAmount;
    }
    sd->FsResult(true, true);
    Lib::AnimationEvent::param() = 1;
}

void Plot1100::FSResultAnim() {
    const StageSceneData* sd = sData.get();
    StartCoroutine(FsResultCount(fsoldmoney, sd ? sd->fsTotalMoney : fsoldmoney));
}

// ----- Collection -----

int Plot1100::PlotCounterValue(int pets) {
    int v = 0;
    for (int i = 0; i < std::min(pets, kBonusPets); ++i) {
        int p = 1;
        for (int k = 0; k < 4 - i; ++k) p *= 10;
        v += p;
    }
    return v;
}

void Plot1100::PetComplete() {
    if (Lib::GlobalData* gd = gData.get()) gd->stepA = PlotCounterValue(static_cast<int>(collectedPet.size()));
    Lib::SendAct(gData.get(), Lib::kActPlotCounter, {.raise = Lib::ActRaise::NextFrame});
    StartCoroutine(PetCompleteRoutine());
}

void Plot1100::ShowCollectionChoices() {
    for (std::size_t i = 0; i < collectedPet.size() && i < bonusSelects.size(); ++i) {
        const int kind = collectedPet[i];
        for (std::size_t k = 0; k < bonusSelects[i].size(); ++k)
            if (engine::GameObject* o = bonusSelects[i][k].get()) o->SetActive(static_cast<int>(k) == kind);
        if (i < bonusSelectEffects.size() && bonusSelectEffects[i] && kind >= 0 &&
            static_cast<std::size_t>(kind) < bonusSelectEffectSprites.size())
            bonusSelectEffects[i]->SetSprite(bonusSelectEffectSprites[static_cast<std::size_t>(kind)]);
    }
}

// ----- Helpers -----

void Plot1100::SaveLocal() { EventBag::Invoke(EnumEvent::Ev_SaveStateLocal); }

void Plot1100::PlaySound(int clip) {
    Lib::SoundManager::type() = Lib::PlayType::Sound_Plot;
    if (Lib::GlobalData* gd = gData.get()) gd->plotWav = clip;
    EventBag::Invoke(EnumEvent::EvSn_Play);
}

void Plot1100::BombSound(int) { PlaySound(4); }
void Plot1100::BalloonSound() { PlaySound(5); }

// ----- Registration -----

void RegisterPlot1100(engine::ComponentRegistry& r) {
    using C = Plot1100;
    r.Register<C>("Plot1100", [](engine::ComponentBuilder<C>& b) {
        b.Field("randomTimeMin", &C::randomTimeMin)
            .Field("randomTimeMax", &C::randomTimeMax)
            .Field("plotPool", &C::plotPool)
            .Field("cushion", &C::cushion)
            .Field("mentAni", &C::mentAni)
            .Field("brushAni", &C::brushAni)
            .Field("bubble", &C::bubble)
            .Field("wantBubble", &C::wantBubble)
            .Field("gaugeBar", &C::gaugeBar)
            .Field("gaugePetAni", &C::gaugePetAni)
            .Field("petParent", &C::petParent)
            .Field("despawnParent", &C::despawnParent)
            .Field("wantImages", &C::wantImages)
            .Field("gaugePets", &C::gaugePets)
            .Field("gaugePetImages", &C::gaugePetImages)
            .Field("gaugePetAnis", &C::gaugePetAnis)
            .Field("bonusSelects", &C::bonusSelects)
            .Field("bonusSelectEffects", &C::bonusSelectEffects)
            .Field("bonusSelectEffectSprites", &C::bonusSelectEffectSprites)
            .Field("fsResultMoney", &C::fsResultMoney)
            .Field("fsResultMultiText", &C::fsResultMultiText)
            .Field("fsResultFormulaText", &C::fsResultFormulaText)
            .Field("fsResultPet", &C::fsResultPet)
            .Field("fsResultPetSpr", &C::fsResultPetSpr)
            .Field("fsStartCntText", &C::fsStartCntText)
            .Field("fsStartMultiText", &C::fsStartMultiText)
            .Field("wantSlots", &C::wantSlots)
            .Method("Init", &C::Init)
            .Method("PetComplete", &C::PetComplete)
            .Method("FSResultAnim", &C::FSResultAnim)
            // The brush is a scene object of its own: its relay calls back by name, for the current pet.
            .Method("PetActionCompleted", static_cast<void (C::*)()>(&C::PetActionCompleted));
    });
}

} // namespace Tarvo::StageScene_v2::Play
