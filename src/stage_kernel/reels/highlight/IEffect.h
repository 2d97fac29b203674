#pragma once
// One kind of cell highlight as its Effect drives it.

#include "engine/base/Math.h"
#include "engine/object/Transform.h"

namespace Tarvo::StageKernel {

class IEffect {
public:
    virtual ~IEffect() = default;
    virtual void Init(engine::Transform* parent, engine::Vector3 position) = 0;
    virtual void StartHighlight() = 0;
    virtual void StopHighlight() = 0;
    [[nodiscard]] virtual float Width() const = 0;
    virtual void Width(float w) = 0;
    [[nodiscard]] virtual float Height() const = 0;
    virtual void Height(float h) = 0;
    [[nodiscard]] virtual engine::Transform* trans() = 0;
};

} // namespace Tarvo::StageKernel
