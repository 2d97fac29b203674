#pragma once
// The root of a UI tree. A root canvas drawn over the screen (or in front of its render camera)
// sizes its rect to the screen divided by its scale factor, so its children lay out in canvas units;
// a world-space canvas keeps the rect it was given. The hit-tester reads canvases front to back by
// sorting order, then hierarchy order.

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"

#include <string>

namespace engine {

class ComponentRegistry;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    Canvas() = default;

    [[nodiscard]] RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    // The camera a camera-space canvas stands in front of (and that maps taps on a world-space one).
    [[nodiscard]] Camera* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Camera* camera);

    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    // A nested canvas sorts on its own only when it overrides; otherwise it draws with its parent.
    bool overrideSorting = false;
    float planeDistance = 100;
    float referencePixelsPerUnit = 100;

    // Canvas units per screen pixel's inverse: from a CanvasScaler on the object, else 1.
    [[nodiscard]] float scaleFactor() const;
    [[nodiscard]] bool isRootCanvas() const;
    [[nodiscard]] Canvas* rootCanvas() const;
    // The canvas whose sorting this one draws with (itself when root or overriding).
    [[nodiscard]] const Canvas* sortingCanvas() const;
    [[nodiscard]] RectTransform* rectTransform() const;
    // The rect's size in canvas units.
    [[nodiscard]] Vector2 size() const;

    // Sizes and places a root canvas for the current screen and camera. Runs when it is enabled,
    // when its mode or camera changes, and before each hit test.
    void RefreshRoot();
    // Screen pixels to the canvas root's space (world space for this canvas), through its camera.
    [[nodiscard]] Vector3 ScreenToWorld(Vector2 screen) const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    friend void RegisterCanvas(ComponentRegistry& registry);
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
};

// Registers the canvas type (part of RegisterEngineComponents).
void RegisterCanvas(ComponentRegistry& registry);

} // namespace engine
