#pragma once
// A scrolling background made of pieces that come on in turn: each piece plays its state once and goes
// off again; SpeedUp runs the pieces and their spawning faster and lights the back light.

#include <array>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace Tarvo::Lib {

// A plane of four vertices as the background's pieces would draw it.
struct PlaneMesh {
    std::array<engine::Vector3, 4> vertices;
    std::array<engine::Vector2, 4> uv;
    std::array<int, 6> triangles;
};

class backani : public engine::Component {
public:
    backani() = default;

    std::vector<engine::Ref<engine::Animator>> objects;
    engine::Ref<engine::GameObject> lightback;
    int current = 0;
    float fast = 2;
    float anispeed = 1;
    float genTime = 0.35f;

    // Runs until the object stops.
    [[nodiscard]] engine::Routine HouseGen();
    void StartHouseGen() { StartCoroutine(HouseGen()); }
    void SpeedUp();
    void SpeedDown();
    [[nodiscard]] static PlaneMesh CreatePlaneMesh();

protected:
    void Start() override { current = 0; }

private:
    engine::Routine HideAfterPlay(engine::Ref<engine::Animator> piece);
};

} // namespace Tarvo::Lib
