#pragma once
// Keeps the picture at a fixed aspect ratio (16:9 unless the scene sets another) whatever the screen:
// the main camera's viewport becomes the largest rectangle of that ratio centred in it, a bar camera
// made on the spot clears everything else to black, and the canvases match the reference height on a
// wider screen and the width on a narrower one. It acts once, as it comes up.

#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"

namespace Tarvo::Lib {

class LetterBoxCamera : public engine::Component {
public:
    LetterBoxCamera() = default;

    engine::Vector2 ratio{16, 9};
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> letterBoxCamera; // made as the component comes up
    bool isWidth = false;                        // the screen is wider than the ratio
    std::vector<engine::Ref<engine::CanvasScaler>> scalers;
    // Width over height of the screen, taken by the run's first letter box and kept (0 until then).
    [[nodiscard]] static float& screenAspect();

    void CalculateAndSetAllCameraRatios();
    void CalculateAndSetCameraRatio(float width, float height, bool horizontalLetterbox);
    void SetCanvas();

protected:
    void Awake() override;
};

} // namespace Tarvo::Lib
