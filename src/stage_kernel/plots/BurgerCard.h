#pragma once
// The burger plot's order card and burger stack, alike on both engines. A guest's child 1 is its order
// card: its last L children show the recipe's L pictures (a final 0 is the top bun), the children before
// them are hidden, and its child 0 holds the tick marks, whose last L tick the placed layers. A burger
// stack's children are its layers, bottom up; a layer drops from above and lands on the layers below it.
// Main thread only.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/containers/ImageDictionary.h"
#include "core/containers/IntArray2D.h"
#include "engine/base/Clock.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Tarvo::StageKernel::BurgerCard {

inline constexpr int kFinalIcon = 6; // the card picture of a final 0

// The recipes as the tuning lists them, each a row of layer codes.
inline std::vector<Lib::IntArray2D> Recipes(std::vector<std::vector<int>> rows) {
    std::vector<Lib::IntArray2D> recipes;
    for (auto& r : rows) {
        Lib::IntArray2D a;
        a.col = std::move(r);
        recipes.push_back(std::move(a));
    }
    return recipes;
}

inline engine::GameObject* Child(engine::Transform* t, int i) {
    if (!t || i < 0 || i >= t->childCount()) return nullptr;
    return t->GetChild(i)->gameObject();
}

// The picture key of layer n: the ingredient, or `ingredientCount` (the top bun) for a final 0.
inline int LayerKey(const Lib::IntArray2D& r, int n, int ingredientCount) {
    const int code = r.Item(n);
    return n == r.Length() - 1 && code == 0 ? ingredientCount : code;
}

// Where layer n lands: the height of the layers below it.
inline float Landing(const Lib::IntArray2D& r, int n, const std::vector<float>& sizes) {
    float landing = 0;
    for (int j = 0; j < n; ++j) {
        const int c = r.Item(j);
        if (c >= 0 && static_cast<std::size_t>(c) < sizes.size()) landing += sizes[static_cast<std::size_t>(c)];
    }
    return landing;
}

// The card of a recipe: its background by length, its pictures, the unused children and ticks hidden.
inline void FillCard(engine::Transform* card, const Lib::IntArray2D& r, const std::vector<engine::Sprite>& recipeBack,
                     const std::vector<engine::Sprite>& recipeSprites) {
    if (!card) return;
    const auto U = [](int i) { return static_cast<std::size_t>(i); };
    const int len = r.Length();
    if (auto* back = card->gameObject()->GetComponent<engine::SpriteRenderer>();
        back && len >= 2 && U(len - 2) < recipeBack.size())
        back->SetSprite(recipeBack[U(len - 2)]);
    const int n = card->childCount();
    for (int i = 1; i < n; ++i) {
        engine::GameObject* c = Child(card, i);
        const int icon = i - (n - len);
        if (!c) continue;
        if (icon < 0) {
            c->SetActive(false); // between the tick marks and the recipe's pictures
            continue;
        }
        c->SetActive(true);
        const int code = r.Item(icon);
        const int pic = icon == len - 1 && code == 0 ? kFinalIcon : code;
        if (auto* sr = c->GetComponent<engine::SpriteRenderer>(); sr && pic >= 0 && U(pic) < recipeSprites.size())
            sr->SetSprite(recipeSprites[U(pic)]);
    }
    if (engine::GameObject* ticks = Child(card, 0)) {
        const int hide = n - len - 1;
        for (int i = 0; i < hide && i < ticks->transform()->childCount(); ++i)
            if (engine::GameObject* t = Child(ticks->transform(), i)) t->SetActive(false);
    }
}

// The tick of layer n on the card.
inline void Tick(engine::Transform* card, int len, int n) {
    engine::GameObject* ticks = card ? Child(card, 0) : nullptr;
    if (engine::GameObject* t = ticks ? Child(ticks->transform(), card->childCount() - len - 1 + n) : nullptr)
        t->SetActive(true);
}

// The layer shows the image dictionary's picture of `key`.
inline void SetLayerSprite(engine::GameObject* layer, const Lib::ImageDictionary& images, int key) {
    engine::Sprite sprite;
    if (auto* sr = layer ? layer->GetComponent<engine::SpriteRenderer>() : nullptr;
        sr && images.TryGetValue(std::to_string(key), sprite))
        sr->SetSprite(sprite);
}

// The layer shown at `start`, falling ever faster (the elapsed time x `speed` a frame) onto `landing`.
inline engine::Routine Drop(engine::Ref<engine::GameObject> layer, float start, float landing, float speed) {
    if (!layer) co_return;
    layer->SetActive(true);
    layer->transform()->SetLocalPosition({0, start, 0});
    float t = 0;
    float y = start;
    while (y > landing) {
        t += engine::Time::smoothDeltaTime();
        y -= t * speed;
        if (!layer) co_return;
        layer->transform()->SetLocalPosition({0, std::max(y, landing), 0});
        if (y <= landing) break;
        co_await engine::NextFrame{};
    }
    if (layer) layer->transform()->SetLocalPosition({0, landing, 0});
}

} // namespace Tarvo::StageKernel::BurgerCard
