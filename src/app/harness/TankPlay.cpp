#include "app/harness/TankPlay.h"

#include <vector>

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "stage_v2/plots/stage1500/Plot1500.h"

namespace Tarvo::StageScene_v2 {

namespace {

// A tap where the object shows on the screen.
bool TapAt(engine::Engine& engine, const engine::GameObject* target) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || !target || !target->activeInHierarchy()) return false;
    const engine::Vector3 s = camera->WorldToScreenPoint(target->transform()->position());
    engine.input().Tap({s.x, s.y});
    return true;
}

} // namespace

std::int64_t TankPayout(engine::Engine& engine) {
    const auto* tank = engine.FindObjectOfType<Play::Plot1500>();
    return tank ? static_cast<std::int64_t>(tank->currentCoin) + tank->currentBonusCoin : 0;
}

bool TankPlayer::Look(engine::Engine& engine) {
    if (++frame_ % kLookEvery != 0) return false;
    auto* tank = engine.FindObjectOfType<Play::Plot1500>();
    if (!tank || !tank->tuned) return false;
    const engine::GameObject* fish = tank->fish.get();
    // The dead fish pays once tapped; the player does not let it wait.
    if (tank->deadfish) {
        if (tank->isFinish || !TapAt(engine, fish)) return false;
        ++deadFishTaps_;
        return true;
    }
    const int roll = rnd_.Next(8);
    std::vector<const engine::GameObject*> good;
    for (const Play::Plot1500::Food* f : tank->foods)
        if (f->life >= 0 && f->obj && f->collider && f->collider->enabled()) good.push_back(f->obj.get());
    // One look in four: a good food first, if the tank holds one.
    if (roll < 2 && !good.empty()) {
        if (!TapAt(engine, good[static_cast<std::size_t>(rnd_.Next(static_cast<int>(good.size())))])) return false;
        ++foodTaps_;
        return true;
    }
    // One in eight: the fish itself, which startles it and hurries a swim.
    if (roll == 2 && fish && fish->activeInHierarchy()) {
        if (!TapAt(engine, fish)) return false;
        ++fishTaps_;
        return true;
    }
    return false;
}

} // namespace Tarvo::StageScene_v2
