#pragma once
// The progress marks of the burger plot: one mark per order of the level, laid out along x around
// -0.55, at the tuning's places for the level's count where it has a row for it, else evenly spaced. A
// mark's parent object is the mark itself: it is placed and shown; the marks past the count are hidden.

#include <cstddef>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Tarvo::StageKernel::BurgerMarks {

// The evenly spaced places of `n` marks.
inline std::vector<float> DefaultMarkerX(int n) {
    std::vector<float> x;
    if (n <= 0) return x;
    if (n % 2 == 1) {
        const float f = 1.75f / static_cast<float>((n - 1) / 2 + 1);
        for (int i = 0; i < n; ++i) x.push_back(f * (static_cast<float>(i) - static_cast<float>(n - 1) / 2) - 0.55f);
    } else {
        const float d = 3.5f / static_cast<float>(n + 1);
        for (int i = 0; i < n; ++i) x.push_back(-2.3f + d * static_cast<float>(i + 1));
    }
    return x;
}

// Lays out the marks for `n` orders; with fewer marks than orders they stay as they are.
inline void LayOut(const std::vector<engine::Ref<engine::GameObject>>& progress,
                   const std::vector<std::vector<float>>& progressPos, int n) {
    const auto U = [](int i) { return static_cast<std::size_t>(i); };
    if (n < 0 || progress.size() < U(n)) return;
    const bool tuned = n >= 2 && progressPos.size() >= U(n + 1);
    const std::vector<float> x = tuned ? progressPos[U(n - 2)] : DefaultMarkerX(n);
    for (std::size_t i = 0; i < progress.size(); ++i) {
        engine::GameObject* m = progress[i].get();
        engine::Transform* parent = m && m->transform()->parent() ? m->transform()->parent() : nullptr;
        if (!parent) continue;
        if (i < U(n)) {
            engine::Vector3 p = parent->localPosition();
            if (i < x.size()) p.x = x[i];
            parent->SetLocalPosition(p);
        }
        parent->gameObject()->SetActive(i < U(n));
    }
}

} // namespace Tarvo::StageKernel::BurgerMarks
