#pragma once
// The panel kind of cell highlight: a back panel and its shadow that swell and drift once per start. Its
// sprites are the stage's, named in the hub's highlight panel names.

#include <algorithm>
#include <string>
#include <type_traits>

#include "core/scene/UtilSprite.h"
#include "core/store/GlobalData.h"
#include "engine/object/Component.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "stage_kernel/reels/highlight/IEffect.h"

namespace Tarvo::StageKernel {

namespace highlight_detail {
constexpr int kHighlightLayer = 9;
constexpr float kSwellTime = 3.0f;
// -4/9: the parabola t (t - 3) scaled to reach 1 at the middle of the swell.
constexpr float kSwellCurve = -0.44444445f;

inline float OrthoInv() {
    const Lib::GlobalData* g = Lib::GlobalData::Instance();
    return g ? g->OrthoSizeInv : 0;
}
} // namespace highlight_detail

template <class Hub>
class Effect_Panel : public engine::Component, public IEffect {
public:
    engine::Ref<engine::SpriteRenderer> backPanel, shadow, backPanelFS;
    bool _isFS = false;
    engine::RoutineHandle panelHighlightCor;
    engine::Vector3 panelTargetPosition{};
    float width = 0, height = 0;
    int swells = 0; // panel passes started, for the stage's tools and tests

    // Needs a parent: the drift follows the parent's place across the reels.
    void Init(engine::Transform* parent, engine::Vector3 position) override;
    void StartHighlight() override;
    void StopHighlight() override;
    [[nodiscard]] float Width() const override { return width; }
    void Width(float w) override { width = w; }
    [[nodiscard]] float Height() const override { return height; }
    void Height(float h) override { height = h; }
    [[nodiscard]] engine::Transform* trans() override;
    [[nodiscard]] engine::Transform* GetHighlightPanel() { return trans(); }

private:
    engine::Routine PanelHighlight();
    engine::SpriteRenderer* MakePart(const char* name, const std::string& sprite, int order);
    bool started_ = false;
};

template <class Hub>
engine::SpriteRenderer* Effect_Panel<Hub>::MakePart(const char* name, const std::string& sprite, int order) {
    engine::GameObject* go = engine::GameObject::Create(name, gameObject());
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    Hub* sd = Hub::Instance();
    engine::Sprite found;
    if (sd && !sprite.empty() && sd->imageDic.TryGetValue(sprite, found)) r->SetSprite(found);
    (void)r->SetSortingLayerIndex(highlight_detail::kHighlightLayer);
    r->sortingOrder = order;
    Lib::UtilSprite::SetScale(r, highlight_detail::OrthoInv());
    return r;
}

template <class Hub>
void Effect_Panel<Hub>::Init(engine::Transform* parent, engine::Vector3 position) {
    const Hub* sd = Hub::Instance();
    using HighlightView = std::remove_cvref_t<decltype(sd->highlightPanelName)>;
    const HighlightView view = sd ? sd->highlightPanelName : HighlightView{};
    shadow = MakePart("shadow", view.shadow, -2);
    backPanel = MakePart("back", view.backPanel, -1);
    backPanelFS = view.backPanelFS.empty() ? backPanel : engine::Ref(MakePart("backFS", view.backPanelFS, -1));
    transform()->SetParent(parent, false);
    transform()->SetLocalScale({1, 1, 1});
    transform()->SetLocalPosition(position);
    if (parent && width != 0 && height != 0) {
        const float px = parent->localPosition().x;
        const float y = transform()->localPosition().y;
        panelTargetPosition = {width * 0.05f * (px / (width * 0.5f)) * 0.5f, height * 0.05f * (y / (height * 0.5f)), 0};
    } else {
        // Without a parent the panel swells in place.
        panelTargetPosition = {};
    }
    gameObject()->SetActive(false);
}

template <class Hub>
void Effect_Panel<Hub>::StartHighlight() {
    gameObject()->SetActive(true);
    if (started_) return;
    for (engine::SpriteRenderer* r : {backPanel.get(), shadow.get()})
        if (r) {
            r->transform()->SetLocalPosition({0, 0, 0});
            r->transform()->SetLocalScale({1, 1, 1});
        }
    started_ = true;
    ++swells;
    panelHighlightCor = StartCoroutine(PanelHighlight());
}

template <class Hub>
engine::Routine Effect_Panel<Hub>::PanelHighlight() {
    engine::Ref<Effect_Panel> self = this;
    const Lib::GlobalData* g = Lib::GlobalData::Instance();
    const engine::Vector3 offset = g ? g->CanvasToOrtho(10, -10, 0) : engine::Vector3{};
    const engine::Vector3 shadowTarget = offset + panelTargetPosition;
    float t = 0;
    while (t < highlight_detail::kSwellTime) {
        t += engine::Time::smoothDeltaTime();
        const float curve = highlight_detail::kSwellCurve * t * (t - highlight_detail::kSwellTime);
        const float s = 1 + 0.1f * curve;
        const float k = std::clamp(curve, 0.0f, 1.0f);
        if (engine::SpriteRenderer* b = self->backPanel.get()) {
            b->transform()->SetLocalScale({s, s, 0});
            b->transform()->SetLocalPosition({k * self->panelTargetPosition.x, k * self->panelTargetPosition.y, 0});
        }
        if (engine::SpriteRenderer* sh = self->shadow.get()) {
            sh->transform()->SetLocalScale({s, s, 0});
            sh->transform()->SetLocalPosition({k * shadowTarget.x, k * shadowTarget.y, 0});
        }
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
}

template <class Hub>
void Effect_Panel<Hub>::StopHighlight() {
    if (started_) StopCoroutine(panelHighlightCor);
    panelHighlightCor = {};
    started_ = false;
    gameObject()->SetActive(false);
}

template <class Hub>
engine::Transform* Effect_Panel<Hub>::trans() {
    engine::SpriteRenderer* b = backPanel.get();
    return b ? b->transform() : transform();
}

} // namespace Tarvo::StageKernel
