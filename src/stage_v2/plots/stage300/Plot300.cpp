#include "stage_v2/plots/stage300/Plot300.h"

#include <algorithm>

#include "core/containers/ContainerFields.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/RenderFields.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_kernel/plots/BurgerCard.h"
#include "stage_kernel/plots/BurgerMarks.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageAnalytics.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;

const int Plot300::slotHash = engine::Animator::StringToHash("Slot");
const int Plot300::successTriggerHash = engine::Animator::StringToHash("Success");
const int Plot300::waitHash = engine::Animator::StringToHash("Wait");
const int Plot300::changeHash = engine::Animator::StringToHash("ChangeFlag");
const int Plot300::select1Hash = engine::Animator::StringToHash("select1");
const int Plot300::select2Hash = engine::Animator::StringToHash("select2");
const int Plot300::appearHash = engine::Animator::StringToHash("appear");
const int Plot300::closeHash = engine::Animator::StringToHash("close");

namespace {
constexpr int kPlotSound = 129; // plays clip GlobalData.plotWav
constexpr int kRewardType = 300;
constexpr const char* kGuestPool = "GuestPool";
constexpr const char* kCoinPool = "PlotCoin";

void Trigger(engine::Animator* a, int hash) {
    if (a && a->HasParameter(hash)) a->SetTrigger(hash);
}
void SetInt(engine::Animator* a, int hash, int v) {
    if (a && a->HasParameter(hash)) a->SetInteger(hash, v);
}
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
template <class C>
void ShowOf(C* c, bool on) {
    if (c) Show(c->gameObject(), on);
}
engine::GameObject* Child(engine::Transform* t, int i) {
    if (!t || i < 0 || i >= t->childCount()) return nullptr;
    return t->GetChild(i)->gameObject();
}
engine::SpawnPool* Pool(const char* name) {
    return engine::PoolManager::HasPools() ? engine::PoolManager::Get(name) : nullptr;
}
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)].get() : nullptr;
}
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

// ----- Set-up -----

void Plot300::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    if (StageSceneData* sd = sData.get()) {
        imageDic = sd->imageDic;
        lineData = sd->jsonRule_Line.lineNS;
        plotPref = Lib::TextFormat::Format("300_{0}_plot", sd->stageClassLevel);
    }
}

void Plot300::InitPlot(Plot_Common& commonplot) {
    commonPlot = &commonplot;
    if (engine::Transform* g = gaugeParent.get()) commonplot.maxBonusLevel = g->childCount() - 1;
}

PlotData* Plot300::Row0() const {
    Plot_Common* c = commonPlot.get();
    return c && !c->plotData.empty() ? &c->plotData[0] : nullptr;
}

bool Plot300::PopupOpen() const {
    const Lib::GlobalData* gd = gData.get();
    return gd && HasFlag(gd->topState, Lib::EnumTopState::Es_Popup);
}

int Plot300::LevelFactor() const {
    const Lib::GlobalData* gd = gData.get();
    return gd ? Lib::UtilNumber::GetLevelFactor(-1, gd->usr.uInfo.lev, gd->common.baseLevel) : 1;
}

bool Plot300::StepMode(std::size_t tableSize) const {
    const StageSceneData* sd = sData.get();
    return sd && sd->nStep >= 0 && sd->nStep < sd->subStep && tableSize > 0;
}

const Lib::IntArray2D* Plot300::RecipeOf(int kind) const {
    const auto& table = StepMode(stepRecipe.size()) ? stepRecipe : recipe;
    return kind >= 0 && U(kind) < table.size() ? &table[U(kind)] : nullptr;
}

bool Plot300::RecipeComplete(int slot) const {
    if (slot < 0 || slot >= kSlots) return false;
    const int pos = currentRecipePosition[U(slot)];
    return pos >= 0 && pos >= currentRecipe[U(slot)].Length();
}

// ----- Per spin -----

void Plot300::PlotCheck_Custom(PlotData& data) {
    for (int& n : spinCount) ++n;
    guestHits.clear();
    ingredientHits.clear();
    for (int s : data.collectHits) {
        if (std::find(ingredientHits.begin(), ingredientHits.end(), s) == ingredientHits.end())
            ingredientHits.push_back(s);
        const bool guest = std::find(guestSymbolId.begin(), guestSymbolId.end(), s) != guestSymbolId.end();
        if (guest && std::find(guestHits.begin(), guestHits.end(), s) == guestHits.end()) guestHits.push_back(s);
    }
}

void Plot300::PlotAction_Custom(PlotData&) {
    if (guestCount > 0) StartCoroutine(BuildRoutine());
    for (int s : guestHits) NewGuest(s);
}

// ----- Guests -----

void Plot300::NewGuest(int symbol) {
    const PlotData* row = Row0();
    if (guestCount >= kSlots || (row && row->isBonus)) return;
    const auto it = std::find(guestSymbolId.begin(), guestSymbolId.end(), symbol);
    if (it == guestSymbolId.end()) return;
    const int kind = static_cast<int>(it - guestSymbolId.begin());
    const int slot = currentGuest[0] == -1 ? 0 : 1;
    if (currentGuest[U(slot)] != -1) return; // both slots taken: the count was off
    EventBag::Trigger(EnumEvent::EvMs_Plot2);
    switch (symbol) {
    case 3: EventBag::Trigger(EnumEvent::EvMs_Plot3); break;
    case 4: EventBag::Trigger(EnumEvent::EvMs_Plot4); break;
    case 5: EventBag::Trigger(EnumEvent::EvMs_Plot5); break;
    case 6: EventBag::Trigger(EnumEvent::EvMs_Plot6); break;
    case 7: EventBag::Trigger(EnumEvent::EvMs_Plot7); break;
    default: break;
    }
    ++guestCount;
    PlaceGuest(slot, kind, slot == firstGuest ? 1 : 2, false);
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

void Plot300::PlaceGuest(int slot, int kind, int wait, bool restored) {
    const auto s = U(slot);
    currentGuest[s] = kind;
    engine::Animator* guest = nullptr;
    if (engine::SpawnPool* pool = Pool(kGuestPool)) {
        if (engine::GameObject* go = pool->Spawn(std::to_string(kind),
                                                 guestParent ? guestParent->gameObject() : nullptr)) {
            go->transform()->SetLocalPosition({0, 0, 0});
            go->transform()->SetLocalScale({1, 1, 1});
            SetMaterial(go);
            if (engine::SpriteMask* m = upperMask.get()) m->RefreshRenderers();
            guest = go->GetComponent<engine::Animator>();
            go->SetActive(true);
        }
    }
    activeGuest[s] = guest;
    if (guest) {
        guest->Rebind();
        SetInt(guest, slotHash, slot + 1);
    }
    if (restored) {
        SetInt(guest, waitHash, wait);
        burgerIndex[s] = wait - 1;
    } else {
        StartCoroutine(WaitThenSetWait(slot));
        if (!burgers.empty()) {
            burgerIndex[s] = nextBurgerIndex;
            nextBurgerIndex = (nextBurgerIndex + 1) % static_cast<int>(burgers.size());
        }
    }
    if (const Lib::IntArray2D* r = RecipeOf(kind)) currentRecipe[s] = *r;
    else currentRecipe[s] = Lib::IntArray2D{};
    if (!restored) currentRecipePosition[s] = 0;
    PrepareBubble(slot);
    if (engine::Animator* stand = At(burgers, burgerIndex[s])) {
        stand->transform()->SetLocalPosition({0, 0, 0});
        stand->transform()->SetLocalScale({1, 1, 1});
        ShowOf(stand, true);
        SetInt(stand, slotHash, slot + 1);
    }
}

engine::Routine Plot300::WaitThenSetWait(int slot) {
    engine::Ref<engine::Animator> guest = activeGuest[U(slot)];
    co_await engine::NextFrame{};
    if (!guest) co_return;
    co_await engine::WaitForSeconds(guest->GetCurrentAnimatorStateInfo(0).length);
    if (guest && activeGuest[U(slot)] == guest) SetInt(guest.get(), waitHash, slot == firstGuest ? 1 : 2);
}

engine::Transform* Plot300::Bubble(int slot) const {
    engine::Animator* g = activeGuest[U(slot)].get();
    engine::GameObject* b = g ? Child(g->transform(), 1) : nullptr;
    return b ? b->transform() : nullptr;
}

engine::Transform* Plot300::Marks(int slot) const {
    engine::GameObject* m = Child(Bubble(slot), 0);
    return m ? m->transform() : nullptr;
}

void Plot300::PrepareBubble(int slot) {
    StageKernel::BurgerCard::FillCard(Bubble(slot), currentRecipe[U(slot)], recipeBack, recipeSprites);
}

void Plot300::SetMaterial(engine::GameObject* root) {
    if (!root || maskMaterials.empty()) return;
    for (engine::Renderer* r : root->GetComponentsInChildren<engine::Renderer>(true))
        r->SetSharedMaterials(maskMaterials);
}

// ----- Burgers -----

engine::Routine Plot300::BuildRoutine() {
    const int first = firstGuest;
    co_await Serve(first);
    StartCoroutine(Serve(1 - first));
}

engine::Routine Plot300::Serve(int slot) {
    if (slot < 0 || slot >= kSlots) co_return;
    const auto s = U(slot);
    if (currentRecipePosition[s] < 0 || currentRecipe[s].Length() == 0 || RecipeComplete(slot)) co_return;
    for (;;) {
        const PlotData* row = Row0();
        if (row && row->gaugeCurrent >= currentGuestMax) co_return;
        co_await Lib::UtilRoutine::WaitPopup();
        if (currentRecipePosition[s] < 0 || RecipeComplete(slot)) co_return;
        const int code = currentRecipe[s].Item(currentRecipePosition[s]);
        if (code < 0 || U(code) >= ingredientSymbolId.size()) co_return;
        auto hit = std::find(ingredientHits.begin(), ingredientHits.end(), ingredientSymbolId[U(code)]);
        if (hit == ingredientHits.end()) co_return;
        // One landed symbol feeds one layer of one burger.
        ingredientHits.erase(hit);
        StartCoroutine(AddIngredient(slot));
        EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
        if (RecipeComplete(slot) || ingredientHits.empty()) co_return;
        co_await engine::WaitForSeconds(waitHalf);
    }
}

void Plot300::SetLayerSprite(engine::GameObject* layer, int slot, int n) {
    StageKernel::BurgerCard::SetLayerSprite(
        layer, imageDic,
        StageKernel::BurgerCard::LayerKey(currentRecipe[U(slot)], n, static_cast<int>(ingredientSymbolId.size())));
}

engine::Routine Plot300::AddIngredient(int slot) {
    namespace Card = StageKernel::BurgerCard;
    const auto s = U(slot);
    const int n = currentRecipePosition[s];
    const Lib::IntArray2D r = currentRecipe[s];
    const int len = r.Length();
    const float landing = Card::Landing(r, n, ingredientSize);
    ++currentRecipePosition[s];
    engine::Animator* stand = At(burgers, burgerIndex[s]);
    engine::Ref<engine::GameObject> layer = stand ? Child(stand->transform(), n) : nullptr;
    const int index = Card::LayerKey(r, n, static_cast<int>(ingredientSymbolId.size()));
    Trigger(At(ingredientAnimators, index), slot == 0 ? select1Hash : select2Hash);
    SetLayerSprite(layer.get(), slot, n);
    co_await engine::WaitForSeconds(ingredientMoveTime);
    co_await Card::Drop(layer, buildStartPosition, landing, ingredientSpeed);
    if (Marks(slot)) Card::Tick(Bubble(slot), len, n);
    co_await engine::WaitForSeconds(completeWaitTime);
    if (n == len - 1 && RecipeComplete(slot)) StartCoroutine(Finish(slot));
    co_await engine::NextFrame{};
}

engine::Routine Plot300::Finish(int slot) {
    StageSceneData* sd = sData.get();
    PlotData* row = Row0();
    if (!sd || !row || row->gaugeCurrent >= currentGuestMax) co_return;
    const auto s = U(slot);
    if (sd->nStep == -1) {
        StageAnalytics(*sd).SendPlotAnalytics(Lib::TextModule::StageCode(sd->gameId), "plot",
                                              Lib::TextFormat::Format("burger{0}", currentGuest[s] + 1), spinCount[s]);
    }
    spinCount[s] = 0;
    EventBag::Trigger(EnumEvent::EvMs_Plot1);
    Trigger(At(burgers, burgerIndex[s]), successTriggerHash);
    if (row->gaugeCurrent >= row->collectMax - 1) {
        Lib::SendAct(gData.get(), Lib::kActSpinBatch, {.ty = 0});
        const int lastRate = static_cast<int>(sd->payRate.size()) - 1;
        if (sd->bonusGameLevel < lastRate) {
            const int index = Lib::UtilNumber::SelCntPick(selMultipleCnt, selMultipleCntRef, nullptr,
                                                          Lib::UtilNumber::Refill::ReplaceWhenLengthDiffers);
            if (index >= 0) {
                sd->selectedMultiplierIndex = index;
                if (U(index) < sd->selPer.size()) row->selPer = sd->currentSelPer = sd->selPer[U(index)];
                SetStepRoomClass(index);
                if (U(index) < sd->payRate.size()) sd->currentPayRate = sd->payRate[U(index)];
            }
            Lib::SendAct(gData.get(), Lib::kActBonusSelect, {.ty = 0});
        } else {
            if (!sd->selPer.empty()) row->selPer = sd->currentSelPer = sd->selPer.back();
            std::fill(selMultipleCnt.begin(), selMultipleCnt.end(), 0);
            Lib::SendAct(gData.get(), Lib::kActBigBonusSelect, {.ty = 0});
        }
    }
    co_await engine::WaitForSeconds(successGuestWaitTime);
    co_await Lib::UtilRoutine::WaitPopup();
    Trigger(activeGuest[s].get(), successTriggerHash);
    if (Lib::GlobalData* gd = gData.get()) gd->plotWav = 0;
    Lib::SoundManager::PlayCode(static_cast<Lib::PlayType>(kPlotSound));
    StartCoroutine(Reward(slot));
    StartCoroutine(CoinRoutine(slot));
    currentGuest[s] = -1;
    currentRecipe[s] = Lib::IntArray2D{};
    currentRecipePosition[s] = -1;
    if (row->gaugeCurrent >= 0 && U(row->gaugeCurrent) < progress.size())
        Show(progress[U(row->gaugeCurrent)].get(), true);
    ++row->gaugeCurrent;
    co_await Leave(slot);
    if (row->gaugeCurrent < row->collectMax) co_return;
    co_await Lib::UtilRoutine::WaitPopup();
    if (engine::Animator* a = completeAniFirst.get()) a->Play(successTriggerHash);
    if (engine::Animator* a = completeAniLater.get()) {
        ShowOf(a, true);
        co_await engine::WaitForSeconds(a->GetCurrentAnimatorStateInfo(0).length);
    }
    co_await Lib::UtilRoutine::WaitPopup();
    Plot_Common* c = commonPlot.get();
    if (!c) co_return;
    Trigger(c->st2.get(), closeHash);
    if (sd->nStep == -1)
        StageAnalytics(*sd).SendPlotAnalytics(Lib::TextModule::StageCode(sd->gameId), "plot", "win", c->SpinCount());
    if (PlotData* r0 = Row0()) c->CheckCondition(*r0);
}

engine::Routine Plot300::Reward(int slot) {
    const int kind = currentGuest[U(slot)];
    engine::Ref<engine::Text> text = At(coinText, slot);
    if (!text) co_return;
    const int base = kind >= 0 && U(kind) < guestRewardRate.size() ? guestRewardRate[U(kind)] : 0;
    const int reward = base * LevelFactor();
    text->SetText(Lib::TextFormat::Format("+{0}", Lib::UtilString::MoneyFormat(reward)));
    const engine::Vector3 home = text->transform()->localPosition();
    co_await engine::WaitForSeconds(3.5f);
    if (!text) co_return;
    text->SetColor(Lib::GlobalData::transparentColor);
    StageSceneData* sd = sData.get();
    if (sd) sd->coin11500 = reward;
    Lib::SendAct(gData.get(), Lib::kActPlotCoin, {.ty = kRewardType});
    // The server clears the amount once it credited the reward: the player's coins take it with it.
    if (Lib::GlobalData* gd = gData.get(); gd && sd && sd->coin11500 == 0 && reward > 0) {
        gd->usr.uInfo.coin += reward;
        gd->evTop_CoinChange = static_cast<float>(reward);
        EventBag::Invoke(EnumEvent::EvTop_CoinChange);
    } else if (sd) {
        sd->coin11500 = 0;
    }
    text->SetColor(engine::Color::white());
    text->transform()->SetLocalPosition({home.x, home.y + 1, home.z});
    co_await engine::WaitForSeconds(waitSecond);
    if (!text) co_return;
    text->SetColor(Lib::GlobalData::transparentColor);
    co_await engine::WaitForSeconds(waitHalf);
    if (text) text->transform()->SetLocalPosition(home);
}

engine::Routine Plot300::CoinRoutine(int slot) {
    engine::SpawnPool* pool = Pool(kCoinPool);
    engine::Animator* guest = activeGuest[U(slot)].get();
    if (!pool || !guest) co_return;
    engine::GameObject* coin = pool->Spawn("Coin");
    if (!coin) co_return;
    engine::Ref<engine::GameObject> ref = coin;
    engine::Ref<engine::SpawnPool> home = pool;
    if (engine::GameObject* first = Child(guest->transform(), 0))
        coin->transform()->SetPosition(first->transform()->position());
    coin->SetActive(true);
    const auto* a = coin->GetComponent<engine::Animator>();
    co_await engine::WaitForSeconds(a ? a->GetCurrentAnimatorStateInfo(0).length : 0);
    if (ref && home) home->Despawn(ref.get());
}

engine::Routine Plot300::Leave(int slot) {
    const auto s = U(slot);
    const int guests = guestCount;
    const int first = firstGuest;
    firstGuest = guests <= 1 ? 0 : 1 - slot;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    co_await engine::WaitForSeconds(4);
    engine::Ref<engine::Animator> guest = activeGuest[s];
    activeGuest[s] = nullptr;
    const int stand = burgerIndex[s];
    burgerIndex[s] = -1;
    const int other = 1 - slot;
    if (guests == 2 && first == slot && !RecipeComplete(other)) {
        engine::Animator* o = activeGuest[U(other)].get();
        SetInt(o, waitHash, 1);
        Trigger(o, changeHash);
    }
    --guestCount;
    if (guest) {
        if (engine::GameObject* marks = Child(guest->transform(), 1)) {
            if (engine::GameObject* holder = Child(marks->transform(), 0))
                for (int i = 0; i < holder->transform()->childCount(); ++i) Show(Child(holder->transform(), i), false);
        }
        if (engine::SpawnPool* pool = Pool(kGuestPool)) pool->Despawn(guest->gameObject());
    }
    if (engine::Animator* st = At(burgers, stand)) {
        for (int i = 0; i < st->transform()->childCount(); ++i) Show(Child(st->transform(), i), false);
        ShowOf(st, false);
    }
}

// ----- Markers -----

std::vector<float> Plot300::DefaultMarkerX(int n) { return StageKernel::BurgerMarks::DefaultMarkerX(n); }

void Plot300::SetMaxGuest() { StageKernel::BurgerMarks::LayOut(progress, progressPos, currentGuestMax); }

// ----- Bound to the scene -----

void Plot300::BurgerCollect(int index) {
    if (engine::Image* img = At(levelIngredients, bonusIngredientLevel)) {
        if (index >= 0 && U(index) < ingredients.size()) img->SetSprite(ingredients[U(index)]);
        img->SetColor(engine::Color::white());
    }
    ++bonusIngredientLevel;
}

void Plot300::ResetCollect() {
    bonusIngredientLevel = 0;
    for (auto& img : levelIngredients)
        if (engine::Image* i = img.get()) i->SetColor(Lib::GlobalData::transparentColor);
}

void Plot300::BuildBurger(int ingredientindex) {
    if (guestCount <= 0) return;
    for (int slot : {firstGuest, 1 - firstGuest}) {
        const auto s = U(slot);
        if (currentRecipePosition[s] < 0 || RecipeComplete(slot)) continue;
        if (currentRecipe[s].Item(currentRecipePosition[s]) != ingredientindex) continue;
        StartCoroutine(AddIngredient(slot));
        return;
    }
}

// ----- Registration -----

void RegisterPlot300(engine::ComponentRegistry& r) {
    using C = Plot300;
    r.Register<C>("Plot300", [](engine::ComponentBuilder<C>& b) {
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
            .Field("guestParent", &C::guestParent)
            .Field("progress", &C::progress)
            .Field("recipeBack", &C::recipeBack)
            .Field("ingredientAnimators", &C::ingredientAnimators)
            .Field("coinText", &C::coinText)
            .Field("burgers", &C::burgers)
            .Field("completeAniFirst", &C::completeAniFirst)
            .Field("completeAniLater", &C::completeAniLater)
            .Field("makeCnt", &C::makeCnt)
            .Field("gaugeParent", &C::gaugeParent)
            .Field("levelIngredients", &C::levelIngredients)
            .Field("ingredients", &C::ingredients)
            .Field("upperMask", &C::upperMask)
            .Method("BurgerCollect", &C::BurgerCollect)
            .Method("ResetCollect", &C::ResetCollect)
            .Method("BuildBurger", &C::BuildBurger);
    });
}

} // namespace Tarvo::StageScene_v2::Play
