#include "engine/physics/Physics2D.h"

#include "engine/object/Engine.h"
#include "engine/object/Transform.h"
#include "engine/object/TreeWalk.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"

#include <algorithm>

namespace engine {

namespace {

struct Candidate {
    Collider2D* collider;
    int layer;
    int order;
    float z;
    int index; // hierarchy order
};

void SortKey(const GameObject* o, int& layer, int& order) {
    layer = 0;
    order = 0;
    if (const Renderer* r = o->GetComponent<Renderer>()) {
        layer = r->sortingLayerIndex();
        order = r->sortingOrder;
    }
    // A sorting group draws everything under it as one unit at its own place.
    for (const GameObject* a = o; a; a = a->parent())
        if (const SortingGroup* g = a->GetComponent<SortingGroup>(); g && g->isActiveAndEnabled()) {
            layer = g->sortingLayerIndex();
            order = g->sortingOrder;
            break;
        }
}

struct Walker {
    Vector2 point;
    int mask;
    std::vector<Candidate> out;
    int counter = 0;

    void Visit(GameObject* o) {
        const int here = counter++;
        const int layer = o->layer();
        if (layer != Physics2D::kIgnoreRaycastLayer && layer >= 0 && layer < 32 &&
            (static_cast<unsigned>(mask) & (1u << static_cast<unsigned>(layer))) != 0) {
            for (Collider2D* c : o->GetComponents<Collider2D>()) {
                if (c->IsDestroyed() || !c->enabled() || !c->OverlapPoint(point)) continue;
                Candidate k{c, 0, 0, o->transform()->position().z, here};
                SortKey(o, k.layer, k.order);
                out.push_back(k);
            }
        }
    }
};

std::vector<Candidate> Collect(Vector2 world, int layerMask) {
    Walker w{world, layerMask, {}};
    Engine* e = Engine::Current();
    if (!e) return {};
    const std::vector<GameObject*> roots = e->roots();
    ForEachInTree(roots, [&w](GameObject& o) {
        if (o.IsDestroyed() || !o.activeInHierarchy()) return TreeStep::SkipChildren;
        w.Visit(&o);
        return TreeStep::Continue;
    });
    std::stable_sort(w.out.begin(), w.out.end(), [](const Candidate& a, const Candidate& b) {
        if (a.layer != b.layer) return a.layer > b.layer;
        if (a.order != b.order) return a.order > b.order;
        if (a.z != b.z) return a.z < b.z;
        return a.index > b.index;
    });
    return std::move(w.out);
}

bool InViewport(const Camera& c, Vector2 p) {
    const float x0 = static_cast<float>(Screen::width()) * c.rect.x;
    const float y0 = static_cast<float>(Screen::height()) * c.rect.y;
    return p.x >= x0 && p.y >= y0 && p.x <= x0 + c.pixelWidth() && p.y <= y0 + c.pixelHeight();
}

// Made with the first collider of an engine; its being there says the hit-tester went in.
struct WorldRaycasterInstalled : EngineSystem {};

} // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 world, int layerMask) {
    std::vector<Collider2D*> out;
    for (const Candidate& c : Collect(world, layerMask)) out.push_back(c.collider);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 world, int layerMask) {
    const auto all = Collect(world, layerMask);
    return all.empty() ? nullptr : all.front().collider;
}

GameObject* Physics2D::Raycast(Vector2 screenPoint) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    std::vector<Camera*> cameras;
    for (Camera* c : e->FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
    for (const Camera* c : cameras) {
        if (!InViewport(*c, screenPoint)) continue;
        const Vector3 w = c->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
        if (Collider2D* hit = OverlapPoint({w.x, w.y}, c->cullingMask)) return hit->gameObject();
    }
    return nullptr;
}

void Physics2D::Install(Engine& engine) {
    engine.input().SetWorldRaycaster([](Vector2 p) { return Raycast(p); });
}

void Physics2D::InstallOnce(Engine& engine) {
    if (engine.FindSystem<WorldRaycasterInstalled>()) return;
    (void)engine.System<WorldRaycasterInstalled>();
    Install(engine);
}

} // namespace engine
