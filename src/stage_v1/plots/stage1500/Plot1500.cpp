/*
 * Prepares the tank's state, brings a new fish in and carries the tank through save and restore.
 * Awake fills the spare food records and notes where the fish starts, and InitPlot supplies the
 * rows whose gauges are read through Row. Play then begins in one of two ways: PlotStart resets
 * the gauges and shows the fish after its opening animation, while Import rebuilds level, coins
 * and food and starts the search for food after a pause. Both saved and new food take their
 * amounts from the same tables through SpawnFood.
 */
#include "stage_v1/plots/stage1500/Plot1500.h"

#include <algorithm>
#include <cstddef>

#include "core/base/SharedRandom.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/EventTrigger.h"
#include "stage_v1/plots/framework/Plot_Common.h"

namespace Tarvo::StageScene::Play {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }

std::string Vec(engine::Vector3 v) { return Lib::TextFormat::Format("({0}, {1}, {2})", v.x, v.y, v.z); }
} // namespace

void Plot1500::Awake() {
    gData = Lib::GlobalData::Instance();
    for (int i = 0; i < 10; ++i) {
        // records_ owns the foods and foodPool only points to the spare ones. Each record is
        // allocated by itself, so the pointers hold when records_ grows.
        records_.push_back(std::make_unique<Food>());
        foodPool.push_back(records_.back().get());
    }
    if (engine::Animator* f = sunFish.get()) {
        fishtrans = f->transform();
        startpos = f->transform()->localPosition();
    }
    rnd = engine::SysRandom(Lib::SeedMillisecond());
    if (engine::Text* t = saveCoinText.get()) t->SetText("0");
    // The four corners of the box, for when FoodPosition finds no free place. With the default
    // sizes y is -1.6 or 2.2.
    forceGenPos = {{-boxWidth, boxCenter - boxHeight, 1},
                   {-boxWidth, boxCenter + boxHeight, 1},
                   {boxWidth, boxCenter - boxHeight, 1},
                   {boxWidth, boxCenter + boxHeight, 1}};
}

void Plot1500::InitPlot(Plot_Common& commonplot) { commonPlot = &commonplot; }

PlotData* Plot1500::Row(int i) const {
    Plot_Common* c = commonPlot.get();
    // A missing component or row gives null, which callers must check. The pointer goes into
    // plotData itself, and MoveComplete compares it by address.
    return c && i >= 0 && U(i) < c->plotData.size() ? &c->plotData[U(i)] : nullptr;
}

void Plot1500::SetFishImage() {
    engine::SpriteRenderer* s = gaugeFishSpr.get();
    if (!s || gaugeFishImg.empty()) return;
    // Level 4 has no picture of its own when there are four: it shows the last, index 3.
    s->SetSprite(gaugeFishImg[U(std::clamp(growthLevel, 0, static_cast<int>(gaugeFishImg.size()) - 1))]);
}

// ----- A new fish -----

void Plot1500::ResetPlot() {
    if (PlotData* g = Row(0); g && g->gauge) {
        engine::Vector2 s = g->gauge->size();
        // A new fish starts with no growth and, below, with full life.
        s.x = 0;
        g->gauge->SetSize(s);
    }
    SetFishImage();
    if (PlotData* l = Row(1); l && l->gauge) {
        engine::Vector2 s = l->gauge->size();
        // Full width at 100 pixels a unit: a picture 250 pixels wide gives 2.5.
        s.x = l->gauge->sprite().textureRect().width * 0.01f;
        l->gauge->SetSize(s);
    }
}

engine::Routine Plot1500::PlotStart() {
    ResetPlot();
    if (engine::Animator* a = startAni.get()) {
        // Held apart from the animator, so the object can still be hidden if the animator is gone
        // after the wait.
        engine::Ref<engine::GameObject> shown = a->gameObject();
        shown->SetActive(true);
        co_await engine::NextFrame{};
        if (engine::Animator* b = startAni.get())
            co_await engine::WaitForSeconds(b->GetCurrentAnimatorStateInfo(0).length);
        if (engine::GameObject* g = shown.get()) g->SetActive(false);
    }
    FishAppear();
}

void Plot1500::FishAppear() {
    engine::Log::Warning("appear fish, pos " + Vec(startpos));
    engine::Animator* f = sunFish.get();
    if (!f) return;
    // Die leaves the last fish at the top of the tank and EndPlot hides it, so both place and
    // visibility are set again.
    f->transform()->SetLocalPosition(startpos);
    f->gameObject()->SetActive(true);
    f->SetInteger("level", 1);
    f->SetTrigger("next");
}

engine::Routine Plot1500::MoveAction(PlotData&, int) { co_return; }

engine::Routine Plot1500::MoveBonus(PlotData&) {
    engine::Log::Warning("move complete");
    co_return;
}

// ----- Save and restore -----

Plot_Base::Json Plot1500::Export() {
    Saved s;
    s.growthLevel = growthLevel;
    s.currentCoin = currentCoin;
    for (const Food* f : foods) {
        SavedFood& o = s.food.emplace_back();
        // The id is enough to restore a food, as its growth, life and coins come from the tables
        // again.
        o.id = f->id;
        o.pos = StageKernel::PlotPosition(f->obj ? f->obj->localPosition() : engine::Vector3{});
    }
    return StageKernel::PlotSaved::Write(s);
}

void Plot1500::Import(const Json& token) {
    Saved s;
    // Starts from the present values, so a field that Read leaves untouched keeps its value.
    s.growthLevel = growthLevel;
    s.currentCoin = currentCoin;
    StageKernel::PlotSaved::Read(token, s, 1500);
    currentCoin = std::max(s.currentCoin, 0);
    if (engine::Text* t = saveCoinText.get()) t->SetText(Lib::UtilString::MoneyFormat(currentCoin));
    growthLevel = std::clamp(s.growthLevel, 0, 4);
    if (engine::Animator* f = sunFish.get()) {
        // The animator counts levels from 1, and its level is held to the number of gauge
        // pictures: with four, growthLevel 4 gives 4, not 5.
        f->SetInteger("level", std::min(static_cast<int>(gaugeFishImg.size()), growthLevel + 1));
        f->SetTrigger("next");
    }
    SetFishImage();
    engine::SpawnPool* pool = engine::PoolManager::HasPools() ? engine::PoolManager::Get(poolName) : nullptr;
    for (const SavedFood& saved : s.food) {
        // The tables know foods 1 to 11 only.
        if (saved.id < 1 || saved.id > static_cast<int>(growthAmount.size())) {
            engine::Log::Warning("stage 1500: saved food " + std::to_string(saved.id) + " left out");
            continue;
        }
        engine::GameObject* obj = pool ? pool->Spawn(std::to_string(saved.id), foodRoot.get()) : nullptr;
        Food* f = SpawnFood(saved.id, obj ? obj->transform() : nullptr);
        if (!obj) {
            // The record was already taken from the spares, so it goes back before this food is
            // skipped.
            DespawnFood(f);
            continue;
        }
        // A pooled object may still hold an earlier food's tap: a restored food takes none.
        if (auto* trigger = obj->GetComponent<engine::EventTrigger>()) trigger->triggers.clear();
        obj->transform()->SetLocalScale({1, 1, 1});
        obj->transform()->SetLocalPosition(saved.pos.Vector());
        foods.push_back(f);
        obj->SetActive(true);
    }
    // SelectFood waits as long as either flag is set, so a restored tank has to start with both
    // clear.
    deadfish = false;
    growing = false;
    StartCoroutine(ImportCor());
}

engine::Routine Plot1500::ImportCor() {
    co_await engine::WaitForSeconds(3);
    engine::Log::Info("start move");
    // The handle is kept so that StartSelect begins no second search beside this one.
    SelectCor = StartCoroutine(SelectFood());
}

// ----- Registration -----

void RegisterPlot1500(engine::ComponentRegistry& r) {
    using C = Plot1500;
    r.Register<C>("v1:Plot1500", [](engine::ComponentBuilder<C>& b) {
        // Scene descriptions find the members by these names, so a renamed string no longer
        // matches them.
        b.Field("startAni", &C::startAni)
            .Field("foodRoot", &C::foodRoot)
            .Field("planktonSpin", &C::planktonSpin)
            .Field("sunFish", &C::sunFish)
            .Field("gaugeFishSpr", &C::gaugeFishSpr)
            .Field("gaugeFishImg", &C::gaugeFishImg)
            .Field("saveCoinText", &C::saveCoinText)
            .Field("arrowAni", &C::arrowAni)
            .Field("getCoinAction", &C::getCoinAction)
            .Field("coinObj", &C::coinObj)
            .Method("OnFishClick", &C::OnFishClick);
    });
}

} // namespace Tarvo::StageScene::Play
