#include "stage_v1/plots/stage300/Plot_Burger.h"

#include <algorithm>

#include "core/containers/ContainerFields.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/UtilJson.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/RenderFields.h"
#include "engine/render/Renderer.h"
#include "shared_ui/widgets/SlotMask.h"
#include "stage_kernel/plots/BurgerCard.h"
#include "stage_kernel/plots/BurgerMarks.h"
#include "stage_kernel/plots/PlotListeners.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;
using StageKernel::BurgerCard::Child;

namespace {
constexpr const char* kDocument = "plot";
std::size_t U(int i) { return static_cast<std::size_t>(i); }

const StageKernel::PlotListener<Plot_Burger> kListeners[] = {
    {EnumEvent::EvNgPl_Check, &Plot_Burger::EvNgPl_Check},
    {EnumEvent::EvNgPl_Bonus, &Plot_Burger::EvNgPl_Bonus},
    {EnumEvent::EvRgPl_Action, &Plot_Burger::EvNgPl_Action},
    {EnumEvent::Ev_ResetPlot, &Plot_Burger::Ev_ResetPlot},
    {EnumEvent::Ev_ImportPlot, &Plot_Burger::Ev_ImportPlot},
    {EnumEvent::Ev_ExportPlot, &Plot_Burger::Ev_ExportPlot},
    {EnumEvent::EvPl_ExternalData, &Plot_Burger::SetExternalData},
};

void Show(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

bool ReadRecipes(const Plot_Burger::Json& doc, const char* key, std::vector<Lib::IntArray2D>& into) {
    std::vector<std::vector<int>> rows;
    if (Lib::UtilJson::ReadKey(doc, key, rows, kDocument) != Lib::JsonKeyRead::Read) return false;
    into = StageKernel::BurgerCard::Recipes(std::move(rows));
    return true;
}

std::vector<int> Pair(const Plot_Burger::Json& doc, const char* key, std::vector<int> keep) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array() || it->size() != Plot_Burger::kSlots) return keep;
    for (std::size_t i = 0; i < keep.size(); ++i)
        if ((*it)[i].is_number_integer()) keep[i] = (*it)[i].get<int>();
    return keep;
}
} // namespace

// ----- Set-up -----

void Plot_Burger::Awake() {
    gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    if (StageSceneData* sd = sData.get()) imageDic = sd->imageDic;
    StageKernel::ListenAll<Plot_Burger>(this, kListeners);
    listening_ = true;
    plotPref = "300_" + std::to_string(sData ? sData->stageClassLevel : 0) + "_plot";
}

void Plot_Burger::OnDestroy() {
    if (isquitting || !listening_) return;
    StageKernel::UnlistenAll<Plot_Burger>(this, kListeners);
    listening_ = false;
}

void Plot_Burger::ProgressAdd(float share) {
    if (StageSceneData* sd = sData.get(); sd && sd->seams.progressAdd) sd->seams.progressAdd(share);
}

bool Plot_Burger::StepRun() const {
    const StageSceneData* sd = sData.get();
    return sd && sd->nStep >= 0 && sd->nStep < sd->bigStep * sd->subStep;
}

void Plot_Burger::OrderTarget() {
    const StageSceneData* sd = sData.get();
    if (!sd) return;
    if (sd->bonusGameLevel >= 0 && U(sd->bonusGameLevel) < makeCnt.size())
        currentGuestMax = makeCnt[U(sd->bonusGameLevel)];
    if (StepRun() && !stepMakeCnt.empty()) currentGuestMax = currentMakeCnt;
}

int Plot_Burger::Reward(int guest) const {
    const Lib::GlobalData* gd = gData.get();
    const int rate = guest >= 0 && U(guest) < guestRewardRate.size() ? guestRewardRate[U(guest)] : 0;
    return rate * (gd ? Lib::UtilNumber::GetLevelFactor(-1, gd->usr.uInfo.lev, gd->common.baseLevel) : 1);
}

bool Plot_Burger::RecipeDone(int slot) const {
    return currentRecipePosition[U(slot)] >= 0 && currentRecipePosition[U(slot)] >= currentRecipe[U(slot)].Length();
}

// ----- Tuning -----

void Plot_Burger::SetExternalData() {
    StageSceneData* sd = sData.get();
    if (!sd || sd->plotExternalString.empty()) return;
    const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotExternalString);
    // Without its guests' rewards the document is not this plot's.
    if (!doc.is_object() ||
        Lib::UtilJson::ReadKey(doc, "guestReward", guestRewardRate, kDocument) != Lib::JsonKeyRead::Read) {
        engine::Log::Warning("stage 300 plot tuning without \"guestReward\": left as it is");
        return;
    }
    ReadRecipes(doc, "recipe", recipe);
    Lib::UtilJson::ReadKey(doc, "makeCnt", makeCnt, kDocument);
    Lib::UtilJson::ReadKey(doc, "progressPos", progressPos, kDocument);
    const auto step = doc.find("newStep");
    if (step == doc.end() || !step->is_object()) return;
    if (Lib::UtilJson::ReadKey(*step, "makeCnt", stepMakeCnt, kDocument) == Lib::JsonKeyRead::Read &&
        !stepMakeCnt.empty()) {
        sd->bigStep = static_cast<int>(stepMakeCnt.size());
        sd->subStep = static_cast<int>(stepMakeCnt.front().size());
        if (StepRun() && sd->subStep > 0) {
            const auto& row = stepMakeCnt[U(sd->nStep / sd->subStep)];
            if (U(sd->nStep % sd->subStep) < row.size()) currentMakeCnt = row[U(sd->nStep % sd->subStep)];
        }
    }
    ReadRecipes(*step, "recipe", stepRecipe);
    Lib::UtilJson::ReadKey(*step, "tbm", sd->nTbm, kDocument);
    if (auto b = step->find("bigCnt"); b != step->end() && b->is_number_integer()) sd->bigCnt = b->get<int>();
}

// ----- Start-up -----

void Plot_Burger::Init() {
    if (!gData) gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    StageSceneData* sd = sData.get();
    isImport = false;
    if (!sd) return;
    if (auto text = Lib::UtilPrefs::GetString(plotPref); text && !sd->plotString.empty()) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(*text);
        if (doc.is_object()) {
            if (auto it = doc.find("currentCount"); it != doc.end() && it->is_number_integer())
                currentCount = std::max(it->get<int>(), 0);
            currentGuest = Pair(doc, "currentGuest", currentGuest);
            currentRecipePosition = Pair(doc, "currentRecipe", currentRecipePosition);
            if (auto it = doc.find("firstGuest"); it != doc.end() && it->is_number_integer())
                firstGuest = std::clamp(it->get<int>(), 0, 1);
            if (auto it = doc.find("isBonus"); it != doc.end() && it->is_boolean()) isBonusEnd = it->get<bool>();
            // A guest of no known kind is no guest.
            for (int s = 0; s < kSlots; ++s)
                if (currentGuest[U(s)] < -1 || currentGuest[U(s)] >= static_cast<int>(recipe.size()))
                    currentGuest[U(s)] = -1;
            isImport = true;
        }
    } else {
        firstGuest = 0;
    }
    if (!sd->plotString.empty()) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotString);
        const auto read = [&doc](const char* key, int& out) {
            if (!doc.is_object()) return;
            if (auto it = doc.find(key); it != doc.end() && it->is_number_integer()) out = it->get<int>();
        };
        read("bonusIngredientLevel", bonusIngredientLevel);
        read("spincount0", spinCount[0]);
        read("spincount1", spinCount[1]);
        read("spinCnt", spinCnt);
    }
    lineData = sd->jsonRule_Line.lineNS;
    if (engine::GameObject* p = guestParent.get())
        maskMaterials = Lib::SlotMask::ApplyMask(p->transform(), 0, upperMask.get());
    OrderTarget();
    SetMaxGuest();
    if (!isImport) StartCoroutine(GameStart());
}

engine::Routine Plot_Burger::GameStart() {
    co_await engine::WaitForSeconds(0.5f);
    co_await Lib::UtilRoutine::WaitPopup();
    for (const auto& a : startAni)
        if (engine::Animator* p = a.get()) p->SetTrigger("open");
}

void Plot_Burger::SetMaxGuest() { StageKernel::BurgerMarks::LayOut(progress, progressPos, currentGuestMax); }

void Plot_Burger::SetMaterial(const std::vector<engine::Renderer*>& renderers) const {
    if (maskMaterials.empty()) return;
    // A skinned mesh keeps its materials in the same list as a plain sprite.
    for (engine::Renderer* r : renderers)
        if (r) r->SetSharedMaterials(maskMaterials);
}

// ----- Guests -----

engine::Transform* Plot_Burger::Card(int slot) const {
    engine::Animator* g = activeGuest[U(slot)].get();
    engine::GameObject* c = g ? Child(g->transform(), 1) : nullptr;
    return c ? c->transform() : nullptr;
}

void Plot_Burger::PlaceGuest(int guestindex, int slot) {
    engine::SpawnPool* pool = engine::PoolManager::HasPools() ? engine::PoolManager::Get("GuestPool") : nullptr;
    engine::GameObject* go = pool ? pool->Spawn(std::to_string(guestindex), guestParent.get()) : nullptr;
    if (!go) {
        engine::Log::Warning("stage 300: no guest " + std::to_string(guestindex) + " in pool GuestPool");
        return;
    }
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    std::vector<engine::Renderer*> renderers;
    go->AppendComponentsInChildren(renderers, true);
    SetMaterial(renderers);
    if (engine::SpriteMask* m = upperMask.get()) m->RefreshRenderers();
    activeGuest[U(slot)] = go->GetComponent<engine::Animator>();
    currentGuest[U(slot)] = guestindex;
    go->SetActive(true);
    if (engine::Animator* a = activeGuest[U(slot)].get()) {
        a->Rebind();
        a->SetInteger("Slot", slot + 1);
    }
}

void Plot_Burger::AddGuest(int guestindex) {
    const int slot = activeGuest[0] ? 1 : 0;
    PlaceGuest(guestindex, slot);
    if (!activeGuest[U(slot)]) return;
    StartCoroutine([](Plot_Burger* self, int s) -> engine::Routine {
        engine::Ref<engine::Animator> guest = self->activeGuest[U(s)];
        co_await engine::NextFrame{};
        if (engine::Animator* a = guest.get())
            co_await engine::WaitForSeconds(a->GetCurrentAnimatorStateInfo(0).length);
        if (engine::Animator* a = guest.get()) a->SetInteger("Wait", self->firstGuest == s ? 1 : 2);
    }(this, slot));
    burgerIndex[U(slot)] = nextBurgerIndex;
    nextBurgerIndex = burgers.empty() ? 0 : (nextBurgerIndex + 1) % static_cast<int>(burgers.size());
    const bool step = StepRun() && !stepRecipe.empty() && U(guestindex) < stepRecipe.size();
    currentRecipe[U(slot)] = step ? stepRecipe[U(guestindex)]
                                  : (U(guestindex) < recipe.size() ? recipe[U(guestindex)] : Lib::IntArray2D{});
    currentRecipePosition[U(slot)] = 0;
    StageKernel::BurgerCard::FillCard(Card(slot), currentRecipe[U(slot)], recipeBack, recipeSprites);
    if (engine::Animator* b = burgerIndex[U(slot)] >= 0 && U(burgerIndex[U(slot)]) < burgers.size()
                                  ? burgers[U(burgerIndex[U(slot)])].get()
                                  : nullptr) {
        b->transform()->SetLocalPosition({0, 0, 0});
        b->transform()->SetLocalScale({1, 1, 1});
        b->gameObject()->SetActive(true);
        b->SetInteger("Slot", slot + 1);
    }
    ExportPlot();
}

void Plot_Burger::AddGuest(int guestindex, int slot, int first) {
    PlaceGuest(guestindex, slot);
    if (engine::Animator* a = activeGuest[U(slot)].get()) a->SetInteger("Wait", first);
    burgerIndex[U(slot)] = first - 1;
    const bool step = StepRun() && !stepRecipe.empty() && U(guestindex) < stepRecipe.size();
    currentRecipe[U(slot)] = step ? stepRecipe[U(guestindex)]
                                  : (U(guestindex) < recipe.size() ? recipe[U(guestindex)] : Lib::IntArray2D{});
    StageKernel::BurgerCard::FillCard(Card(slot), currentRecipe[U(slot)], recipeBack, recipeSprites);
    if (engine::Animator* b = U(first - 1) < burgers.size() ? burgers[U(first - 1)].get() : nullptr) {
        b->transform()->SetLocalPosition({0, 0, 0});
        b->transform()->SetLocalScale({1, 1, 1});
        b->gameObject()->SetActive(true);
        b->SetInteger("Slot", slot + 1);
    }
}

void Plot_Burger::ClearGuest(int slot) {
    engine::Transform* card = Card(slot);
    if (engine::GameObject* ticks = card ? Child(card, 0) : nullptr)
        for (int i = 0; i < ticks->transform()->childCount(); ++i) Show(Child(ticks->transform(), i), false);
    if (engine::Animator* g = activeGuest[U(slot)].get()) {
        engine::SpawnPool* pool = engine::PoolManager::HasPools() ? engine::PoolManager::Get("GuestPool") : nullptr;
        if (!pool || !pool->Despawn(g->gameObject())) g->gameObject()->SetActive(false);
    }
    if (engine::Animator* b = burgerIndex[U(slot)] >= 0 && U(burgerIndex[U(slot)]) < burgers.size()
                                  ? burgers[U(burgerIndex[U(slot)])].get()
                                  : nullptr) {
        for (int i = 0; i < b->transform()->childCount(); ++i) Show(Child(b->transform(), i), false);
        b->gameObject()->SetActive(false);
    }
    activeGuest[U(slot)] = nullptr;
    burgerIndex[U(slot)] = -1;
}

// ----- Save -----

void Plot_Burger::ExportPlot() {
    const Json doc = {{"currentCount", currentCount},
                      {"currentGuest", currentGuest},
                      {"currentRecipe", currentRecipePosition},
                      {"firstGuest", firstGuest},
                      {"isBonus", isBonusEnd || isBonus}};
    Lib::UtilPrefs::SetString(plotPref, doc.dump());
}

void Plot_Burger::Ev_ExportPlot() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->plotString.clear();
    // The spin counters go with it, so that they come back on the next entry.
    const Json doc = {{"level", sd->bonusGameLevel},
                      {"currentCnt", currentCount},
                      {"currentGuest", currentGuest},
                      {"currentRecipe", currentRecipePosition},
                      {"firstGuest", firstGuest},
                      {"bonusIngredientLevel", bonusIngredientLevel},
                      {"spincount0", spinCount[0]},
                      {"spincount1", spinCount[1]},
                      {"spinCnt", spinCnt}};
    sd->plotString = doc.dump();
}

// ----- Restore -----

void Plot_Burger::Ev_ImportPlot() {
    if (isImport) {
        isImport = false;
        StartCoroutine(ImportCor());
        return;
    }
    ProgressAdd(0.2f);
}

engine::Routine Plot_Burger::ImportCor() {
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    guestCount = 0;
    if (sd->bonusSaveState) {
        if (sd->bonusGameLevel >= 0 && U(sd->bonusGameLevel) < sd->selPer.size())
            sd->currentSelPer = sd->selPer[U(sd->bonusGameLevel)];
        isBonusEnd = false;
        ProgressAdd(0.2f);
        co_return;
    }
    OrderTarget();
    if (isBonusEnd || currentCount == currentGuestMax) {
        sd->stageState &= ~SS::Es_BonusReady;
        EventBag::Trigger(EnumEvent::EvNg_ActionBonus);
        ProgressAdd(0.2f);
        co_return;
    }
    for (int i = 0; i < currentCount && U(i) < progress.size(); ++i) Show(progress[U(i)].get(), true);
    if (currentGuest[U(firstGuest)] == -1) {
        if (currentGuest[U(1 - firstGuest)] == -1) {
            ProgressAdd(0.2f);
            StartCoroutine(GameStart());
            co_return;
        }
        firstGuest = 1 - firstGuest;
    }
    for (const auto& a : startAni)
        if (engine::Animator* p = a.get()) p->SetTrigger("open");
    std::vector<int> complete;
    for (int k = 0; k < kSlots; ++k) {
        const int slot = k == 0 ? firstGuest : 1 - firstGuest;
        const int guest = currentGuest[U(slot)];
        if (guest == -1) continue;
        ++guestCount;
        AddGuest(guest, slot, k + 1);
        const Lib::IntArray2D& r = currentRecipe[U(slot)];
        const int len = r.Length();
        const int placed = std::clamp(currentRecipePosition[U(slot)], 0, len);
        currentRecipePosition[U(slot)] = placed;
        engine::Animator* b = burgerIndex[U(slot)] >= 0 && U(burgerIndex[U(slot)]) < burgers.size()
                                  ? burgers[U(burgerIndex[U(slot)])].get()
                                  : nullptr;
        for (int n = 0; n < placed; ++n) {
            engine::GameObject* layer = b ? Child(b->transform(), n) : nullptr;
            StageKernel::BurgerCard::SetLayerSprite(
                layer, imageDic, StageKernel::BurgerCard::LayerKey(r, n, static_cast<int>(ingredientSymbolId.size())));
            if (layer) {
                layer->SetActive(true);
                layer->transform()->SetLocalPosition({0, StageKernel::BurgerCard::Landing(r, n, ingredientSize), 0});
            }
            StageKernel::BurgerCard::Tick(Card(slot), len, n);
        }
        if (len > 0 && placed == len) complete.push_back(slot);
    }
    nextBurgerIndex = 2;
    co_await engine::WaitForSeconds(2);
    for (int slot : complete) StartCoroutine(CompleteBurger(slot));
    ProgressAdd(0.2f);
}

// ----- Reset -----

void Plot_Burger::Ev_ResetPlot() {
    StageSceneData* sd = sData.get();
    Lib::UtilPrefs::RemoveKey(plotPref);
    if (sd && sd->nStep < 0) {
        OrderTarget();
    } else if (sd) {
        ++sd->nStep;
        if (sd->bonusGameLevel >= 0 && U(sd->bonusGameLevel) < makeCnt.size())
            currentGuestMax = makeCnt[U(sd->bonusGameLevel)];
        if (StepRun() && !stepMakeCnt.empty() && sd->subStep > 0) {
            const auto& row =
                stepMakeCnt[U(std::min(sd->nStep / sd->subStep, static_cast<int>(stepMakeCnt.size()) - 1))];
            if (U(sd->nStep % sd->subStep) < row.size()) currentMakeCnt = row[U(sd->nStep % sd->subStep)];
            currentGuestMax = currentMakeCnt;
        } else {
            sd->nStep = -1;
        }
        Lib::UtilPrefs::SetInt("300_nstep", sd->nStep);
    }
    SetMaxGuest();
    currentCount = 0;
    for (const auto& p : progress) Show(p.get(), false);
    if (engine::Animator* c = completeAniLater.get()) c->gameObject()->SetActive(false);
    guestCount = 0;
    firstGuest = 0;
    for (int s = 0; s < kSlots; ++s) {
        if (currentGuest[U(s)] == -1 && !activeGuest[U(s)]) continue;
        currentGuest[U(s)] = -1;
        currentRecipe[U(s)] = {};
        currentRecipePosition[U(s)] = -1;
        ClearGuest(s);
    }
    nextBurgerIndex = 0;
    if (sd) std::fill(sd->spinCounts.begin(), sd->spinCounts.end(), 0);
    ExportPlot();
    StartCoroutine(GameStart());
}

// ----- Registration -----

void RegisterPlot_Burger(engine::ComponentRegistry& r) {
    using C = Plot_Burger;
    r.Register<C>("v1:Plot_Burger", [](engine::ComponentBuilder<C>& b) {
        b.Field("guestSymbolId", &C::guestSymbolId)
            .Field("guestRewardRate", &C::guestRewardRate)
            .Field("ingredientSymbolId", &C::ingredientSymbolId)
            .Field("recipe", &C::recipe)
            .Field("recipeSprites", &C::recipeSprites)
            .Field("ingredientSize", &C::ingredientSize)
            .Field("ingredientMoveTime", &C::ingredientMoveTime)
            .Field("ingredientSpeed", &C::ingredientSpeed)
            .Field("completeWaitTime", &C::completeWaitTime)
            .Field("successGuestWaitTime", &C::successGuestWaitTime)
            .Field("buildStartPosition", &C::buildStartPosition)
            .Field("startAni", &C::startAni)
            .Field("guestParent", &C::guestParent)
            .Field("upperMask", &C::upperMask)
            .Field("progress", &C::progress)
            .Field("recipeBack", &C::recipeBack)
            .Field("ingredientAnimators", &C::ingredientAnimators)
            .Field("burgers", &C::burgers)
            .Field("completeAniFirst", &C::completeAniFirst)
            .Field("completeAniLater", &C::completeAniLater)
            .Field("coinText", &C::coinText)
            .Field("gaugeParent", &C::gaugeParent)
            .Field("levelIngredients", &C::levelIngredients)
            .Field("ingredients", &C::ingredients)
            .Method("Init", &C::Init)
            .Method("ResetCollect", &C::ResetCollect)
            .Method("BurgerCollect", &C::BurgerCollect);
    });
}

} // namespace Tarvo::StageScene::Play
