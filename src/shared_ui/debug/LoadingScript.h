#pragma once
// A stepping spinner: every timeStep seconds its image turns by oneStepAngle degrees about z.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Tarvo::Lib {

class LoadingScript : public engine::Component {
public:
    LoadingScript() = default;

    engine::Ref<engine::RectTransform> image;
    float timeStep = 0;
    float oneStepAngle = 0;
    float startTime = 0;

protected:
    void Start() override;
    void Update() override;
};

} // namespace Tarvo::Lib
