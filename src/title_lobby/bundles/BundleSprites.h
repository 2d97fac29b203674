#pragma once
// A loaded bundle's sprite sheets go into the engine's sprite atlas, so its scenes, templates and the
// lobby's pictures can name them. A sheet that does not read is logged and skipped.

namespace engine {
class AssetBundle;
}

namespace Tarvo::LobbyScene {

// The number of sprites added.
int AddBundleSprites(const engine::AssetBundle& bundle);

} // namespace Tarvo::LobbyScene
