// Stage 300's tuning, the burgers required, the save and restore of the counter and its reset after
// the bonus game.

#include <algorithm>
#include <limits>
#include <utility>

#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/UtilJson.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilPrefs.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "shared_ui/widgets/SlotMask.h"
#include "stage_kernel/plots/BurgerCard.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageAnalytics.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/PlotImportCheck.h"
#include "stage_v2/plots/framework/PlotSaved.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage300/Plot300.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilJson;

namespace {
constexpr const char* kDocument = "plot";
constexpr const char* kFervoDocument = "plotFervo";
constexpr const char* kBonusDocument = "bonus";
constexpr int kBigBonusAnalytics = 9;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

engine::GameObject* Child(engine::Transform* t, int i) {
    if (!t || i < 0 || i >= t->childCount()) return nullptr;
    return t->GetChild(i)->gameObject();
}

// Recipes: one wrapped array of ingredient codes per guest kind.
bool ReadRecipes(const Plot_Base::Json& doc, const char* key, std::vector<Lib::IntArray2D>& into,
                 std::string_view document) {
    std::vector<std::vector<int>> rows;
    if (UtilJson::ReadChecked(doc, key, rows, document) != Lib::JsonKeyRead::Read) return false;
    into = StageKernel::BurgerCard::Recipes(std::move(rows));
    return true;
}

} // namespace

// ----- Tuning -----

void Plot300::SetExternal() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (!sd->plotExternalString.empty()) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotExternalString);
        if (doc.is_object()) {
            UtilJson::ReadChecked(doc, "guestReward", guestRewardRate, kDocument);
            ReadRecipes(doc, "recipe", recipe, kDocument);
            UtilJson::ReadChecked(doc, "makeCnt", makeCnt, kDocument);
            UtilJson::ReadChecked(doc, "progressPos", progressPos, kDocument);
            int big = 0;
            const PlotData* row = Row0();
            Bonus::BonusGame* game = row ? row->targetBonusGame.get() : nullptr;
            if (UtilJson::ReadKey(doc, "bigCnt", big, kDocument) == Lib::JsonKeyRead::Read && game)
                if (Bonus::BigBonusLevel* b = game->bigBonusLevel.get()) b->baseBigBonusCount = big;
        } else {
            engine::Log::Warning("stage 300 plot tuning is not a JSON object");
        }
    }
    if (sd->nStep >= 0 && !sd->plotFervoExternalString.empty()) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotFervoExternalString);
        if (doc.is_object()) {
            if (UtilJson::ReadChecked(doc, "makeCnt", stepMakeCnt, kFervoDocument) == Lib::JsonKeyRead::Read &&
                !stepMakeCnt.empty()) {
                sd->subStep = static_cast<int>(stepMakeCnt.size());
                const int level = sd->bonusGameLevel;
                if (sd->nStep < sd->subStep && level >= 0 && U(level) < stepMakeCnt.size())
                    currentMakeCnt = stepMakeCnt[U(level)];
            }
            ReadRecipes(doc, "recipe", stepRecipe, kFervoDocument);
            UtilJson::ReadChecked(doc, "nTbm", sd->nTbm, kFervoDocument);
            UtilJson::ReadKey(doc, "bigCnt", sd->bigCnt, kFervoDocument);
        } else {
            engine::Log::Warning("stage 300 plotFervo tuning is not a JSON object");
        }
    }
    if (!sd->bonusExternalString.empty()) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(sd->bonusExternalString);
        if (doc.is_object() &&
            UtilJson::ReadChecked(doc, "selMultipleCnt", selMultipleCnt, kBonusDocument) == Lib::JsonKeyRead::Read)
            selMultipleCntRef = selMultipleCnt;
    }
}

void Plot300::ApplyRequirement() {
    const StageSceneData* sd = sData.get();
    const int level = sd ? sd->bonusGameLevel : 0;
    if (level >= 0 && U(level) < makeCnt.size()) currentGuestMax = makeCnt[U(level)];
    if (StepMode(stepMakeCnt.size())) currentGuestMax = currentMakeCnt;
    if (PlotData* row = Row0()) row->collectMax = currentGuestMax;
    SetMaxGuest();
}

void Plot300::Start() {
    StageSceneData* sd = sData.get();
    if (!Lib::UtilPrefs::HasKey(plotPref) || !sd || sd->plotString.empty()) firstGuest = 0;
    if (guestParent) maskMaterials = Lib::SlotMask::ApplyMask(guestParent.get(), 0, upperMask.get());
    ApplyRequirement();
}

void Plot300::SetStepRoomClass(int step) {
    StageSceneData* sd = sData.get();
    if (!sd || !sd->userStage) return;
    auto& classes = sd->userStage->rClass;
    const auto rc = U(std::max(sd->stageClassLevel, 0));
    if (classes.size() <= rc) classes.resize(rc + 1);
    if (!classes[rc]) classes[rc].emplace();
    if (!classes[rc]->sExt) classes[rc]->sExt.emplace();
    classes[rc]->sExt->step = step;
}

// ----- Save and restore -----

Plot_Base::Json Plot300::Export() {
    exportObj = PlotSaved::Write(Saved{currentGuest, currentRecipePosition, firstGuest, bonusIngredientLevel,
                                       spinCount[0], spinCount[1], selMultipleCnt});
    return exportObj;
}

std::string Plot300::ImportProblem(const Json& token) const {
    namespace C = ImportCheck;
    if (std::string bad = C::ObjectOrNull(token); !bad.empty() || token.is_null()) return bad;
    constexpr int kMost = std::numeric_limits<int>::max();
    // A guest is one of the guest symbols' kinds; its place in the recipe is at most the longest recipe.
    int longest = 0;
    for (const std::vector<Lib::IntArray2D>* table : {&recipe, &stepRecipe})
        for (const Lib::IntArray2D& r : *table) longest = std::max(longest, r.Length());
    const int kinds = static_cast<int>(guestSymbolId.size());
    const std::size_t picks = std::max(selMultipleCntRef.size(), selMultipleCnt.size());
    int mostPicks = selMultipleCntRef.empty() ? kMost : 0;
    for (int n : selMultipleCntRef) mostPicks = std::max(mostPicks, n);
    return C::First({C::Ints(token, "currentGuest", kSlots, -1, kinds - 1),
                     C::Ints(token, "currentRecipe", kSlots, -1, longest), C::Int(token, "firstGuest", 0, kSlots - 1),
                     C::Int(token, "bonusIngredientLevel", 0, static_cast<int>(levelIngredients.size())),
                     C::Int(token, "spincount0", 0, kMost), C::Int(token, "spincount1", 0, kMost),
                     C::Ints(token, "selmulticnt", picks, 0, mostPicks)});
}

void Plot300::Import(const Json& token) {
    StageSceneData* sd = sData.get();
    Saved saved{currentGuest, currentRecipePosition, firstGuest,    bonusIngredientLevel,
                spinCount[0], spinCount[1],          selMultipleCnt};
    if (token.is_object()) {
        PlotSaved::Read(token, saved, 300);
        currentGuest = std::move(saved.currentGuest);
        currentRecipePosition = std::move(saved.currentRecipe);
        currentGuest.resize(kSlots, -1);
        currentRecipePosition.resize(kSlots, -1);
        firstGuest = std::clamp(saved.firstGuest, 0, kSlots - 1);
        bonusIngredientLevel = saved.bonusIngredientLevel;
        spinCount[0] = saved.spincount0;
        spinCount[1] = saved.spincount1;
        selMultipleCnt = std::move(saved.selmulticnt);
    }
    guestCount = static_cast<int>(
        std::count_if(currentGuest.begin(), currentGuest.end(), [](int k) { return k >= 0; }));
    PlotData* row = Row0();
    if (sd) {
        int index = 0;
        if (sd->userStage) {
            const auto rc = U(std::max(sd->stageClassLevel, 0));
            const auto& classes = sd->userStage->rClass;
            if (rc < classes.size() && classes[rc] && classes[rc]->sExt) index = classes[rc]->sExt->step;
        }
        sd->selectedMultiplierIndex = index;
        const int lastRate = static_cast<int>(sd->payRate.size()) - 1;
        if (sd->bonusGameLevel < lastRate) {
            if (index >= 0 && U(index) < sd->selPer.size()) {
                sd->currentSelPer = sd->selPer[U(index)];
                if (row) row->selPer = sd->currentSelPer;
            }
        } else if (!sd->selPer.empty()) {
            sd->currentSelPer = sd->selPer.back();
            if (row) row->selPer = sd->currentSelPer;
        }
    }
    ApplyRequirement();
    if (row && row->gaugeCurrent >= currentGuestMax) row->isBonus = true;
}

engine::Routine Plot300::ImportCor() {
    guestCount = 0;
    StageSceneData* sd = sData.get();
    if (sd && sd->bonusSaveState) {
        isBonusEnd = false;
        co_return;
    }
    const PlotData* row = Row0();
    const int made = row ? row->gaugeCurrent : 0;
    for (std::size_t i = 0; i < progress.size(); ++i) {
        if (engine::GameObject* m = progress[i].get()) m->SetActive(static_cast<int>(i) < made);
    }
    if (currentGuest[U(firstGuest)] < 0 && currentGuest[U(1 - firstGuest)] >= 0) firstGuest = 1 - firstGuest;
    if (Plot_Common* c = commonPlot.get())
        if (engine::Animator* st = c->st2.get(); st && st->HasParameter(appearHash)) st->SetTrigger(appearHash);
    std::vector<int> complete;
    bool restored = false;
    for (int slot : {firstGuest, 1 - firstGuest}) {
        const auto s = U(slot);
        const int kind = currentGuest[s];
        if (kind < 0) continue;
        ++guestCount;
        restored = true;
        const int pos = currentRecipePosition[s];
        PlaceGuest(slot, kind, slot == firstGuest ? 1 : 2, true);
        const Lib::IntArray2D& r = currentRecipe[s];
        const int len = r.Length();
        currentRecipePosition[s] = std::clamp(pos, 0, len);
        // The stacked layers come back at once.
        engine::Animator* stand = burgerIndex[s] >= 0 && U(burgerIndex[s]) < burgers.size()
                                      ? burgers[U(burgerIndex[s])].get()
                                      : nullptr;
        engine::Transform* marks = Marks(slot);
        float height = 0;
        for (int j = 0; j < currentRecipePosition[s]; ++j) {
            engine::GameObject* layer = stand ? Child(stand->transform(), j) : nullptr;
            if (layer) {
                SetLayerSprite(layer, slot, j);
                layer->SetActive(true);
                layer->transform()->SetLocalPosition({0, height, 0});
            }
            const int c = r.Item(j);
            if (c >= 0 && U(c) < ingredientSize.size()) height += ingredientSize[U(c)];
            if (marks) {
                if (engine::GameObject* m = Child(marks, marks->childCount() - len + j)) m->SetActive(true);
            }
        }
        if (len > 0 && currentRecipePosition[s] == len) complete.push_back(slot);
    }
    nextBurgerIndex = 2;
    if (!restored) co_return;
    co_await engine::WaitForSeconds(wait2Second);
    std::sort(complete.begin(), complete.end());
    for (int slot : complete) StartCoroutine(Finish(slot));
}

// ----- Reset after the bonus -----

void Plot300::ClearSlot(int slot, bool returnGuest) {
    const auto s = U(slot);
    currentGuest[s] = -1;
    currentRecipe[s] = Lib::IntArray2D{};
    currentRecipePosition[s] = -1;
    if (engine::Transform* marks = Marks(slot))
        for (int i = 0; i < marks->childCount(); ++i) Child(marks, i)->SetActive(false);
    if (engine::Animator* g = activeGuest[s].get(); g && returnGuest)
        if (engine::SpawnPool* pool = engine::PoolManager::HasPools() ? engine::PoolManager::Get("GuestPool") : nullptr)
            pool->Despawn(g->gameObject());
    if (burgerIndex[s] >= 0 && U(burgerIndex[s]) < burgers.size())
        if (engine::Animator* st = burgers[U(burgerIndex[s])].get()) {
            for (int i = 0; i < st->transform()->childCount(); ++i) Child(st->transform(), i)->SetActive(false);
            st->gameObject()->SetActive(false);
        }
    activeGuest[s] = nullptr;
    burgerIndex[s] = -1;
}

bool Plot300::ResetPlot() {
    StageSceneData* sd = sData.get();
    if (sd) {
        if (sd->nStep == -1) {
            StageAnalytics analytics(*sd);
            if (sd->bonusGameLevel != 0) analytics.SendStageUdpAnalytics(1, sd->bonusGameLevel - 1, false);
            else
                analytics.SendStageUdpAnalytics(HasFlag(sd->bonusState, EnumBonusState::Es_BigbonusWin) ? 1 : 0,
                                                kBigBonusAnalytics, false);
        } else {
            sd->udpAnalyticsData.ResetPlot();
        }
    }
    Lib::UtilPrefs::RemoveKey(plotPref);
    // The guests themselves leave in step 6; their kinds and positions are cleared first.
    const std::vector<int> hadGuest = currentGuest;
    std::fill(currentGuest.begin(), currentGuest.end(), -1);
    std::fill(currentRecipePosition.begin(), currentRecipePosition.end(), -1);
    firstGuest = 0;
    const int level = sd ? sd->bonusGameLevel : 0;
    if (level >= 0 && U(level) < makeCnt.size()) currentGuestMax = makeCnt[U(level)];
    if (sd && sd->nStep >= 0 && sd->stageClassLevel == 0) {
        ++sd->nStep;
        if (sd->nStep < sd->subStep && !stepMakeCnt.empty()) {
            if (level >= 0 && U(level) < stepMakeCnt.size()) currentMakeCnt = stepMakeCnt[U(level)];
            currentGuestMax = currentMakeCnt;
        } else {
            sd->nStep = -1;
            if (sd->userStage) sd->userStage->comm.sExt.nStep = -1;
        }
    }
    if (PlotData* row = Row0()) {
        row->gaugeCurrent = 0;
        row->collectMax = currentGuestMax;
    }
    SetMaxGuest();
    for (auto& m : progress)
        if (engine::GameObject* go = m.get()) go->SetActive(false);
    guestCount = 0;
    firstGuest = 0;
    for (int slot = 0; slot < kSlots; ++slot)
        if (hadGuest[U(slot)] >= 0 || activeGuest[U(slot)]) ClearSlot(slot, true);
    if (engine::Animator* a = completeAniLater.get()) a->gameObject()->SetActive(false);
    nextBurgerIndex = 0;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    return true;
}

} // namespace Tarvo::StageScene_v2::Play
