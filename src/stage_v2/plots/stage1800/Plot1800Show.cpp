// What stage 1800's strip shows: a noble's masked look and colour, the fruit and treasures flying into
// the coin meter at a completion, the meter's count-up, and the dormant rich-noble walk.
#include <algorithm>

#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteSkin.h"
#include "engine/tween/Tweens.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/stage1800/Plot1800.h"

namespace Tarvo::StageScene_v2::Play {

void Plot1800::SetNobleScale() {
    noblescaleVec = {noblescale, noblescale, 1};
    noblescalerev = {-noblescale, noblescale, 1};
}

void Plot1800::DressNoble(engine::GameObject* go, int kind) {
    if (!go) return;
    std::vector<engine::Renderer*> renderers;
    go->AppendComponentsInChildren(renderers, true);
    if (!maskMaterials.empty())
        for (engine::Renderer* r : renderers) r->SetSharedMaterials(maskMaterials);
    if (nobleMask) nobleMask->RefreshRenderers();
    // The rich noble keeps its one look.
    if (kind < 0 || kind > 2) return;
    const std::string colour = NextColor(kind);
    if (colour.empty()) return;
    for (engine::Renderer* r : renderers)
        if (auto* skin = dynamic_cast<engine::SpriteSkin*>(r)) {
            skin->SetMeshVariant(colour);
            break;
        }
}

// ----- The meter -----

void Plot1800::CountMeter(int end, bool replace) {
    if (textchangeCor.IsRunning()) {
        if (!replace) return;
        StopCoroutine(textchangeCor);
    }
    textchangeCor = StartCoroutine(MeterCount(end));
}

engine::Routine Plot1800::MeterCount(int end) {
    const float d = static_cast<float>(end - static_cast<int>(currentval));
    while (currentval < static_cast<float>(end)) {
        if (engine::Text* t = cointext.get()) t->SetText(Lib::UtilString::MoneyFormat(static_cast<int>(currentval)));
        currentval += engine::Time::smoothDeltaTime() * d;
        co_await engine::NextFrame{};
    }
    currentval = static_cast<float>(end);
    if (engine::Text* t = cointext.get()) t->SetText(Lib::UtilString::MoneyFormat(end));
    textchangeCor = {};
}

// ----- A completion's show -----

engine::Routine Plot1800::FruitShow(int kind) {
    engine::SpawnPool* pool = engine::PoolManager::Get(winpool);
    const engine::Ref<engine::GameObject> fruit = pool ? pool->Spawn("fruit" + std::to_string(kind), fruitParent.get())
                                                       : nullptr;
    if (fruit) {
        fruit->transform()->SetLocalPosition({R() * 2 * areaWidth - areaWidth, 0, 0});
        fruit->SetActive(true);
    }
    co_await engine::WaitForSeconds(0.5f);
    if (fruit && cointext) StartCoroutine(CollectEffect(fruit->transform()->position(), cointext->gameObject()));
    co_await engine::WaitForSeconds(0.5f);
    CountMeter(sbm, false);
    if (fruit)
        if (engine::Animator* a = fruit->GetComponent<engine::Animator>()) a->Play("disappear");
    co_await engine::WaitForSeconds(0.5f);
    if (engine::GameObject* f = fruit.get()) {
        if ((pool = engine::PoolManager::Get(winpool))) pool->Despawn(f);
        f->SetActive(false);
    }
}

engine::Routine Plot1800::TreasureFlight(Noble* n, int w) {
    const float s = 1 + (R() - 0.5f) * 0.2f;
    const engine::Ref<engine::GameObject> from = n->treasuretrans;
    engine::Vector3 at = from ? from->transform()->position() : engine::Vector3{};
    co_await engine::WaitForSeconds(0.5f);
    if (from) at = from->transform()->position();
    engine::SpawnPool* pool = engine::PoolManager::Get(winpool);
    const engine::Ref<engine::GameObject> t = pool ? pool->Spawn(std::to_string(n->id), parent.get()) : nullptr;
    if (t) {
        t->transform()->SetPosition(at);
        t->transform()->SetLocalScale({noblescale, noblescale, 1});
        t->SetActive(true);
    }
    co_await engine::WaitForSeconds(0.5f);
    if (t && cointext) {
        engine::Tweens::Scale(t->transform(), 0, s);
        co_await engine::Tweens::Move(t->transform(), cointext->transform()->position(), s);
    } else {
        // Without its treasure to show the coins still reach the meter.
        co_await engine::WaitForSeconds(s);
    }
    sbm += w;
    if (StageSceneData* sd = sData.get(); sd && sd->nStep == -1) sd->TakeMoney(static_cast<float>(w));
    CountMeter(sbm, true);
    if (engine::GameObject* g = t.get())
        if ((pool = engine::PoolManager::Get(winpool))) pool->Despawn(g);
}

engine::Routine Plot1800::Disappear(Noble* n) {
    const engine::Ref<engine::GameObject> go = n->nobletrans;
    co_await engine::NextFrame{};
    const engine::Animator* a = n->anim.get();
    co_await engine::WaitForSeconds((a ? a->GetCurrentAnimatorStateInfo(0).length : 0) + 1);
    if (n->nobletrans.get() != go.get()) co_return;
    if (engine::GameObject* g = go.get()) g->SetActive(false);
    ReleaseNoble(n);
}

engine::Routine Plot1800::ShowCoinAdd(int amount) {
    co_await engine::WaitForSeconds(1);
    if (engine::Text* t = coinAddText.get()) {
        t->SetText(Lib::UtilString::MoneyFormat(amount));
        t->gameObject()->SetActive(true);
    }
    co_await engine::WaitForSeconds(1);
    if (engine::Text* t = coinAddText.get()) t->gameObject()->SetActive(false);
}

engine::Routine Plot1800::CollectEffect(engine::Vector3 from, engine::Ref<engine::GameObject> to) {
    if (!engine::PoolManager::HasPools() || !engine::PoolManager::HasPool(effectPoolName)) co_return;
    engine::SpawnPool* pool = engine::PoolManager::Get(effectPoolName);
    engine::Camera* cam = engine::Camera::main();
    const engine::Ref<engine::GameObject> fx = pool->Spawn("collect", cam ? cam->gameObject() : nullptr);
    if (!fx) co_return;
    fx->SetActive(true);
    engine::ParticleSystem* ps = fx->GetComponentInChildren<engine::ParticleSystem>(true);
    if (ps) ps->Play();
    const engine::Vector3 scale = fx->transform()->localScale();
    fx->transform()->SetPosition(from);
    if (to) engine::Tweens::Move(fx->transform(), to->transform()->position(), 0.5f);
    engine::Tweens::Scale(fx->transform(), 0.1f, 0.5f);
    co_await engine::WaitForSeconds(0.5f);
    engine::GameObject* g = fx.get();
    if (!g) co_return;
    g->transform()->SetLocalScale(scale);
    if ((ps = g->GetComponentInChildren<engine::ParticleSystem>(true))) ps->Stop();
    g->SetActive(false);
    if ((pool = engine::PoolManager::Get(effectPoolName))) pool->Despawn(g);
}

// ----- The dormant rich noble -----

void Plot1800::RichAppear() {
    Noble* n = TakeRecord();
    n->id = 3;
    n->coin = coinData.size() > 3 ? coinData[3] : 0;
    n->time = maxtime.size() > 3 ? maxtime[3] : 0;
    n->speed = 1;
    engine::GameObject* go = SpawnNoble(n, richname, false);
    if (!go) {
        noblePool.push_back(n);
        return;
    }
    go->transform()->SetLocalPosition({startPosition, bottommax, 0});
    DressNoble(go, 3);
    nobles.push_back(n);
    SortNobles();
    go->SetActive(true);
    StartCoroutine(MoveRich(n));
}

engine::Routine Plot1800::MoveRich(Noble* n) {
    const engine::Ref<engine::GameObject> go = n->nobletrans;
    if (!go) co_return;
    engine::Vector3 p = go->transform()->localPosition();
    float walked = 0;
    bool left = true;
    while (walked < n->time) {
        co_await engine::NextFrame{};
        if (!go || n->nobletrans.get() != go.get()) co_return;
        if (Paused()) continue;
        const float dt = engine::Time::smoothDeltaTime();
        walked += dt;
        p.x += left ? -dt : dt;
        if (p.x <= -areaWidth) left = false;
        if (p.x >= areaWidth) left = true;
        go->transform()->SetLocalScale(left ? noblescaleVec : noblescalerev);
        go->transform()->SetLocalPosition(p);
    }
    go->transform()->SetLocalScale(noblescaleVec);
    float v = 0;
    while (p.x > lastPosition) {
        v -= 3 * engine::Time::smoothDeltaTime();
        p.x += v;
        go->transform()->SetLocalPosition(p);
        co_await engine::NextFrame{};
        if (!go || n->nobletrans.get() != go.get()) co_return;
    }
    ReleaseNoble(n);
}

} // namespace Tarvo::StageScene_v2::Play
