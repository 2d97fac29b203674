// The counter's part of every spin: the winning lines read for guests and ingredients, guests placed,
// ingredients dropped onto the burgers, a finished order paid and its guest sent off, and the level's
// target arming the stage's bonus game.

#include <algorithm>

#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/store/KeepOnDevice.h"
#include "core/text/TextModule.h"
#include "core/text/UtilString.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_kernel/plots/BurgerCard.h"
#include "stage_v1/data/StageAnalytics.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/PlotBonusGate.h"
#include "stage_v1/plots/stage300/Plot_Burger.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;
using HS = StageKernel::EnumStageHitState;
using Act = Lib::EnumActionState;
using StageKernel::BurgerCard::Child;
namespace Card = StageKernel::BurgerCard;

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
bool Has(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }
void AddDistinct(std::vector<int>& list, int v) {
    if (!Has(list, v)) list.push_back(v);
}
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && U(i) < list.size() ? list[U(i)].get() : nullptr;
}
} // namespace

// ----- A spin -----

void Plot_Burger::EvNgPl_Action() {
    Lib::GlobalData* gd = gData.get();
    if (gd) gd->ActionStart(Act::PlotAction, 5);
    if (isBonus) {
        if (gd) gd->ActionFinish(Act::PlotAction);
        return;
    }
    StageSceneData* sd = sData.get();
    guestHits.clear();
    ingredientHits.clear();
    ++spinCount[0];
    ++spinCount[1];
    ++spinCnt;
    if (sd) {
        const auto& result = sd->pLastResultSymbol;
        for (int line : sd->allPlayLineData) {
            if (line < 0 || U(line) >= lineData.size()) continue;
            for (int reel = 0; reel < sd->reelCount && U(reel) < result.size(); ++reel) {
                const int row = lineData[U(line)].Item(reel);
                if (row < 0 || U(row) >= result[U(reel)].size()) break;
                const int s = result[U(reel)][U(row)];
                if (Has(guestSymbolId, s)) {
                    AddDistinct(guestHits, s);
                    break;
                }
                if (s < 0 || Has(sd->jsonRule_Symbol.wildId, s)) continue;
                AddDistinct(ingredientHits, s);
                break;
            }
        }
    }
    StartCoroutine(ProceedPlot());
}

engine::Routine Plot_Burger::ProceedPlot() {
    if (guestCount > 0) StartCoroutine(BuildBurgers());
    co_await engine::NextFrame{};
    for (int id : guestHits) NewGuest(id);
    if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(Act::PlotAction);
}

void Plot_Burger::NewGuest(int symbol) {
    if (guestCount >= kSlots || isBonus) return;
    EventBag::Trigger(EnumEvent::EvMs_Plot2);
    static const EnumEvent kSignals[] = {EnumEvent::EvMs_Plot3, EnumEvent::EvMs_Plot4, EnumEvent::EvMs_Plot5,
                                         EnumEvent::EvMs_Plot6, EnumEvent::EvMs_Plot7};
    if (symbol >= 3 && symbol <= 7) EventBag::Trigger(kSignals[symbol - 3]);
    const auto at = std::find(guestSymbolId.begin(), guestSymbolId.end(), symbol);
    if (at == guestSymbolId.end()) return;
    ++guestCount;
    AddGuest(static_cast<int>(at - guestSymbolId.begin()));
}

// ----- Burgers -----

engine::Routine Plot_Burger::BuildBurgers() {
    const int first = firstGuest;
    co_await BuildBurgers(first);
    StartCoroutine(BuildBurgers(1 - first));
}

engine::Routine Plot_Burger::BuildBurgers(int slot) {
    if (slot < 0 || slot >= kSlots) co_return;
    if (currentRecipePosition[U(slot)] < 0 || currentRecipe[U(slot)].Length() == 0 || RecipeDone(slot)) co_return;
    for (;;) {
        if (isBonus) co_return;
        co_await Lib::UtilRoutine::WaitPopup();
        if (currentRecipePosition[U(slot)] < 0 || RecipeDone(slot)) co_return;
        const int e = currentRecipe[U(slot)].Item(currentRecipePosition[U(slot)]);
        if (e < 0 || U(e) >= ingredientSymbolId.size()) co_return;
        auto hit = std::find(ingredientHits.begin(), ingredientHits.end(), ingredientSymbolId[U(e)]);
        if (hit == ingredientHits.end()) co_return;
        // One landed symbol feeds one layer of one burger.
        ingredientHits.erase(hit);
        StartCoroutine(AddIngredient(slot));
        ExportPlot();
        if (RecipeDone(slot) || ingredientHits.empty()) co_return;
        co_await engine::WaitForSeconds(0.5f);
    }
}

engine::Routine Plot_Burger::AddIngredient(int slot) {
    const int k = currentRecipePosition[U(slot)];
    const Lib::IntArray2D r = currentRecipe[U(slot)];
    const int len = r.Length();
    const float landing = Card::Landing(r, k, ingredientSize);
    ++currentRecipePosition[U(slot)];
    engine::Animator* stack = At(burgers, burgerIndex[U(slot)]);
    engine::Ref<engine::GameObject> layer = stack ? Child(stack->transform(), k) : nullptr;
    const int key = Card::LayerKey(r, k, static_cast<int>(ingredientSymbolId.size()));
    if (engine::Animator* a = At(ingredientAnimators, key)) a->SetTrigger(slot == 0 ? "select1" : "select2");
    Card::SetLayerSprite(layer.get(), imageDic, key);
    co_await engine::WaitForSeconds(ingredientMoveTime);
    co_await Card::Drop(layer, buildStartPosition, landing, ingredientSpeed);
    Card::Tick(Card(slot), len, k);
    co_await engine::WaitForSeconds(completeWaitTime);
    if (k == len - 1 && RecipeDone(slot)) StartCoroutine(CompleteBurger(slot));
    co_await engine::NextFrame{};
}

void Plot_Burger::AddIngredient(int slot, int ingredientid, int nth) {
    if (slot < 0 || slot >= kSlots || currentRecipePosition[U(slot)] < 0) return;
    const Lib::IntArray2D& r = currentRecipe[U(slot)];
    (void)ingredientid;
    engine::Animator* stack = At(burgers, burgerIndex[U(slot)]);
    engine::GameObject* layer = stack ? Child(stack->transform(), nth) : nullptr;
    Card::SetLayerSprite(layer, imageDic, Card::LayerKey(r, nth, static_cast<int>(ingredientSymbolId.size())));
    if (layer) {
        layer->SetActive(true);
        layer->transform()->SetLocalPosition({0, Card::Landing(r, nth, ingredientSize), 0});
    }
    ++currentRecipePosition[U(slot)];
    Card::Tick(Card(slot), r.Length(), nth);
    if (RecipeDone(slot)) StartCoroutine(CompleteBurger(slot));
}

void Plot_Burger::BuildBurger(int ingredientindex) {
    for (int s : {firstGuest, 1 - firstGuest}) {
        if (currentRecipePosition[U(s)] < 0 || RecipeDone(s)) continue;
        if (currentRecipe[U(s)].Item(currentRecipePosition[U(s)]) != ingredientindex) continue;
        StartCoroutine(AddIngredient(s));
        return;
    }
}

void Plot_Burger::ChangeOrder(engine::GameObject* source, int rootorder) {
    if (!source) return;
    std::vector<engine::Renderer*> renderers;
    source->AppendComponentsInChildren(renderers, true);
    for (engine::Renderer* r : renderers) r->sortingOrder += rootorder;
}

// ----- An order done -----

engine::Routine Plot_Burger::CompleteBurger(int slot) {
    if (currentCount == currentGuestMax) co_return;
    StageSceneData* sd = sData.get();
    if (sd && sd->nStep == -1)
        StageAnalytics(*sd).SendPlotAnalytics(Lib::TextModule::StageCode(sd->gameId), "plot",
                                              "burger" + std::to_string(currentGuest[U(slot)] + 1), spinCount[U(slot)]);
    spinCount[U(slot)] = 0;
    EventBag::Trigger(EnumEvent::EvMs_Plot1);
    if (engine::Animator* b = At(burgers, burgerIndex[U(slot)])) b->SetTrigger("Success");
    co_await engine::WaitForSeconds(successGuestWaitTime);
    co_await Lib::UtilRoutine::WaitPopup();
    engine::Ref<engine::Animator> guest = activeGuest[U(slot)];
    if (engine::Animator* g = guest.get()) g->SetTrigger("Success");
    if (Lib::GlobalData* gd = gData.get()) gd->plotWav = 0;
    Lib::SoundManager::PlayCode(Lib::PlayType::Sound_Plot);
    StartCoroutine(ReceiveCoin(slot));
    if (engine::Animator* g = guest.get()) StartCoroutine(CollectCoin(g->transform()));
    currentGuest[U(slot)] = -1;
    currentRecipe[U(slot)] = {};
    currentRecipePosition[U(slot)] = -1;
    if (engine::GameObject* mark = At(progress, currentCount)) mark->SetActive(true);
    ++currentCount;
    StartCoroutine(LeaveGuest(slot));
    if (currentCount < currentGuestMax) co_return;

    isBonus = true;
    ExportPlot();
    if (engine::Animator* a = completeAniFirst.get()) a->Play("Success");
    if (engine::Animator* g = guest.get()) co_await engine::WaitForSeconds(g->GetCurrentAnimatorStateInfo(0).length);
    co_await Lib::UtilRoutine::WaitPopup();
    if (engine::Animator* a = completeAniLater.get()) {
        a->gameObject()->SetActive(true);
        co_await engine::WaitForSeconds(a->GetCurrentAnimatorStateInfo(0).length);
    }
    co_await Lib::UtilRoutine::WaitPopup();
    for (const auto& a : startAni)
        if (engine::Animator* p = a.get()) p->SetTrigger("close");
    while ((sd = sData.get()) && !sd->SpinbarActive()) co_await engine::WaitForSeconds(0.5f);
    if (!sd) co_return;
    isBonusEnd = true;
    EventBag::Trigger(EnumEvent::EvSpinBar_ButtonOff);
    if (!HasFlag(sd->stageState, SS::Es_FS) && !HasFlag(sd->stageState, SS::Es_Auto) &&
        !HasFlag(sd->stageState, SS::Es_Spin)) {
        PlotBonusGate::MarkBonus(*sd);
        sd->stageState &= ~SS::Es_Play;
        EventBag::Trigger(EnumEvent::EvNg_ActionBonus);
    }
    if (sd->nStep == -1)
        StageAnalytics(*sd).SendPlotAnalytics(Lib::TextModule::StageCode(sd->gameId), "plot", "win", spinCnt);
    spinCnt = 0;
}

engine::Routine Plot_Burger::ReceiveCoin(int slot) {
    const int guest = currentGuest[U(slot)];
    engine::Ref<engine::Text> label = At(coinText, slot);
    if (!label) co_return;
    const int money = Reward(guest);
    // The reward is the player's at once: a quit while it shows neither loses nor repeats it.
    if (Lib::GlobalData* gd = gData.get()) {
        gd->usr.uInfo.coin += money;
        if (StageSceneData* sd = sData.get()) sd->TakeMoney(static_cast<float>(money));
        Lib::KeepOnDevice(gd, Lib::KeepWhat::StageAndPlayer);
    }
    label->SetText("+" + Lib::UtilString::MoneyFormat(money));
    co_await engine::WaitForSeconds(3.5f);
    engine::Text* t = label.get();
    if (!t) co_return;
    t->gameObject()->SetActive(true);
    t->SetColor(Lib::GlobalData::transparentColor);
    const engine::Vector3 home = t->transform()->localPosition();
    if (Lib::GlobalData* gd = gData.get()) gd->evTop_CoinChange = static_cast<float>(money);
    EventBag::Invoke(EnumEvent::EvTop_CoinChange);
    const auto fade = [](engine::Text* text, engine::Color to, float time) {
        engine::Ref<engine::Text> ref = text;
        engine::Tweens::Colour(
            text, [ref] { return ref ? ref->color() : engine::Color{}; },
            [ref](engine::Color c) {
                if (ref) ref->SetColor(c);
            },
            to, time);
    };
    fade(t, engine::Color{1, 1, 1, 1}, 1);
    engine::Tweens::LocalMoveY(t->transform(), home.y + 1, 1);
    co_await engine::WaitForSeconds(1);
    if ((t = label.get())) fade(t, Lib::GlobalData::transparentColor, 0.5f);
    co_await engine::WaitForSeconds(0.5f);
    if ((t = label.get())) t->transform()->SetLocalPosition(home);
}

engine::Routine Plot_Burger::CollectCoin(engine::Ref<engine::Transform> origin) {
    engine::SpawnPool* pool = engine::PoolManager::HasPools() ? engine::PoolManager::Get("PlotCoin") : nullptr;
    engine::Transform* o = origin.get();
    engine::GameObject* from = o ? Child(o, 0) : nullptr;
    engine::Ref<engine::GameObject> coin = pool ? pool->Spawn("Coin") : nullptr;
    engine::Ref<engine::SpawnPool> home = pool;
    engine::GameObject* c = coin.get();
    if (!c) co_return;
    c->transform()->SetPosition(from ? from->transform()->position() : (o ? o->position() : engine::Vector3{}));
    c->SetActive(true);
    if (auto* a = c->GetComponent<engine::Animator>())
        co_await engine::WaitForSeconds(a->GetCurrentAnimatorStateInfo(0).length);
    if (engine::SpawnPool* p = home.get(); p && coin) p->Despawn(coin.get());
}

engine::Routine Plot_Burger::LeaveGuest(int slot) {
    const int count = guestCount;
    const int first = firstGuest;
    firstGuest = count <= 1 ? 0 : 1 - slot;
    ExportPlot();
    co_await engine::WaitForSeconds(4);
    const int other = 1 - slot;
    if (count == 2 && first == slot && currentRecipePosition[U(other)] >= 0 && !RecipeDone(other))
        if (engine::Animator* g = activeGuest[U(other)].get()) {
            g->SetInteger("Wait", 1);
            g->SetTrigger("ChangeFlag");
        }
    guestCount = std::max(guestCount - 1, 0);
    ClearGuest(slot);
}

// ----- The bonus -----

void Plot_Burger::EvNgPl_Check() {
    if (StageSceneData* sd = sData.get(); sd && isBonusEnd) PlotBonusGate::MarkBonus(*sd);
}

void Plot_Burger::EvNgPl_Bonus() {
    StageSceneData* sd = sData.get();
    if (!sd || PlotBonusGate::Refused(*sd, gData.get())) return;
    StartCoroutine(BonusStart());
}

engine::Routine Plot_Burger::BonusStart() {
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    sd->stageState &= ~SS::Es_Play;
    isBonusEnd = isBonus = false;
    sd->RemoveHitState(HS::Es_BonusHit);
    if (!sd->effectQueue.empty()) {
        if (Lib::GlobalData* gd = gData.get()) gd->ActionExtend(Act::Engine_BonusGame, 3);
        sd->stageState &= ~SS::Es_HitAni;
        EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    }
    while (PlotBonusGate::Held(sData.get(), gData.get())) {
        if (Lib::GlobalData* gd = gData.get()) gd->ActionExtend(Act::Engine_BonusGame, 0.5f);
        co_await engine::WaitForSeconds(0.5f);
    }
    if (!(sd = sData.get())) co_return;
    const int gauge = gaugeParent ? gaugeParent->transform()->childCount() : 0;
    if (Lib::GlobalData* gd = gData.get()) {
        gd->actID = sd->bonusGameLevel < gauge - 1 ? 1000 : 5000;
        EventBag::Invoke(EnumEvent::EvNet_Send);
    }
    if (sd->bonusGameLevel >= 0 && U(sd->bonusGameLevel) < sd->payRate.size()) {
        sd->currentPayRate = sd->payRate[U(sd->bonusGameLevel)];
        if (U(sd->bonusGameLevel) < sd->selPer.size()) sd->currentSelPer = sd->selPer[U(sd->bonusGameLevel)];
    }
    EventBag::Trigger(EnumEvent::Ev_StartBonus);
}

// ----- The bonus ingredients -----

void Plot_Burger::BurgerCollect(int index) {
    if (engine::Image* img = At(levelIngredients, bonusIngredientLevel)) {
        if (index >= 0 && U(index) < ingredients.size()) img->SetSprite(ingredients[U(index)]);
        img->SetColor(engine::Color{1, 1, 1, 1});
    }
    ++bonusIngredientLevel;
}

void Plot_Burger::ResetCollect() {
    bonusIngredientLevel = 0;
    for (const auto& img : levelIngredients)
        if (engine::Image* i = img.get()) i->SetColor(Lib::GlobalData::transparentColor);
}

} // namespace Tarvo::StageScene::Play
