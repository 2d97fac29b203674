#include "stage_v2/plots/stage1500/Plot1500.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/SharedRandom.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/UtilJson.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/RenderFields.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventTrigger.h"
#include "stage_kernel/plots/PlotGaugeMove.h"
#include "stage_v2/data/StageSceneData.h"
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

template <class T>
T At(const std::vector<T>& v, int i) {
    return v.at(static_cast<std::size_t>(i));
}

// Nearest integer, halves to the even neighbour.
std::int64_t RoundEven(float v) { return static_cast<std::int64_t>(std::nearbyint(v)); }
} // namespace

// ----- Set-up -----

void Plot1500::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    rnd = engine::SysRandom(Lib::SeedMillisecond());
    boxHeightMax = boxHeight + boxCenter;
    FindSceneObjects();
    if (const engine::GameObject* f = fish.get()) fishStart_ = f->transform()->localPosition();
    for (int i = 0; i < kPooledFoods; ++i) {
        records_.push_back(std::make_unique<Food>());
        pool_.push_back(records_.back().get());
    }
    EventBag::AddListening(EnumEvent::Ev_Spin, this, &Plot1500::Ev_Spin);
    EventBag::AddListening(EnumEvent::EvPlay_ChangeFS, this, &Plot1500::EvPlay_ChangeFS);
    EventBag::AddListening(EnumEvent::EvPlay_ImportFS, this, &Plot1500::EvPlay_ImportFS);
    EventBag::AddListening(EnumEvent::EvCa_PlayEn, this, &Plot1500::EvCa_PlayEn);
    listening_ = true;
}

void Plot1500::OnDestroy() {
    if (isquitting_ || !listening_) return;
    EventBag::RemoveListening(EnumEvent::Ev_Spin, this, &Plot1500::Ev_Spin);
    EventBag::RemoveListening(EnumEvent::EvPlay_ChangeFS, this, &Plot1500::EvPlay_ChangeFS);
    EventBag::RemoveListening(EnumEvent::EvPlay_ImportFS, this, &Plot1500::EvPlay_ImportFS);
    EventBag::RemoveListening(EnumEvent::EvCa_PlayEn, this, &Plot1500::EvCa_PlayEn);
    listening_ = false;
}

void Plot1500::InitPlot(Plot_Common& commonplot) {
    if (!gData) gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    commonPlot = &commonplot;
}

PlotData* Plot1500::Row(int i) const {
    Plot_Common* c = commonPlot.get();
    return c && static_cast<int>(c->plotData.size()) > i ? &c->plotData[static_cast<std::size_t>(i)] : nullptr;
}

int Plot1500::Level() const { return gData ? gData->usr.uInfo.lev : 0; }

bool Plot1500::StepMode() const { return sData && sData->nStep >= 0; }

// ----- Tuning -----

void Plot1500::ReadTuning(const Json& doc, bool fervo) {
    const char* d = fervo ? kFervoDocument : kDocument;
    auto table = [&](const char* key, auto& work, auto& copy) {
        if (UtilJson::ReadChecked(doc, key, work, d) == Lib::JsonKeyRead::Read) copy = work;
    };
    if (fervo) {
        UtilJson::ReadChecked(doc, "growthMax", growthMaxA, d);
        table("growthAmountNs", growthAmountNS, growthAmountA);
        table("growthAmountFs", growthAmountFS, growthAmountAF);
        table("growthSpd", growthSpd, growthSpdA);
        table("growthClickSpd", growthClickSpd, growthClickSpdA);
        table("lifeIncDec", lifeAmount, lifeAmountA);
        table("coinReward", coinAmount, coinAmountA);
        table("planktonGen", planktonGen, planktonGenA);
        if (UtilJson::ReadKey(doc, "lifeDecSpin", lifeDecSpin, d) == Lib::JsonKeyRead::Read) lifeDecSpinA = lifeDecSpin;
        return;
    }
    UtilJson::ReadChecked(doc, "growthMax", growthMaxN, d);
    table("growthAmountNs", growthAmountNS, growthAmountN);
    table("growthAmountFs", growthAmountFS, growthAmountNF);
    table("growthSpd", growthSpd, growthSpdN);
    table("growthClickSpd", growthClickSpd, growthClickSpdN);
    table("lifeIncDec", lifeAmount, lifeAmountN);
    table("coinReward", coinAmount, coinAmountN);
    table("planktonGen", planktonGen, planktonGenN);
    if (UtilJson::ReadKey(doc, "lifeDecSpin", lifeDecSpin, d) == Lib::JsonKeyRead::Read) lifeDecSpinN = lifeDecSpin;
    UtilJson::ReadKey(doc, "lifeIncFsPer", lifeIncFsPer, d);
    UtilJson::ReadChecked(doc, "coinMultiNs", coinMulti, d);
    UtilJson::ReadChecked(doc, "coinMultiFs", coinRewardFs, d);
    UtilJson::ReadChecked(doc, "foodArea", foodArea, d);
    UtilJson::ReadChecked(doc, "fsFoodPos", fsFoodPos, d);
    UtilJson::ReadChecked(doc, "foodTimeNs", foodTime, d);
    UtilJson::ReadChecked(doc, "foodTimeFs", foodTimeFs, d);
    UtilJson::ReadKey(doc, "fsFoodSize", fsFoodSize, d);
    UtilJson::ReadChecked(doc, "fsMinFood", minTurtleFood, d);
    UtilJson::ReadKey(doc, "deadFishSpeed", deadFishSpeed, d);
}

void Plot1500::SetExternal() {
    StageSceneData* sd = sData.get();
    if (!sd || sd->plotExternalString.empty()) return;
    const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotExternalString);
    if (!doc.is_object()) {
        engine::Log::Warning("stage 1500 plot tuning is not a JSON object; the tank stays still");
        return;
    }
    ReadTuning(doc, false);
    if (StepMode() && !sd->plotFervoExternalString.empty()) {
        const Json fervo = Lib::JsonText::ParseOrDiscarded(sd->plotFervoExternalString);
        if (fervo.is_object()) {
            UtilJson::ReadChecked(fervo, "nTbm", sd->nTbm, kFervoDocument);
            ReadTuning(fervo, true);
            sd->subStep = static_cast<int>(sd->nTbm.size());
        } else {
            engine::Log::Warning("stage 1500 plotFervo tuning is not a JSON object");
        }
    }
    // Tables without a default: a tank without them would fail on its first spin or food.
    const std::vector<int>& gmax = StepMode() ? growthMaxA : growthMaxN;
    tuned = !gmax.empty() && !lifeAmount.empty() && !foodTime.empty();
    fsTuned = !coinRewardFs.empty() && !foodTimeFs.empty();
    if (!tuned)
        Lib::GlobalData::SendError("stage 1500 plot tuning lacks growthMax, lifeIncDec or foodTimeNs; the tank is off");
    else if (!fsTuned)
        engine::Log::Warning("stage 1500 plot tuning lacks coinMultiFs or foodTimeFs; the gold turtle stays away");
    ApplyFoodArea();
    if (tuned) SetGrowthMax();
    if (growthLevel >= 0 && static_cast<std::size_t>(growthLevel) < planktonGen.size())
        planktonSpin = At(planktonGen, growthLevel);
}

void Plot1500::SetGrowthMax() {
    PlotData* row = Row(0);
    const std::vector<int>& gmax = StepMode() ? growthMaxA : growthMaxN;
    if (!row || gmax.empty()) return;
    row->collectMax = gmax[static_cast<std::size_t>(std::clamp(growthIdx, 0, static_cast<int>(gmax.size()) - 1))];
}

// ----- Food area -----

void Plot1500::ApplyFoodArea() {
    if (foodArea.size() >= 4) {
        boxWidth *= (50 - foodArea[0]) / 50;
        const float top = boxCenter + boxHeight * (50 - foodArea[2]) / 50;
        const float bottom = boxCenter - boxHeight * (50 - foodArea[3]) / 50;
        boxHeight = (top - bottom) / 2;
        boxCenter = bottom + boxHeight;
    }
    if (!fsFoodPos.empty()) {
        turtleColumns.clear();
        for (float p : fsFoodPos) turtleColumns.push_back(boxWidth * 2 * p / 100 - boxWidth);
    }
    corners = {{-boxWidth, boxCenter - boxHeight, 1},
               {-boxWidth, boxCenter + boxHeight, 1},
               {boxWidth, boxCenter - boxHeight, 1},
               {boxWidth, boxCenter + boxHeight, 1}};
}

engine::Vector3 Plot1500::GenPosition() {
    const float cx[4] = {-boxWidth / 2, boxWidth / 2, -boxWidth / 2, boxWidth / 2};
    const float cy[4] = {boxCenter + boxHeight / 2, boxCenter + boxHeight / 2, boxCenter - boxHeight / 2,
                         boxCenter - boxHeight / 2};
    const auto q = static_cast<std::size_t>(quarter);
    quarter = (quarter + 1) % 4;
    const engine::Vector3 f = fish ? fish->transform()->localPosition() : engine::Vector3{1e6f, 1e6f, 0};
    const int gi = std::clamp(growthIdx, 0, 3);
    const float clear = (static_cast<std::size_t>(gi) < fishRadius.size() ? fishRadius[static_cast<std::size_t>(gi)]
                                                                          : 0) +
                        fishRadiusEx;
    for (int tries = 0; tries < 100; ++tries) {
        const engine::Vector3 p{cx[q] + boxWidth * (static_cast<float>(rnd.NextDouble()) - 0.5f),
                                cy[q] + boxHeight * (static_cast<float>(rnd.NextDouble()) - 0.5f), 0};
        const float dx = p.x - f.x, dy = p.y - f.y, dz = p.z - f.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > clear) return p;
    }
    if (corners.size() < 4) ApplyFoodArea();
    return corners[static_cast<std::size_t>(rnd.Next(4))];
}

void Plot1500::LayColumns(std::vector<engine::Vector2>& points, const std::vector<float>& columns, int least,
                          float lowY) {
    std::stable_sort(points.begin(), points.end(), [](engine::Vector2 a, engine::Vector2 b) { return a.x < b.x; });
    const int m = static_cast<int>(columns.size());
    if (!points.empty() && m > 0) points[0].x = columns[0];
    bool forward = true;
    for (int i = 1; m > 0 && i + 1 < static_cast<int>(points.size()); ++i) {
        const int e = i % m;
        if (e == 0) forward = !forward;
        points[static_cast<std::size_t>(i)].x = columns[static_cast<std::size_t>(forward ? e : m - 1 - e)];
    }
    for (int i = 0; i < least && i < static_cast<int>(points.size()); ++i) points[static_cast<std::size_t>(i)].y = lowY;
}

// ----- Gauges -----

float Plot1500::GaugeLength(int row) const {
    const PlotData* r = Row(row);
    return r ? Plot_Common::GaugeSize(*r) : 0;
}

void Plot1500::SetGaugeLength(int row, float length) {
    PlotData* r = Row(row);
    if (!r || !r->gauge) return;
    engine::Vector2 s = r->gauge->size();
    (r->Horizontal(r->gaugeDirection) ? s.x : s.y) = std::clamp(length, 0.0f, r->gaugeMax);
    r->gauge->SetSize(s);
}

float Plot1500::GaugeUnit(int row) const {
    const PlotData* r = Row(row);
    return r ? Lib::UtilMath::Divide(r->gaugeMax, static_cast<float>(r->collectMax), 0.0f) : 0;
}

void Plot1500::MoveGauge(int row, int units) {
    if (!Row(row) || units == 0) return;
    if (row == 1 && units < 0) StartCoroutine(Gauge_Decrease(-units));
    else StartCoroutine(Gauge_Increase(row, units));
}

engine::Routine Plot1500::Gauge_Increase(int row, int amount) {
    if (amount == 0) co_return;
    co_await GaugeMove(row, amount);
    // The alert ends once the fish has eaten enough to survive the worst food left.
    const PlotData* life = Row(1);
    if (growthLevel <= 2 && alert_ && life) {
        const int m = LowestLife();
        const int q = life->collectMax != 0 ? -m / life->collectMax : 0;
        if (foods.empty() || m >= 0 || GaugeLength(1) > life->gaugeMax * static_cast<float>(q)) StopAlert();
    }
    if (PlotData* r = Row(row); r && commonPlot) commonPlot->CheckCondition(*r);
}

engine::Routine Plot1500::Gauge_Decrease(int amount) {
    if (amount == 0) co_return;
    co_await GaugeMove(1, -amount);
    CheckAlert();
    if (PlotData* r = Row(1); r && commonPlot) commonPlot->CheckCondition(*r);
}

engine::Routine Plot1500::GaugeMove(int row, int amount) {
    if (PlotData* r = Row(row)) co_await StageKernel::PlotGauge::Move(*r, amount);
}

// ----- Foods -----

Plot1500::Food* Plot1500::TakeRecord() {
    if (pool_.empty()) {
        records_.push_back(std::make_unique<Food>());
        return records_.back().get();
    }
    Food* f = pool_.back();
    pool_.pop_back();
    return f;
}

void Plot1500::ReleaseFood(Food* food) {
    if (!food) return;
    if (food->timecor) StopCoroutine(food->timecor);
    if (engine::GameObject* o = food->obj.get()) {
        engine::SpawnPool* pool = engine::PoolManager::Get(plotPool);
        o->transform()->SetLocalScale({1, 1, 1});
        if (!pool || !pool->Despawn(o)) o->SetActive(false);
    }
    foods.erase(std::remove(foods.begin(), foods.end(), food), foods.end());
    if (swimTarget_ == food) swimTarget_ = nullptr;
    *food = Food{};
    pool_.push_back(food);
}

Plot1500::Food* Plot1500::SpawnFood(int id, engine::GameObject* obj) {
    const int k = id - 1;
    Food* f = TakeRecord();
    f->id = id;
    f->growth = At(growthAmountNS, k);
    f->coin = At(coinMulti, sData->stageClassLevel) * static_cast<float>(At(coinAmount, k));
    f->life = At(At(lifeAmount, growthIdx), k);
    f->time = At(foodTime, k);
    f->obj = obj;
    if (obj) {
        f->collider = obj->GetComponent<engine::CircleCollider2D>();
        if (!f->collider) f->collider = obj->AddComponent<engine::CircleCollider2D>();
        f->collider->SetEnabled(!deadfish);
    }
    return f;
}

Plot1500::Food* Plot1500::AddFood(int id) {
    engine::SpawnPool* pool = engine::PoolManager::Get(plotPool);
    engine::GameObject* obj = pool ? pool->Spawn(std::to_string(id), foodRoot.get()) : nullptr;
    if (!obj) obj = engine::GameObject::Create(std::to_string(id), foodRoot.get());
    obj->transform()->SetLocalScale({1, 1, 1});
    obj->transform()->SetLocalPosition(GenPosition());
    obj->SetActive(true);
    Food* f = nullptr;
    try {
        f = SpawnFood(id, obj);
    } catch (const std::out_of_range&) {
        // A food id or room class beyond the tables: the food does not come.
        Lib::GlobalData::SendError("stage 1500 food " + std::to_string(id) + " is beyond the tuning tables");
        if (!pool || !pool->Despawn(obj)) obj->SetActive(false);
        return nullptr;
    }
    if (f->time > 0) f->timecor = StartCoroutine(FoodExpiry(f));
    foods.push_back(f);
    if (f->life < 0) CheckAlert();
    AddTap(f);
    return f;
}

void Plot1500::AddTap(Food* food) {
    engine::GameObject* obj = food->obj.get();
    if (!obj) return;
    auto* trigger = obj->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = obj->AddComponent<engine::EventTrigger>();
    trigger->triggers.clear();
    trigger->EntryFor(engine::EventTriggerType::PointerClick)
        .AddListener([self = engine::Ref<Plot1500>(this), food](const engine::PointerEventData&) {
            if (self) self->OnFoodClick(food);
        });
}

Plot1500::Food* Plot1500::AddBonusFood(int id, engine::Vector2 point) {
    Food* f = AddFood(id);
    if (!f) return nullptr;
    const int k = id - 1;
    if (f->timecor) StopCoroutine(f->timecor);
    f->timecor = {};
    f->life = static_cast<int>(RoundEven(lifeIncFsPer * static_cast<float>(f->life)));
    f->coin = At(coinRewardFs, sData->stageClassLevel) * static_cast<float>(At(coinAmount, k));
    f->growth = At(growthAmountFS, k);
    f->time = At(foodTimeFs, k);
    if (At(foodTime, k) > 0) f->timecor = StartCoroutine(FoodExpiry(f));
    engine::GameObject* o = f->obj.get();
    if (!o) return f;
    o->transform()->SetLocalScale({fsFoodSize, fsFoodSize, 1});
    const engine::Animator* t = turtle.get();
    if (!t) {
        o->transform()->SetLocalPosition({point.x, point.y, 0});
        return f;
    }
    // It drops from the turtle and can be tapped once it has sunk to its point.
    o->transform()->SetLocalPosition({point.x, t->transform()->localPosition().y, 0});
    if (auto* trigger = o->GetComponent<engine::EventTrigger>()) trigger->triggers.clear();
    StartCoroutine(SinkFood(f, point.y));
    return f;
}

engine::Routine Plot1500::SinkFood(Food* food, float y) {
    const engine::Ref<engine::GameObject> obj = food->obj;
    for (;;) {
        engine::GameObject* o = obj.get();
        // Eaten or gone on the way: nothing more to sink.
        if (!o || !o->activeSelf() || food->obj.get() != o) co_return;
        engine::Vector3 p = o->transform()->localPosition();
        if (p.y <= y) break;
        if (!Busy()) {
            p.y -= bonusFoodSpeed * engine::Time::smoothDeltaTime();
            o->transform()->SetLocalPosition(p);
        }
        co_await engine::NextFrame{};
    }
    AddTap(food);
    if (!fishMoveCor_ && !selectCor_) SelectFood();
}

engine::Routine Plot1500::FoodExpiry(Food* food) {
    // Whole seconds, and none while the stage is busy.
    while (food->time > 0) {
        co_await engine::WaitForSeconds(1);
        if (!Busy()) food->time -= 1;
    }
    food->timecor = {};
    // It leaves the tank at once and swims off, away from the fish.
    const engine::Ref<engine::GameObject> obj = food->obj;
    food->obj = nullptr;
    ReleaseFood(food);
    engine::GameObject* o = obj.get();
    if (!o) co_return;
    const engine::GameObject* f = fish.get();
    const bool fishLeft = f && f->transform()->position().x < o->transform()->position().x;
    if (engine::Animator* a = o->GetComponent<engine::Animator>()) {
        if (a->HasParameter("flap")) a->SetBool("flap", fishLeft);
        a->SetTrigger("next");
    }
    engine::Tweens::LocalMoveX(o->transform(), o->transform()->localPosition().x + (fishLeft ? 1.0f : -1.0f), 0.5f);
    co_await engine::WaitForSeconds(0.5f);
    if (!(o = obj.get())) co_return;
    o->transform()->SetLocalScale({1, 1, 1});
    engine::SpawnPool* pool = engine::PoolManager::Get(plotPool);
    if (!pool || !pool->Despawn(o)) o->SetActive(false);
    o->SetActive(false);
}

bool Plot1500::Busy() const {
    const StageSceneData* sd = sData.get();
    return (sd && HasFlag(sd->enumStageState, SS::Es_Bigwin)) ||
           (gData && HasFlag(gData->topState, Lib::EnumTopState::Es_Popup));
}

// ----- Every spin -----

void Plot1500::PlotAction_Custom(PlotData& data) {
    if (deadfish || !tuned) return;
    bool added = false;
    if (data.collectHits.empty()) {
        if (++noAppearCnt > planktonSpin) {
            added = AddFood(1) != nullptr;
            noAppearCnt = 0;
            SelectFood();
        }
    } else {
        noAppearCnt = 0;
        for (int id : data.collectHits) added = AddFood(id) != nullptr || added;
        SelectFood();
    }
    if (growthLevel == 4) {
        if (&data == Row(1) && lifeDecSpin > 0) {
            const int coins = MaxFishCoins();
            if (coins > 0) {
                // The saved coins settle in white and the pair of labels shows for the coins to come.
                for (engine::Text* t : {saveCoinText.get(), normalCoinText.get()})
                    if (t) {
                        engine::Tweens::Kill(t);
                        engine::Tweens::Kill(t->transform());
                        t->SetColor(engine::Color::white());
                        t->transform()->SetLocalScale({1, 1, 1});
                        t->SetText(Lib::UtilString::MoneyFormat(currentCoin));
                    }
                if (normalCoinText) normalCoinText->gameObject()->SetActive(true);
                if (bonusCoinText) {
                    bonusCoinText->gameObject()->SetActive(true);
                    bonusCoinText->SetText(Lib::UtilString::MoneyFormat(currentBonusCoin));
                }
                StartCoroutine(MaxFishCoinEffect(coins));
            }
        }
        MoveGauge(1, -lifeDecSpin);
    }
    if (added) EventBag::Trigger(EnumEvent::Ev_SaveStateLocal);
}

int Plot1500::MaxFishCoins() {
    StageSceneData* sd = sData.get();
    PlotData* row = Row(1);
    if (!sd || !row || !gData) return 0;
    const int L = Level();
    const float w = GaugeLength(1);
    const float perSpin = Lib::UtilMath::Divide(static_cast<float>(lifeDecSpin), static_cast<float>(row->collectMax),
                                                0.0f) *
                          row->gaugeMax;
    const int n = static_cast<int>(Lib::UtilMath::Divide(w, perSpin, 0.0f));
    const int d = n == 0 ? 1 : n;
    Lib::StageInfo& info = sd->ClassInfo();
    if (info.tbm2 == Lib::StageInfo::kUnsetPool) info.tbm2 = 0;
    const std::int64_t pool = static_cast<std::int64_t>(L) * info.tbm2 / 10;
    const float stake = static_cast<float>(sd->lineCount * gData->currentBetRate);
    const float raw = (sd->stackRate * stake * (1 - sd->tbmPer) * static_cast<float>(L) * static_cast<float>(n) +
                       static_cast<float>(pool)) /
                      static_cast<float>(d);
    const auto rounded = static_cast<float>(RoundEven(raw));
    const int coins = Lib::UtilNumber::CutNumberTail(rounded, Lib::UtilNumber::FindCutGrade(rounded, -1));
    info.tbm2 -= static_cast<std::int64_t>(Lib::UtilMath::Divide(coins, L, 0)) * 10;
    return coins;
}

void Plot1500::ShowCoins() {
    const bool pair = currentBonusCoin > 0;
    if (saveCoinText) {
        saveCoinText->gameObject()->SetActive(!pair);
        saveCoinText->SetText(Lib::UtilString::MoneyFormat(currentCoin));
    }
    if (normalCoinText) {
        normalCoinText->gameObject()->SetActive(pair);
        normalCoinText->SetText(Lib::UtilString::MoneyFormat(currentCoin));
    }
    if (bonusCoinText) {
        bonusCoinText->gameObject()->SetActive(pair);
        bonusCoinText->SetText(Lib::UtilString::MoneyFormat(currentBonusCoin));
    }
}

// ----- Swim and eating -----

void Plot1500::SelectFood() {
    // The latest choice replaces one still pending.
    if (selectCor_.IsRunning()) StopCoroutine(selectCor_);
    selectCor_ = StartCoroutine(SelectCor());
}

engine::Routine Plot1500::SelectCor() {
    co_await engine::NextFrame{};
    if (foods.empty()) {
        selectCor_ = {};
        StartIdle();
        co_return;
    }
    if (fishMoveCor_) {
        StopCoroutine(fishMoveCor_);
        fishMoveCor_ = {};
    }
    while (deadfish || growing) co_await engine::WaitForSeconds(0.5f);
    selectCor_ = {};
    if (foods.empty()) co_return;
    engine::GameObject* f = fish.get();
    Food* best = foods.front();
    if (f) {
        const engine::Vector3 p = f->transform()->position();
        float bestD = -1;
        for (Food* food : foods) {
            if (!food->obj) continue;
            const engine::Vector3 q = food->obj->transform()->position();
            const float dd = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
            if (bestD < 0 || dd < bestD) {
                bestD = dd;
                best = food;
            }
        }
    }
    fishMoveCor_ = StartCoroutine(FishMove(best));
}

engine::Routine Plot1500::FishMove(Food* food) {
    swimTarget_ = food;
    const int gi = std::clamp(growthIdx, 0, 3);
    swimSpeed_ = (static_cast<std::size_t>(gi) < growthSpd.size() ? growthSpd[static_cast<std::size_t>(gi)] : 1) *
                 0.01f;
    engine::GameObject* f = fish.get();
    if (!f) {
        // No fish in the scene: it eats at once.
        co_await engine::NextFrame{};
        // Cleared first: eating picks the next food and starts its swim, which must not stop this one.
        fishMoveCor_ = {};
        if (swimTarget_ == food) Eat(food);
        co_return;
    }
    if (deadfish || !food->obj) co_return;
    const engine::Vector3 start = f->transform()->position();
    // It faces the food.
    {
        const engine::Vector3 sc = f->transform()->localScale();
        const float face = food->obj->transform()->position().x > start.x ? -1.0f : 1.0f;
        f->transform()->SetLocalScale({face * std::abs(sc.x), sc.y, sc.z});
    }
    while (growing) co_await engine::WaitForSeconds(0.5f);
    if (!(f = fish.get())) co_return;
    if (engine::Animator* a = FishAnim()) a->SetBool("move", true);
    const float radius = (static_cast<std::size_t>(gi) < fishRadius.size() ? fishRadius[static_cast<std::size_t>(gi)]
                                                                           : 0) +
                         (food->collider ? food->collider->worldRadius() : 0);
    float t = 0;
    while (swimTarget_ == food && food->obj) {
        const engine::Vector3 q = food->obj->transform()->position();
        const engine::Vector3 p = f->transform()->position();
        if (std::hypot(q.x - p.x, q.y - p.y) <= radius) break;
        if (Busy()) {
            co_await engine::NextFrame{};
            continue;
        }
        t += engine::Time::smoothDeltaTime() * swimSpeed_;
        const float k = std::min(t, 1.0f);
        f->transform()->SetPosition({start.x + (q.x - start.x) * k, start.y + (q.y - start.y) * k, p.z});
        co_await engine::NextFrame{};
        if (!(f = fish.get())) co_return;
    }
    fishMoveCor_ = {};
    if (swimTarget_ != food || std::find(foods.begin(), foods.end(), food) == foods.end()) {
        SelectFood();
        co_return;
    }
    // The bite: a bad food shows the fish's bad face, a good one its eating.
    float wait = 0;
    if (engine::Animator* a = FishAnim()) {
        const engine::AnimatorStateInfo now = a->GetCurrentAnimatorStateInfo(0);
        bool waits = false;
        if (food->life < 0) {
            a->SetBool("bad", true);
            waits = !now.IsName("bad");
        } else {
            a->SetBool("bad", false);
            waits = !now.IsName("bad") && !now.IsName("eat");
        }
        a->SetBool("move", false);
        if (waits) wait = a->GetNextAnimatorStateInfo(0).length;
    }
    Eat(food);
    if (wait <= 0) co_return;
    co_await engine::WaitForSeconds(wait);
    if (engine::Animator* a = FishAnim()) a->SetBool("bad", false);
    if (!deadfish && !growing && !fishMoveCor_ && foods.empty()) StartIdle();
}

void Plot1500::Eat(Food* food) {
    if (!food || std::find(foods.begin(), foods.end(), food) == foods.end()) return;
    const int L = Level();
    int coin = static_cast<int>(food->coin * static_cast<float>(L));
    coin = Lib::UtilNumber::FormattedNumber(coin, Lib::UtilNumber::FindCutGrade(static_cast<float>(coin), -1));
    const int growth = food->growth, life = food->life;
    const engine::Vector3 at = food->obj ? food->obj->transform()->position() : engine::Vector3{};
    ReleaseFood(food);
    if (coin > 0 && sData) sData->TakeMoney(static_cast<float>(coin));
    const int before = currentCoin;
    currentCoin += coin;
    ShowCoins();
    constexpr engine::Color yellow{1, 0.92f, 0.016f, 1};
    StartCoroutine(TextChangeCor(saveCoinText, before, coin, yellow));
    StartCoroutine(TextChangeCor(normalCoinText, before, coin, yellow));
    StartCoroutine(CoinText(coin, at));
    MoveGauge(0, growth);
    MoveGauge(1, life);
    if (!fishMoveCor_) SelectFood();
}

void Plot1500::OnFoodClick(Food* food) {
    if (deadfish || std::find(foods.begin(), foods.end(), food) == foods.end()) return;
    if (fishMoveCor_) StopCoroutine(fishMoveCor_);
    fishMoveCor_ = StartCoroutine(FishMove(food));
}

// ----- Level-up and death -----

engine::Routine Plot1500::MoveAction(PlotData&, int) { co_return; }
engine::Routine Plot1500::MoveBonus(PlotData&) { co_return; }

engine::Routine Plot1500::MoveComplete(PlotData& data) {
    if (fishMoveCor_) {
        StopCoroutine(fishMoveCor_);
        fishMoveCor_ = {};
    }
    swimTarget_ = nullptr;
    if (&data != Row(0)) {
        if (!deadfish) Die();
        co_return;
    }
    if (deadfish || growing) co_return;
    ++growthLevel;
    if (growthIdx < 3) ++growthIdx;
    if (growthLevel > 3) {
        growthLevel = 4;
        if (maxLabel) maxLabel->SetActive(true);
        SelectFood();
        co_return;
    }
    EventBag::Trigger(EnumEvent::EvMs_Plot1);
    growing = true;
    SetGaugeLength(0, 0);
    SetGrowthMax();
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    co_await GrowUp();
}

void Plot1500::SetPlotStop(bool on) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (on) {
        sd->enumStageState = sd->enumStageState | SS::Es_PlotStop;
        sd->nextState = sd->nextState | SS::Es_PlotStop;
    } else {
        sd->enumStageState = sd->enumStageState & ~SS::Es_PlotStop;
        sd->nextState = sd->nextState & ~SS::Es_PlotStop;
    }
}

void Plot1500::Die() {
    for (Food* f : foods)
        if (f->collider) f->collider->SetEnabled(false);
    deadfish = true;
    EventBag::Trigger(EnumEvent::EvMs_Plot2);
    SetPlotStop(true);
    riseCor_ = StartCoroutine(DeadRise());
}

// ----- Save and restore -----

Plot_Base::Json Plot1500::Export() {
    Saved saved{growthLevel, currentCoin, currentBonusCoin, isFinish, {}};
    for (const Food* f : foods) {
        engine::Vector3 p{};
        if (f->obj) p = f->obj->transform()->localPosition();
        saved.food.push_back({f->id, WidePosition(p)});
    }
    return PlotSaved::Write(saved);
}

std::string Plot1500::ImportProblem(const Json& token) const {
    namespace C = ImportCheck;
    if (std::string bad = C::ObjectOrNull(token); !bad.empty() || token.is_null()) return bad;
    const auto need = [&](const char* key) {
        return token.contains(key) ? std::string() : std::string("\"") + key + "\" is missing";
    };
    constexpr int kMost = std::numeric_limits<int>::max();
    if (std::string bad = C::First({need("currentCoin"), C::Int(token, "currentCoin", 0, kMost),
                                    C::Int(token, "bonusCoin", 0, kMost), C::Bool(token, "isFinish")});
        !bad.empty())
        return bad;
    if (token.value("isFinish", false)) return {};
    const int kinds = static_cast<int>(std::min(growthAmountNS.size(), coinAmount.size()));
    if (std::string bad = C::First({need("growthLevel"), C::Int(token, "growthLevel", 0, 4), need("food"),
                                    C::Array(token, "food", kMostFood)});
        !bad.empty())
        return bad;
    const Json& food = token.at("food");
    for (std::size_t i = 0; i < food.size(); ++i) {
        const Json& e = food[i];
        const std::string where = "\"food\" [" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("id")) return where + " is not an object with an \"id\"";
        const Json pos = e.value("pos", Json::object());
        if (std::string bad = C::In(where, C::First({C::Int(e, "id", 1, kinds),
                                                     pos.is_object() ? std::string() : "\"pos\" is not an object",
                                                     C::Number(pos, "x"), C::Number(pos, "y"), C::Number(pos, "z")}));
            !bad.empty())
            return bad;
    }
    return {};
}

void Plot1500::Import(const Json& token) {
    if (!token.is_object()) return;
    Saved saved{growthLevel, currentCoin, currentBonusCoin, isFinish, {}};
    PlotSaved::Read(token, saved, 1500);
    currentCoin = saved.currentCoin;
    currentBonusCoin = saved.bonusCoin;
    ShowCoins();
    isFinish = saved.isFinish;
    if (isFinish) {
        SetGaugeLength(0, 0);
        if (PlotData* r = Row(1)) SetGaugeLength(1, r->gaugeMax);
        return;
    }
    growthLevel = saved.growthLevel;
    growthIdx = std::clamp(growthLevel, 0, 3);
    if (static_cast<std::size_t>(growthIdx) < planktonGen.size()) planktonSpin = At(planktonGen, growthIdx);
    // The fish comes back as it was: at its size, or floating dead at the top.
    if (engine::GameObject* f = fish.get()) f->SetActive(true);
    if (engine::Animator* a = FishAnim()) {
        a->SetInteger("level", growthIdx + 1);
        a->SetBool("import", true);
    }
    if (Row(1) && GaugeLength(1) <= 0) {
        deadfish = true;
        const engine::Vector3 top{0, boxHeightMax - (fishRadius.empty() ? 0 : fishRadius.back()),
                                  fish ? fish->transform()->localPosition().z : 0};
        if (engine::GameObject* f = fish.get()) f->transform()->SetLocalPosition(top);
        if (engine::Animator* a = FishAnim()) a->SetTrigger("die");
        if (arrow) arrow->transform()->SetLocalPosition(top);
        SetPlotStop(true);
    }
    if (maxLabel) maxLabel->SetActive(growthLevel > 3);
    for (const SavedFood& e : saved.food) {
        Food* f = AddFood(e.id);
        if (!f) continue;
        if (f->obj && e.pos) f->obj->transform()->SetLocalPosition(e.pos->Vector());
        if (f->collider) f->collider->SetEnabled(!deadfish);
    }
    SetGrowthMax();
    CheckAlert();
}

engine::Routine Plot1500::ImportCor() {
    co_await engine::NextFrame{};
    if (currentBonusCoin > 0) {
        PlaceLabel(normalCoinText.get());
        PlaceLabel(bonusCoinText.get());
    }
    StartCoroutine(AfterLoad());
}

engine::Routine Plot1500::AfterLoad() {
    while (sData && !sData->loadCompleted) co_await engine::WaitForSeconds(0.5f);
    if (deadfish) {
        if (arrow) arrow->SetActive(true);
    } else {
        SelectFood();
    }
}

bool Plot1500::IsInitState() {
    if (isFinish) {
        isFinish = false;
        return true;
    }
    return (growthLevel == 0 && !foods.empty()) || growthLevel < 0;
}

// ----- Registration -----

void RegisterPlot1500(engine::ComponentRegistry& r) {
    using C = Plot1500;
    r.Register<C>("Plot1500", [](engine::ComponentBuilder<C>& b) {
        b.Field("fishRadius", &C::fishRadius)
            .Field("plotPool", &C::plotPool)
            .Field("fish", &C::fish)
            .Field("foodRoot", &C::foodRoot)
            .Field("saveCoinText", &C::saveCoinText)
            .Field("normalCoinText", &C::normalCoinText)
            .Field("bonusCoinText", &C::bonusCoinText)
            .Field("maxLabel", &C::maxLabel)
            .Field("arrow", &C::arrow)
            .Field("heartSpr", &C::heartSpr)
            .Field("turtle", &C::turtle)
            .Field("startAni", &C::startAni)
            .Field("sunFish", &C::sunFish)
            .Field("gaugeFishSpr", &C::gaugeFishSpr)
            .Field("gaugeFishImg", &C::gaugeFishImg)
            .Field("collectEffect", &C::collectEffect)
            .Field("plotWinMoneyText", &C::plotWinMoneyText)
            .Field("idleTime", &C::idleTime)
            .Field("getCoinAction", &C::getCoinAction)
            .Field("coinObj", &C::coinObj)
            .Field("turtleStart", &C::turtleStart)
            .Field("turtleSpeed", &C::turtleSpeed)
            .Field("bonusFoodSpeed", &C::bonusFoodSpeed)
            .Method("OnFishClick", &C::OnFishClick);
    });
}

} // namespace Tarvo::StageScene_v2::Play
