#pragma once
// The prefab kind of cell highlight: an object with its own animation that is only shown and hidden.

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "stage_kernel/reels/highlight/IEffect.h"

namespace Tarvo::StageKernel {

class Effect_Prefab : public engine::Component, public IEffect {
public:
    using OnTimeEnd = std::function<void()>;
    std::vector<OnTimeEnd> OnPlayFinish;
    engine::Ref<engine::Animator> thisAnimation;
    float endTime = 0;
    std::string clipName;
    float width = 0, height = 0;

    void Init(engine::Transform*, engine::Vector3) override {}
    void StartHighlight() override;
    void StartHighlight(bool) {}
    void StopHighlight() override;
    void CheckEndTime();
    [[nodiscard]] float Width() const override { return width; }
    void Width(float w) override { width = w; }
    [[nodiscard]] float Height() const override { return height; }
    void Height(float h) override { height = h; }
    [[nodiscard]] engine::Transform* trans() override { return transform(); }

protected:
    void Awake() override;
};

} // namespace Tarvo::StageKernel
