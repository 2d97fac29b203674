#pragma once
// What a stage scene does to the shared screen as it opens, whichever engine plays it: the top bar moved
// under the stage's top parent, and the shared canvases drawn by the stage's camera.

#include <initializer_list>

namespace engine {
class Camera;
class GameObject;
class Transform;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageKernel {

// Shows the top canvas and puts the top bar under `topParent` at scale 1, anchored at (0, 0), 77 high.
void PlaceTopBar(Lib::GlobalData& gd, engine::Transform* topParent);

// Each canvas object given (absent ones skipped) draws with `camera`.
void PointCanvasesAt(std::initializer_list<engine::GameObject*> canvases, engine::Camera* camera);

} // namespace Tarvo::StageKernel
