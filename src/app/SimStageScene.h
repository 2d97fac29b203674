#pragma once
// The stage scene of a stage bundle as the simulator's drivers take it: read from the bundle, and, once a
// driver has kept what it plays of it, brought up as a played stage comes up.

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Result.h"

namespace engine {
class AssetBundle;
class Engine;
} // namespace engine

namespace Tarvo::Sim {

struct StageSceneFile {
    std::shared_ptr<const engine::AssetBundle> bundle;
    std::string bundlePath;
    nlohmann::json scene; // with an array of objects
};

// `<data>/bundles/stage_<n>.zip` loaded and its `scenes/StageScene_<n>.json` parsed; the error names the
// bundle and what was wrong.
[[nodiscard]] engine::Result<StageSceneFile> ReadStageScene(const std::filesystem::path& data, int stage);

// Brings `scene` up under a name of its own (the bundle answers for the stage scene itself): behind the
// loading screen (the scene `loading`, which the stage may hear go) for `framesBehind` frames, then on
// its own for `framesAfter`. `what` names it in messages.
[[nodiscard]] engine::Result<void> BringUpStageScene(engine::Engine& engine, int stage, const nlohmann::json& scene,
                                                     const std::string& what, int framesBehind, int framesAfter,
                                                     const std::string& loading = "Loading");

} // namespace Tarvo::Sim
