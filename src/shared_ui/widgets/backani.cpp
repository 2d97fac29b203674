#include "shared_ui/widgets/backani.h"

#include "engine/object/ComponentRegistry.h"
#include "shared_ui/widgets/WidgetComponents.h"

namespace Tarvo::Lib {

engine::Routine backani::HouseGen() {
    for (;;) {
        if (!objects.empty()) {
            if (current < 0 || static_cast<std::size_t>(current) >= objects.size()) current = 0;
            const engine::Ref<engine::Animator>& piece = objects[static_cast<std::size_t>(current)];
            if (engine::Animator* a = piece.get(); a && !a->gameObject()->activeSelf()) {
                a->gameObject()->SetActive(true);
                StartCoroutine(HideAfterPlay(piece));
                current = static_cast<std::size_t>(current) + 1 >= objects.size() ? 0 : current + 1;
            }
        }
        co_await engine::WaitForSeconds(anispeed != fast ? genTime : genTime / fast);
    }
}

engine::Routine backani::HideAfterPlay(engine::Ref<engine::Animator> piece) {
    const engine::Animator* a = piece.get();
    if (!a) co_return;
    const float speed = anispeed > 0 ? anispeed : 1;
    co_await engine::WaitForSeconds(a->GetCurrentAnimatorStateInfo(0).length / speed);
    if (engine::Animator* p = piece.get()) p->gameObject()->SetActive(false);
}

void backani::SpeedUp() {
    anispeed = fast;
    for (const auto& o : objects)
        if (engine::Animator* a = o.get()) a->speed = fast;
    if (engine::GameObject* l = lightback.get()) l->SetActive(true);
}

void backani::SpeedDown() {
    anispeed = 1;
    for (const auto& o : objects)
        if (engine::Animator* a = o.get()) a->speed = 1;
}

PlaneMesh backani::CreatePlaneMesh() {
    static constexpr std::array<int, 6> kTriangles{0, 1, 2, 2, 1, 3};
    PlaneMesh m;
    m.vertices = {engine::Vector3{2, 1, 0}, engine::Vector3{2, -1, 0}, engine::Vector3{-2, 2, 0},
                  engine::Vector3{-2, -2, 0}};
    m.uv = {engine::Vector2{1, 1}, engine::Vector2{1, 0}, engine::Vector2{0, 1}, engine::Vector2{0, 0}};
    m.triangles = kTriangles;
    return m;
}

void Registerbackani(engine::ComponentRegistry& registry) {
    registry.Register<backani>("backani", [](engine::ComponentBuilder<backani>& b) {
        b.Field("objects", &backani::objects)
            .Field("lightback", &backani::lightback)
            .Field("fast", &backani::fast)
            .Field("anispeed", &backani::anispeed)
            .Field("genTime", &backani::genTime);
        b.Method("SpeedUp", &backani::SpeedUp)
            .Method("SpeedDown", &backani::SpeedDown)
            .Method("HouseGen", &backani::StartHouseGen);
    });
}

} // namespace Tarvo::Lib
