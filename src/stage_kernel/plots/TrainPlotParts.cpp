#include "stage_kernel/plots/TrainPlotParts.h"

#include "engine/base/Clock.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "shared_ui/widgets/AnimationEvent.h"

namespace Tarvo::StageKernel {

engine::Routine FlyCollect(engine::Ref<engine::SpriteRenderer> icon, const engine::Sprite* sprite, engine::Vector3 from,
                           engine::Vector3 to, float seconds) {
    engine::SpriteRenderer* i = icon.get();
    engine::Transform* flyer = i && i->transform()->parent() ? i->transform()->parent() : nullptr;
    if (!flyer) co_return;
    engine::Ref<engine::Transform> f(flyer);
    engine::Ref<engine::Transform> home(flyer->parent());
    if (engine::Camera* cam = engine::Camera::main()) flyer->SetParent(cam->transform());
    flyer->SetLocalScale({1, 1, 1});
    flyer->gameObject()->SetActive(true);
    if (sprite) i->SetSprite(*sprite);
    flyer->SetPosition(from);
    engine::Tweens::Move(flyer, to, seconds);
    engine::Tweens::Scale(flyer, 0.1f, seconds);
    co_await engine::WaitForSeconds(seconds);
    if (engine::Transform* fl = f.get()) {
        // The tweens end this frame after the routines: finish them first, or they undo the reset.
        engine::Tweens::Kill(fl, true);
        fl->gameObject()->SetActive(false);
        fl->SetLocalScale({1, 1, 1});
        fl->SetParent(home.get());
    }
}

engine::Animator* SpawnWalker(const std::string& poolName, const std::string& templateName, engine::GameObject* parent,
                              const engine::Sprite* head, std::function<void(engine::Ref<engine::Animator>)> onEvent) {
    engine::SpawnPool* pool = engine::PoolManager::HasPools() && engine::PoolManager::HasPool(poolName)
                                  ? engine::PoolManager::Get(poolName)
                                  : nullptr;
    engine::GameObject* go = pool ? pool->Spawn(templateName, parent) : nullptr;
    if (!go) return nullptr;
    if (auto* sr = go->GetComponent<engine::SpriteRenderer>(); sr && head) sr->SetSprite(*head);
    go->SetActive(true);
    auto* guest = go->GetComponent<engine::Animator>();
    if (!guest) guest = go->AddComponent<engine::Animator>();
    if (auto* relay = go->GetComponent<Lib::AnimationEvent>()) {
        relay->IntParamEvent.RemoveAllListeners();
        const engine::Ref<engine::Animator> g(guest);
        relay->IntParamEvent.AddListener([onEvent = std::move(onEvent), g] {
            if (onEvent) onEvent(g);
        });
    }
    return guest;
}

void MoveTrain(const std::deque<engine::Ref<engine::Transform>>& cars, float dx) {
    for (const auto& wagon : cars)
        if (engine::Transform* t = wagon.get()) {
            engine::Vector3 p = t->position();
            p.x += dx;
            t->SetPosition(p);
        }
}

bool LeaveTrack(std::deque<engine::Ref<engine::Transform>>& cars, std::vector<int>& kinds, float edge,
                const char* disableText) {
    if (cars.empty()) return false;
    engine::Transform* front = cars.front().get();
    if (front && front->position().x <= edge) return false;
    cars.pop_front();
    const int type = kinds.empty() ? -1 : kinds.front();
    if (!kinds.empty()) kinds.erase(kinds.begin());
    if (front) {
        if (type == 0) front->gameObject()->SetActive(false);
        else if (Train* t = front->gameObject()->GetComponent<Train>()) t->Disable();
        else front->gameObject()->SendMessage(disableText);
    }
    return true;
}

float LeftEdge(float half) {
    const engine::Camera* cam = engine::Camera::main();
    return cam ? -(cam->aspect() * (cam->orthographicSize + half)) : -half;
}

engine::Routine CountFsResult(engine::Ref<engine::Text> label, std::int64_t from, std::int64_t to,
                              std::function<void()> done) {
    const double end = static_cast<double>(to);
    double v = static_cast<double>(from);
    while (label && v < end) {
        v += static_cast<double>(engine::Time::smoothDeltaTime()) * (end - static_cast<double>(from));
        if (engine::Text* t = label.get())
            t->SetText(Lib::UtilString::MoneyFormat(static_cast<std::int64_t>(std::min(v, end))));
        co_await engine::NextFrame{};
    }
    if (engine::Text* t = label.get()) t->SetText(Lib::UtilString::MoneyFormat(to));
    if (done) done();
}

} // namespace Tarvo::StageKernel
