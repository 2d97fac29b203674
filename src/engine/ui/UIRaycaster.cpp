#include "engine/ui/UIRaycaster.h"

#include "engine/object/Engine.h"
#include "engine/object/TreeWalk.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {

struct Candidate {
    Graphic* graphic;
    const Canvas* canvas; // the canvas whose space it lies in
    bool overlay;
    int layer;
    int order;
    int canvasIndex; // hierarchy order of its sorting canvas
    int index;       // hierarchy order of the graphic
};

struct Walker {
    std::vector<Candidate> out;
    std::vector<std::pair<const Canvas*, int>> canvasOrder;
    int counter = 0;

    int IndexOf(const Canvas* c) {
        for (auto& [canvas, i] : canvasOrder)
            if (canvas == c) return i;
        return -1;
    }

    // The nearest enabled canvas on the object or above it: the walk visits parents first, so each
    // one found here was already seen (and its root refreshed).
    static const Canvas* CanvasOf(const GameObject& o) {
        for (const GameObject* a = &o; a; a = a->parent())
            if (const Canvas* c = a->GetComponent<Canvas>(); c && c->enabled()) return c;
        return nullptr;
    }

    void Visit(GameObject& o) {
        const int here = counter++;
        if (Canvas* c = o.GetComponent<Canvas>(); c && c->enabled()) {
            canvasOrder.emplace_back(c, here);
            if (c->isRootCanvas()) c->RefreshRoot(); // the screen may have changed size
        }
        const Canvas* current = CanvasOf(o);
        if (!current) return;
        for (Graphic* g : o.GetComponents<Graphic>()) {
            if (!g->enabled() || !g->raycastTarget) continue;
            const Canvas* sorting = current->sortingCanvas();
            const Canvas* root = current->rootCanvas();
            out.push_back({g, current,
                           root->renderMode() == RenderMode::ScreenSpaceOverlay ||
                               (root->renderMode() == RenderMode::ScreenSpaceCamera && !root->worldCamera()),
                           std::max(0, SortingLayer::IndexOf(sorting->sortingLayerName)), sorting->sortingOrder,
                           IndexOf(sorting), here});
        }
    }
};

} // namespace

std::vector<UIRaycaster::Hit> UIRaycaster::RaycastAll(Vector2 screenPoint) {
    std::vector<Hit> hits;
    Engine* e = Engine::Current();
    if (!e) return hits;
    Walker w;
    const std::vector<GameObject*> roots = e->roots(); // a refresh may not change them, but be safe
    ForEachInTree(roots, [&w](GameObject& o) {
        if (o.IsDestroyed() || !o.activeInHierarchy()) return TreeStep::SkipChildren;
        w.Visit(o);
        return TreeStep::Continue;
    });
    std::stable_sort(w.out.begin(), w.out.end(), [](const Candidate& a, const Candidate& b) {
        if (a.overlay != b.overlay) return a.overlay;
        if (a.layer != b.layer) return a.layer > b.layer;
        if (a.order != b.order) return a.order > b.order;
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
        return a.index > b.index;
    });
    for (const Candidate& c : w.out) {
        GameObject* go = c.graphic->gameObject();
        const RectTransform* rt = c.graphic->rectTransform();
        if (!rt || !CanvasGroup::BlocksRaycastsAt(go)) continue;
        if (!rt->ContainsWorldPoint(c.canvas->ScreenToWorld(screenPoint))) continue;
        hits.push_back({c.graphic, go});
    }
    return hits;
}

GameObject* UIRaycaster::Raycast(Vector2 screenPoint) {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().object;
}

void UIRaycaster::Install(Engine& engine) {
    engine.input().SetRaycaster([](Vector2 p) { return Raycast(p); });
}

namespace {

// Made with the first canvas of an engine; its being there says the hit-tester went in.
struct RaycasterInstalled : EngineSystem {};

} // namespace

void UIRaycaster::InstallOnce(Engine& engine) {
    if (engine.FindSystem<RaycasterInstalled>()) return;
    (void)engine.System<RaycasterInstalled>();
    Install(engine);
}

} // namespace engine
