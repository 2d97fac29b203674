// The tank's play: food from the spins, the fish's choice and approach, taps, eating, the gauges, growth,
// death and the payout of a dead fish.

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/store/KeepOnDevice.h"
#include "core/text/UtilString.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventTrigger.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_kernel/plots/PlotGaugeMove.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/Plot_Common.h"
#include "stage_v1/plots/stage1500/Plot1500.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
float Dt() { return engine::Time::smoothDeltaTime(); }
// Depth is left out, because food may lie at another z than the fish.
float Distance2D(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
engine::SpawnPool* Pool(const std::string& name) {
    return engine::PoolManager::HasPools() ? engine::PoolManager::Get(name) : nullptr;
}
} // namespace

float Plot1500::Reach() const {
    if (fishRadius.empty()) return 0;
    // Levels past the table use its last entry, so level 4 reaches as far as level 3, 0.82 by
    // default.
    return fishRadius[U(std::clamp(growthLevel, 0, static_cast<int>(fishRadius.size()) - 1))];
}

void Plot1500::StartSelect() {
    // SelectCor serves as the lock against a second search. SelectFood must therefore clear it on
    // every way out, or no search would start again.
    if (!SelectCor) SelectCor = StartCoroutine(SelectFood());
}

void Plot1500::StopMove() {
    if (!FishMoveCor) return;
    StopCoroutine(FishMoveCor);
    // The handle also tells PlotAction_Custom and OnFishClick whether the fish is swimming, so it
    // may not outlive the routine.
    FishMoveCor = {};
}

// ----- Food -----

void Plot1500::PlotAction_Custom(PlotData& data) {
    // A dead fish gets no food, and spins made meanwhile do not count towards plankton.
    if (deadfish) return;
    if (!data.collectHits.empty()) {
        noAppearCnt = 0;
        for (int id : data.collectHits) AddFood(id);
        // A swimming fish needs no search now: FishMove starts one itself after eating.
        if (!FishMoveCor) StartSelect();
        return;
    }
    // The count is raised before the test, so with planktonSpin at 5 the sixth spin in a row
    // without food brings plankton.
    if (++noAppearCnt > planktonSpin) {
        AddFood(1);
        noAppearCnt = 0;
        if (!FishMoveCor) StartSelect();
    }
}

engine::Vector3 Plot1500::FoodPosition() {
    const engine::Vector3 fish = fishtrans ? fishtrans->localPosition() : engine::Vector3{};
    // Food must not appear within the fish's reach. At level 0 it keeps 0.34 + 0.2 = 0.54 away.
    const float keep = Reach() + fishRadiusEx;
    for (int i = 0; i < 100; ++i) {
        const auto u = static_cast<float>(rnd.NextDouble());
        const auto v = static_cast<float>(rnd.NextDouble());
        // Maps the draws from 0..1 to the box: with the defaults v = 0.75 gives y = 0.3 + 1.9 *
        // 0.5 = 1.25.
        const engine::Vector3 p{boxWidth * (2 * u - 1), boxCenter + boxHeight * (2 * v - 1), 0};
        if (std::hypot(p.x - fish.x, p.y - fish.y, p.z - fish.z) > keep) return p;
    }
    // After 100 failed tries a corner is taken without testing its distance, so the search always
    // ends.
    return forceGenPos[U(rnd.Next(0, static_cast<int>(forceGenPos.size())))];
}

Plot1500::Food* Plot1500::AddFood(int id) {
    // The tables know foods 1 to 11 only.
    if (id < 1 || id > static_cast<int>(growthAmount.size())) {
        engine::Log::Warning("stage 1500: no food " + std::to_string(id));
        return nullptr;
    }
    engine::SpawnPool* pool = Pool(poolName);
    engine::GameObject* obj = pool ? pool->Spawn(std::to_string(id), foodRoot.get()) : nullptr;
    if (obj) {
        obj->transform()->SetLocalScale({1, 1, 1});
        obj->transform()->SetLocalPosition(FoodPosition());
        obj->SetActive(true);
    }
    Food* f = SpawnFood(id, obj ? obj->transform() : nullptr);
    // SpawnFood takes a record even without an object, so it is handed back here and never enters
    // foods.
    if (!obj) {
        DespawnFood(f);
        return nullptr;
    }
    foods.push_back(f);
    auto* trigger = obj->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = obj->AddComponent<engine::EventTrigger>();
    // Clears a tap left from the object's earlier use, which would send the fish after another
    // record.
    trigger->triggers.clear();
    // The raw pointer stays valid because records_ never drops a record. ReturnFood removes this
    // listener before the record can serve another food.
    trigger->EntryFor(engine::EventTriggerType::PointerClick)
        .AddListener([self = engine::Ref<Plot1500>(this), f](const engine::PointerEventData&) {
            if (self) self->OnFoodClick(f);
        });
    return f;
}

Plot1500::Food* Plot1500::SpawnFood(int id, engine::Transform* obj) {
    if (!obj) engine::Log::Warning("food " + std::to_string(id) + " trans is null");
    Food* f = nullptr;
    // Ten spares are made at the start, and more are added only when all are in use.
    if (foodPool.empty()) {
        records_.push_back(std::make_unique<Food>());
        f = records_.back().get();
    } else {
        f = foodPool.back();
        foodPool.pop_back();
    }
    if (obj) engine::Log::Warning("spawn " + obj->gameObject()->name());
    f->id = id;
    // Callers must have checked that id is 1 to 11. Id 5 gives growth 6, life 3 and 700 coins; id
    // 2 gives no growth, life -30 and no coins.
    f->growth = growthAmount[U(id - 1)];
    f->life = lifeAmount[U(id - 1)];
    f->coin = coinAmount[U(id - 1)];
    f->obj = obj;
    return f;
}

void Plot1500::DespawnFood(Food* f) {
    // Only hides the object and blanks the record. Returning the object to its pool and taking the
    // food out of foods is left to ReturnFood.
    if (engine::Transform* t = f->obj.get()) {
        engine::Log::Warning("despawn " + t->gameObject()->name());
        t->gameObject()->SetActive(false);
    }
    f->id = f->growth = f->life = f->coin = 0;
    f->obj = nullptr;
    // A record listed twice among the spares would later be given to two foods at once.
    if (std::find(foodPool.begin(), foodPool.end(), f) == foodPool.end()) foodPool.push_back(f);
}

void Plot1500::ReturnFood(Food* f) {
    // The object has to be dealt with first, since DespawnFood clears the reference to it.
    if (engine::Transform* t = f->obj.get()) {
        engine::GameObject* g = t->gameObject();
        // The object goes back without its tap: the next food from it gets its own.
        if (auto* trigger = g->GetComponent<engine::EventTrigger>()) trigger->triggers.clear();
        if (engine::SpawnPool* pool = Pool(poolName)) pool->Despawn(g);
    }
    DespawnFood(f);
    // This changes foods, so a caller going through all of them needs a copy, as in EndPlot.
    foods.erase(std::remove(foods.begin(), foods.end(), f), foods.end());
}

// ----- The fish's choice and approach -----

engine::Routine Plot1500::SelectFood() {
    // The wait lets StartSelect store the handle before this routine can clear it.
    co_await engine::NextFrame{};
    if (foods.empty()) {
        SelectCor = {};
        co_return;
    }
    while (deadfish || growing) {
        co_await engine::WaitForSeconds(waithalf);
        // The tank may have been emptied during the wait, and front() below needs at least one
        // food.
        if (foods.empty()) {
            SelectCor = {};
            co_return;
        }
    }
    Food* target = foods.front();
    if (foods.size() == 1) {
        engine::Log::Warning("start cor 1 " + std::to_string(target->id));
    } else {
        const engine::Vector3 fish = fishtrans ? fishtrans->position() : engine::Vector3{};
        float best = std::numeric_limits<float>::max();
        for (Food* f : foods) {
            // A food without an object counts as farthest and is never preferred. Of two equally
            // near, the earlier one stays the target.
            const float d = f->obj ? Distance2D(f->obj->position(), fish) : std::numeric_limits<float>::max();
            if (d < best) {
                best = d;
                target = f;
            }
        }
        engine::Log::Warning("start cor 2 " + std::to_string(target->id));
    }
    FishMoveCor = StartCoroutine(FishMove(target));
    SelectCor = {};
}

engine::Routine Plot1500::FishMove(Food* target) {
    if (deadfish) co_return;
    engine::Log::Warning("start move to target id " + std::to_string(target->id));
    engine::Transform* fish = fishtrans.get();
    engine::Transform* food = target->obj.get();
    if (!fish || !food) {
        // Without this the plot would take the fish for swimming and start no further search.
        FishMoveCor = {};
        co_return;
    }
    // The picture faces left, so it is mirrored for food on the right.
    fish->SetLocalScale(food->position().x > fish->position().x ? engine::Vector3{-1, 1, 1} : engine::Vector3{1, 1, 1});
    // Copied now, because ReturnFood sets the record's amounts to 0 before they are used.
    const int growth = target->growth, life = target->life, coin = target->coin;
    // currentfishSpeed keeps the base while a tap raises currentSpeed, so repeated taps do not
    // multiply: 0.1 becomes 0.2 and stays there.
    currentfishSpeed = currentSpeed =
        fishSpeed[U(std::clamp(target->id - 1, 0, static_cast<int>(fishSpeed.size()) - 1))];
    const auto* collider = food->gameObject()->GetComponent<engine::CircleCollider2D>();
    // The fish eats on touching the food's edge: a reach of 0.34 and a food radius of 0.1 stop it
    // at 0.44 from the centre.
    const float reach = Reach() + (collider ? collider->worldRadius() : 0);
    const engine::Vector3 start = fish->position(), end = food->position();
    float distance = Distance2D(start, end);
    while (growing) co_await engine::WaitForSeconds(waithalf);
    if (engine::Animator* a = sunFish.get()) a->SetBool("move", true);
    float t = 0;
    while (distance > reach) {
        // t is the share of the path, not a length. At speed 0.1 the whole way would take 10
        // seconds however long it is, and a tap on the fish halves what remains.
        t += Dt() * currentSpeed;
        const float k = std::min(t, 1.0f);
        engine::Transform* f = fishtrans.get();
        if (!f) co_return;
        f->SetPosition(
            {start.x + (end.x - start.x) * k, start.y + (end.y - start.y) * k, start.z + (end.z - start.z) * k});
        // An open popup holds the fish where it is.
        co_await Lib::UtilRoutine::WaitPopup();
        if (engine::Transform* g = fishtrans.get()) distance = Distance2D(g->position(), end);
        // A path walked to its end is as near as the fish gets.
        if (t >= 1) break;
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    engine::Log::Warning("end cor 1 " + std::to_string(target->id));
    // Dropped before the food takes effect, because MoveComplete stops whatever routine this
    // handle holds and would otherwise end this one halfway.
    FishMoveCor = {};
    // The food may have been returned during the last wait, and it must not be eaten twice.
    if (!target->obj) {
        engine::Log::Warning("====repeated despawn");
        engine::Log::Warning("end cor 2 " + std::to_string(target->id));
        co_return;
    }
    if (engine::Animator* a = sunFish.get()) a->SetBool("move", false);
    engine::Log::Warning("despawn " + std::to_string(target->id));
    ReturnFood(target);
    if (coin > 0) StartCoroutine(CoinText(coin, end));
    StartCoroutine(Gauge_Increase(0, growth));
    // The table's sign picks the direction: -30 lowers the life gauge by 30, and 0 ends at once in
    // Gauge_Decrease.
    if (life < 1) StartCoroutine(Gauge_Decrease(-life));
    else StartCoroutine(Gauge_Increase(1, life));
    // Both ends are passed before the sum changes: with 500 in hand and a food worth 700 the text
    // runs from 500 to 1200.
    StartCoroutine(TextChangeCor(saveCoinText, currentCoin, currentCoin + coin));
    currentCoin += coin;
    StartSelect();
}

// ----- Taps -----

void Plot1500::OnFoodClick(Food* food) {
    engine::Log::Warning("click food, stop cor 5");
    if (deadfish || !food || !food->obj) return;
    // The tapped food replaces the current target, which stays in foods and can be chosen later.
    StopMove();
    FishMoveCor = StartCoroutine(FishMove(food));
}

void Plot1500::OnFishClick() {
    if (!deadfish) {
        engine::Log::Info("fish click");
        if (engine::Animator* a = sunFish.get()) a->SetTrigger("flap");
        if (FishMoveCor) currentSpeed = currentfishSpeed * fishClickSpeed;
        return;
    }
    // Cleared first, so a second tap takes the branch above and pays nothing again.
    deadfish = false;
    growthLevel = 0;
    if (engine::Animator* a = sunFish.get()) a->SetTrigger("next");
    if (engine::GameObject* arrow = arrowAni.get()) arrow->SetActive(false);
    // The coins are the player's from the tap on: credited and kept before they are shown flying, so a
    // quit during the flight neither loses nor repeats them.
    payout_ = currentCoin;
    if (Lib::GlobalData* gd = gData.get()) {
        if (StageSceneData* sd = StageSceneData::Instance()) sd->TakeMoney(static_cast<float>(payout_));
        gd->usr.uInfo.coin += payout_;
    }
    // Emptied before the save below, so the saved tank no longer holds coins already credited and
    // a restore cannot pay them again. The routines that show them read payout_ instead.
    currentCoin = 0;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    Lib::KeepOnDevice(gData.get(), Lib::KeepWhat::StageAndPlayer);
    if (engine::Transform* f = fishtrans.get()) StartCoroutine(CoinText(payout_, f->position()));
    StartCoroutine(EndPlot());
}

// ----- Gauges, growth and death -----

engine::Routine Plot1500::Gauge_Increase(int row, int amount) {
    if (amount == 0) co_return;
    PlotData* r = Row(row);
    if (!r) co_return;
    // The condition is checked only after the gauge has come to rest. An amount of 0 skips the
    // check as well.
    co_await StageKernel::PlotGauge::Move(*r, amount);
    if (Plot_Common* c = commonPlot.get()) c->CheckCondition(*r);
}

engine::Routine Plot1500::Gauge_Decrease(int amount) {
    if (amount == 0) co_return;
    PlotData* r = Row(1);
    if (!r) co_return;
    co_await StageKernel::PlotGauge::Move(*r, -amount);
    if (Plot_Common* c = commonPlot.get()) c->CheckCondition(*r);
}

engine::Routine Plot1500::MoveComplete(PlotData& data) {
    if (FishMoveCor) {
        engine::Log::Warning("end cor 4");
        StopMove();
    }
    if (deadfish) co_return;
    // Rows are told apart by address: a row other than the growth gauge means death.
    if (&data != Row(0) || growing) {
        // Set before Die begins its rise, so spins and food taps are refused at once and a tap on
        // the fish already pays out.
        deadfish = true;
        if (engine::Animator* a = sunFish.get()) a->SetTrigger("die");
        co_await Die();
        co_return;
    }
    ++growthLevel;
    // Reaching levels 1 to 3 plays a growth. The fourth time only the number goes to 4, with no
    // animation and no emptied gauge, and further ones leave it there.
    if (growthLevel > 3) {
        growthLevel = 4;
        StartSelect();
        co_return;
    }
    // Holds back SelectFood and FishMove until the growth has played.
    growing = true;
    if (PlotData* g = Row(0); g && g->gauge) {
        engine::Vector2 s = g->gauge->size();
        s.x = 0;
        g->gauge->SetSize(s);
    }
    if (engine::Animator* a = sunFish.get()) {
        a->SetBool("move", false);
        // The animator counts from 1, so growthLevel 2 is its level 3.
        a->SetInteger("level", growthLevel + 1);
        a->SetTrigger("next");
    }
    co_await engine::WaitForSeconds(1.5f);
    SetFishImage();
    growing = false;
    StartSelect();
}

engine::Routine Plot1500::Die() {
    co_await engine::NextFrame{};
    engine::Transform* fish = fishtrans.get();
    if (!fish) co_return;
    const engine::Vector3 start = fish->localPosition();
    // The higher the level, the lower the fish stops, so that it stays inside the box: y is 1.9 -
    // 0.34 + 0.3 = 1.86 at level 0 and 1.38 from level 3.
    const engine::Vector3 end{0, boxHeight - Reach() + boxCenter, start.z};
    const float distance = Distance2D(start, end);
    // A quarter of the distance squared a second, but never slower than two seconds for the whole way,
    // and a fish already at the top is there at once.
    if (distance > 0.001f) {
        // The rate is a share of the way each second. A distance of 4 gives 1, so one second; a
        // distance of 1 would give 0.25 and is raised to 0.5, so two seconds.
        const float rate = std::max(0.5f * (distance * 0.5f), 0.5f);
        for (float t = Dt() * rate; t < 1; t += Dt() * rate) {
            engine::Transform* f = fishtrans.get();
            if (!f) co_return;
            f->SetLocalPosition({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t, start.z});
            co_await engine::NextFrame{};
        }
    }
    // The loop stops once t reaches 1 without placing the fish there, so the exact end is set
    // here.
    if (engine::Transform* f = fishtrans.get()) f->SetLocalPosition(end);
    if (engine::GameObject* arrow = arrowAni.get()) {
        arrow->transform()->SetLocalPosition(end);
        arrow->SetActive(true);
    }
}

// ----- Payout -----

engine::Routine Plot1500::EndPlot() {
    StartCoroutine(TextClearCor(saveCoinText));
    // The coins leave one after another, with the defaults at 0, 0.2 and 0.4 seconds from left to
    // right. The shorter of the two lists sets how many fly.
    for (std::size_t k = 0; k < coinObj.size() && k < coinPosition.size(); ++k) {
        StartCoroutine(GetCoinCor(coinPosition[k], coinPosition[k], coinObj[k], k == 0));
        co_await engine::WaitForSeconds(coinInterval);
    }
    currentCoin = 0;
    // A copy, because ReturnFood erases from foods while the loop runs.
    const std::vector<Food*> left = foods;
    for (Food* f : left) ReturnFood(f);
    foods.clear();
    co_await engine::WaitForSeconds(waitsecond);
    if (engine::Animator* a = sunFish.get()) a->gameObject()->SetActive(false);
    EventBag::Trigger(EnumEvent::Ev_ResetPlot);
}

engine::Routine Plot1500::GetCoinCor(float startX, float endX, engine::Ref<engine::GameObject> coin, bool first) {
    // Kept for the whole flight, so that a later payout cannot change the sum this one reports.
    const int amount = payout_;
    const Lib::GlobalData* g0 = gData.get();
    engine::Ref<engine::Transform> target = g0 ? g0->topCoinTrans : nullptr;
    engine::Transform* fish = fishtrans.get();
    engine::GameObject* c = coin.get();
    if (!fish || !c) co_return;
    const float cx = fish->position().x, cy = fish->position().y;
    c->transform()->SetPosition({cx + startX, cy + 0.5f, 0});
    c->transform()->SetLocalScale({0.8f, 0.8f, 0.8f});
    c->SetActive(true);
    co_await engine::WaitForSeconds(0.2f);
    if (!(c = coin.get())) co_return;
    engine::Tweens::MoveX(c->transform(), cx + endX, 0.2f).SetEase(engine::Ease::InExpo);
    // The two moves run together, and only the longer one, down to the fish, is waited for.
    co_await engine::Tweens::MoveY(c->transform(), cy, 0.5f).SetEase(engine::Ease::InExpo);
    co_await engine::WaitForSeconds(0.2f);
    if (!(c = coin.get())) co_return;
    // Without a target at the top the coin ends its flight where it is.
    const engine::Vector3 to = target ? target->position() : c->transform()->position();
    engine::Tweens::Scale(c->transform(), 0.5f, 1);
    co_await engine::Tweens::Move(c->transform(), to, 1);
    if ((c = coin.get())) c->SetActive(false);
    if (engine::Animator* a = getCoinAction.get()) {
        a->transform()->SetPosition(to);
        a->SetTrigger("coin");
    }
    Lib::SoundManager::PlayCode(static_cast<Lib::PlayType>(135));
    // Each coin stands for the same payout, so only the first reports the sum. The value is set
    // before the event that announces it.
    if (first) {
        if (Lib::GlobalData* gd = gData.get()) gd->evTop_CoinChange = static_cast<float>(amount);
        EventBag::Trigger(EnumEvent::EvTop_CoinChange);
    }
}

// ----- Texts -----

engine::Routine Plot1500::CoinText(int amount, engine::Vector3 start) {
    engine::SpawnPool* pool = Pool(poolName);
    engine::Ref<engine::GameObject> obj = pool ? pool->Spawn(cointext, foodRoot.get()) : nullptr;
    engine::Ref<engine::SpawnPool> home = pool;
    engine::GameObject* o = obj.get();
    if (!o) co_return;
    engine::Ref<engine::Text> text = o->GetComponent<engine::Text>();
    if (engine::Text* t = text.get()) {
        t->SetText("+" + Lib::UtilString::MoneyFormat(amount));
        // The last use of this pooled text faded it to nothing, so its colour has to be restored.
        t->SetColor({1, 1, 1, 1});
    }
    o->transform()->SetPosition(start);
    o->SetActive(true);
    for (float alpha = 1; alpha > 0;) {
        co_await engine::NextFrame{};
        o = obj.get();
        if (!o) co_return;
        // Fades and rises by one unit a second, so the text is gone after about a second.
        alpha -= Dt();
        engine::Vector3 p = o->transform()->position();
        p.y += Dt();
        o->transform()->SetPosition(p);
        if (engine::Text* t = text.get()) t->SetColor({1, 1, 1, std::max(alpha, 0.0f)});
    }
    if (engine::SpawnPool* p = home.get()) p->Despawn(obj.get());
}

engine::Routine Plot1500::TextChangeCor(engine::Ref<engine::Text> text, int from, int to) {
    if (to > from) {
        // Takes about a second whatever the sum: from 500 to 1200 it shows 850 at half time.
        for (double v = from; v < to; v += (to - from) * static_cast<double>(Dt())) {
            if (engine::Text* t = text.get()) t->SetText(Lib::UtilString::MoneyFormat(static_cast<std::int64_t>(v)));
            co_await engine::NextFrame{};
        }
    }
    // Sets the exact sum, which the loop stops short of, and is all that happens when the sum does
    // not rise.
    if (engine::Text* t = text.get()) t->SetText(Lib::UtilString::MoneyFormat(to));
}

engine::Routine Plot1500::TextClearCor(engine::Ref<engine::Text> text) {
    // Counts down from payout_, because OnFishClick has already set currentCoin to 0. It too takes
    // about a second.
    const int from = payout_;
    for (double v = from; v > 0; v -= from * static_cast<double>(Dt())) {
        if (engine::Text* t = text.get()) t->SetText(Lib::UtilString::MoneyFormat(static_cast<std::int64_t>(v)));
        co_await engine::NextFrame{};
    }
    if (engine::Text* t = text.get()) t->SetText(Lib::UtilString::MoneyFormat(0));
}

} // namespace Tarvo::StageScene::Play
