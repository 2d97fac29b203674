#include "stage_v1/plots/stage1800/Plot1800.h"

#include <algorithm>
#include <cstddef>

#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/Renderer.h"
#include "shared_ui/widgets/SlotMask.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/Plot_Common.h"

namespace Tarvo::StageScene::Play {

namespace {
float Dt() { return engine::Time::smoothDeltaTime(); }
} // namespace

void Plot1800::Awake() {
    if (!sData) sData = StageSceneData::Instance();
    for (int i = 0; i < poolSize; ++i) {
        records_.push_back(std::make_unique<Nobel>());
        nobelPool.push_back(records_.back().get());
    }
}

void Plot1800::Init() {
    if (engine::GameObject* p = parent.get())
        maskMaterials = Lib::SlotMask::ApplyMask(p->transform(), 0, nobelMask.get());
}

void Plot1800::SetMaterial(const std::vector<engine::Renderer*>& renderers) const {
    if (maskMaterials.empty()) return;
    // A skinned mesh keeps its materials in the same list as a plain sprite.
    for (engine::Renderer* r : renderers)
        if (r) r->SetSharedMaterials(maskMaterials);
}

void Plot1800::InitPlot(Plot_Common& commonplot) {
    commonPlot = &commonplot;
    if (!commonplot.plotData.empty()) commonplot.plotData.front().selPer = selPer;
}

// ----- Nobles -----

Plot1800::Nobel* Plot1800::TakeRecord() {
    if (nobelPool.empty()) {
        records_.push_back(std::make_unique<Nobel>());
        return records_.back().get();
    }
    Nobel* n = nobelPool.back();
    nobelPool.pop_back();
    return n;
}

bool Plot1800::Spawn(Nobel* n) {
    engine::SpawnPool* pool = engine::PoolManager::HasPools() ? engine::PoolManager::Get(poolname) : nullptr;
    const std::string name = Lib::TextFormat::Format("nobel{0}", n->id + 1);
    engine::GameObject* go = pool ? pool->Spawn(name, parent.get()) : nullptr;
    if (!go) {
        engine::Log::Warning("stage 1800: no " + name + " in pool " + poolname);
        return false;
    }
    n->nobeltrans = go;
    n->anim = go->GetComponent<engine::Animator>();
    go->transform()->SetLocalScale({1, 1, 1});
    std::vector<engine::Renderer*> renderers;
    go->AppendComponentsInChildren(renderers, true);
    SetMaterial(renderers);
    if (engine::SpriteMask* m = nobelMask.get()) m->RefreshRenderers();
    return true;
}

void Plot1800::Launch(Nobel* n) {
    nobels.push_back(n);
    if (engine::GameObject* go = n->nobeltrans.get()) go->SetActive(true);
    n->walk = StartCoroutine(MoveNobel(n));
}

void Plot1800::Release(Nobel* n) {
    if (engine::GameObject* go = n->nobeltrans.get()) {
        engine::SpawnPool* pool = engine::PoolManager::HasPools() ? engine::PoolManager::Get(poolname) : nullptr;
        if (!pool || !pool->Despawn(go)) go->SetActive(false);
    }
    n->anim = nullptr;
    n->nobeltrans = nullptr;
    n->time = 0;
    n->coin = 0;
    n->walk = {};
    nobels.erase(std::remove(nobels.begin(), nobels.end(), n), nobels.end());
    if (std::find(nobelPool.begin(), nobelPool.end(), n) == nobelPool.end()) nobelPool.push_back(n);
}

void Plot1800::PlotAction_Custom(PlotData& data) {
    for (int symbol : data.collectHits) {
        const auto at = std::find(data.collectSymbolId.begin(), data.collectSymbolId.end(), symbol);
        const int kind = static_cast<int>(at - data.collectSymbolId.begin());
        // A row with more symbols than noble kinds has nobody for the extra ones.
        if (at == data.collectSymbolId.end() || kind >= static_cast<int>(coinData.size()) ||
            kind >= static_cast<int>(maxtime.size()))
            continue;
        Nobel* n = TakeRecord();
        n->id = kind;
        n->coin = coinData[static_cast<std::size_t>(kind)];
        n->time = maxtime[static_cast<std::size_t>(kind)];
        if (!Spawn(n)) {
            nobelPool.push_back(n);
            continue;
        }
        if (engine::GameObject* go = n->nobeltrans.get()) go->transform()->SetLocalPosition({0, 0, 0});
        Launch(n);
    }
}

engine::Routine Plot1800::MoveNobel(Nobel* n) {
    engine::Ref<engine::GameObject> go = n->nobeltrans;
    if (!go) co_return;
    engine::Vector3 p = go->transform()->localPosition();
    go->transform()->SetLocalPosition(p);
    co_await engine::NextFrame{};
    float t = 0;
    bool left = true;
    const float allowed = static_cast<float>(n->time);
    while (t < allowed) {
        const float dt = Dt();
        if (left && p.x <= -areaWidth) left = false;
        else if (!left && p.x >= areaWidth) left = true;
        p.x += left ? -dt : dt;
        t += dt;
        engine::GameObject* g = go.get();
        if (!g) co_return;
        g->transform()->SetLocalPosition(p);
        co_await engine::NextFrame{};
    }
    co_await Leave(n, p);
}

engine::Routine Plot1800::MoveNobel_old(Nobel* n) {
    engine::Ref<engine::GameObject> go = n->nobeltrans;
    if (!go) co_return;
    engine::Vector3 p = go->transform()->localPosition();
    float t = 0;
    bool right = true;
    const float allowed = static_cast<float>(n->time);
    while (t < allowed) {
        // One leg: a unit's way at a unit a second.
        for (float leg = 0; leg < 1 && t < allowed;) {
            const float dt = Dt();
            p.x += right ? dt : -dt;
            leg += dt;
            t += dt;
            engine::GameObject* g = go.get();
            if (!g) co_return;
            g->transform()->SetLocalPosition(p);
            co_await engine::NextFrame{};
        }
        right = !right;
    }
    co_await Leave(n, p);
}

engine::Routine Plot1800::Leave(Nobel* n, engine::Vector3 p) {
    engine::Ref<engine::GameObject> go = n->nobeltrans;
    float v = 0;
    while (p.x > lastPosition) {
        v -= 3 * Dt();
        p.x += v;
        engine::GameObject* g = go.get();
        if (!g) co_return;
        g->transform()->SetLocalPosition(p);
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    if (n->nobeltrans.get() != go.get()) co_return;
    Release(n);
}

engine::Routine Plot1800::NobelDisappear(Nobel* n) {
    const engine::Ref<engine::GameObject> go = n->nobeltrans;
    co_await engine::NextFrame{};
    const engine::Animator* a = n->anim.get();
    co_await engine::WaitForSeconds((a ? a->GetCurrentAnimatorStateInfo(0).length : 0) + 1);
    if (n->nobeltrans.get() != go.get()) co_return;
    if (engine::GameObject* g = go.get()) g->SetActive(false);
    Release(n);
}

engine::Routine Plot1800::TextChangeCor(engine::Ref<engine::Text> text, int startval, int endval) {
    for (float s = 0; s < 1; s += Dt()) {
        const double at = startval + static_cast<double>(s) * (static_cast<double>(endval) - startval);
        if (engine::Text* t = text.get()) t->SetText(Lib::UtilString::MoneyFormat(static_cast<std::int64_t>(at)));
        co_await engine::NextFrame{};
    }
    if (engine::Text* t = text.get()) t->SetText(Lib::UtilString::MoneyFormat(endval));
}

// ----- The row's completion -----

engine::Routine Plot1800::PlotStart() { co_return; }
engine::Routine Plot1800::MoveAction(PlotData&, int) { co_return; }

engine::Routine Plot1800::MoveComplete(PlotData& data) {
    engine::Log::Warning("move complete");
    Plot_Common* common = commonPlot.get();
    const int level = common ? common->bonusLevel : 0;
    if (engine::Animator* b = bow.get()) {
        b->SetInteger("level", level + 1);
        b->SetTrigger("next");
        co_await engine::WaitForSeconds(b->GetCurrentAnimatorStateInfo(0).length);
    }
    if (level >= 0 && static_cast<std::size_t>(level) < trees.size())
        if (engine::Animator* tree = trees[static_cast<std::size_t>(level)].get()) tree->SetTrigger("next");
    common = commonPlot.get();
    // With every letter lit there is none left to light.
    if (common && common->bonusLevel < common->maxBonusLevel) common->BonusOn(data);
    // Only the walks stop: a noble already on its way out still goes back to the pool.
    const std::vector<Nobel*> dying = nobels;
    for (Nobel* n : dying) StopCoroutine(n->walk);
    StopCoroutine(countUp_);
    int total = 0;
    for (Nobel* n : dying) {
        if (engine::Animator* a = n->anim.get()) a->Play("die");
        total += n->coin;
        co_await engine::NextFrame{};
        StartCoroutine(NobelDisappear(n));
    }
    countUp_ = StartCoroutine(TextChangeCor(cointext, savedCoins, savedCoins + total));
    savedCoins += total;
    co_await engine::NextFrame{};
    // A noble that came while the others died keeps walking.
    std::erase_if(nobels, [&dying](Nobel* n) { return std::find(dying.begin(), dying.end(), n) != dying.end(); });
}

engine::Routine Plot1800::MoveBonus(PlotData&) {
    if (engine::Component* g = scatterBonus.get()) {
        if (g->gameObject()) g->gameObject()->SetActive(false);
        g->SetEnabled(false);
    }
    co_return;
}

// ----- Save and restore -----

Plot_Base::Json Plot1800::Export() {
    Saved saved;
    for (const Nobel* n : nobels) {
        SavedNobel& o = saved.nobels.emplace_back();
        o.index = n->id;
        o.coin = n->coin;
        o.time = n->time;
        const engine::GameObject* go = n->nobeltrans.get();
        o.pos.emplace(go ? go->transform()->localPosition() : engine::Vector3{});
    }
    return StageKernel::PlotSaved::Write(saved);
}

void Plot1800::Import(const Json& token) {
    Saved saved;
    StageKernel::PlotSaved::Read(token, saved, 1800);
    for (const SavedNobel& s : saved.nobels) {
        if (s.index < 0 || s.index >= static_cast<int>(coinData.size())) {
            engine::Log::Warning("stage 1800: saved noble of no kind " + std::to_string(s.index) + " left out");
            continue;
        }
        Nobel* n = TakeRecord();
        n->id = s.index;
        n->coin = s.coin;
        n->time = s.time;
        if (!Spawn(n)) {
            nobelPool.push_back(n);
            continue;
        }
        if (engine::GameObject* go = n->nobeltrans.get())
            go->transform()->SetLocalPosition(s.pos ? s.pos->Vector() : engine::Vector3{});
        Launch(n);
    }
}

// ----- Registration -----

void RegisterPlot1800(engine::ComponentRegistry& r) {
    using C = Plot1800;
    r.Register<C>("v1:Plot1800", [](engine::ComponentBuilder<C>& b) {
        b.Field("cointext", &C::cointext)
            .Field("parent", &C::parent)
            .Field("trees", &C::trees)
            .Field("bow", &C::bow)
            .Field("areaWidth", &C::areaWidth)
            .Field("nobelMask", &C::nobelMask)
            .Field("scatterBonus", &C::scatterBonus)
            .Method("Init", &C::Init);
    });
}

} // namespace Tarvo::StageScene::Play
