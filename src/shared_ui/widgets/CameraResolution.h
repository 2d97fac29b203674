#pragma once
// Fits its own camera's viewport to a 9:16 area of the screen, once, as it comes up.

#include "engine/object/Component.h"

namespace Tarvo::Lib {

class CameraResolution : public engine::Component {
public:
    CameraResolution() = default;

protected:
    void Awake() override;
};

} // namespace Tarvo::Lib
