#include "app/SimStageScene.h"

#include <optional>

#include "engine/assets/Assets.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneManager.h"

namespace Tarvo::Sim {

engine::Result<StageSceneFile> ReadStageScene(const std::filesystem::path& data, int stage) {
    StageSceneFile f;
    f.bundlePath = (data / "bundles" / ("stage_" + std::to_string(stage) + ".zip")).string();
    auto loaded = engine::Assets::Get().LoadBundle(f.bundlePath);
    if (!loaded) return engine::Error{loaded.error()};
    f.bundle = *loaded;
    const std::string scenePath = "scenes/StageScene_" + std::to_string(stage) + ".json";
    auto sceneText = f.bundle->LoadText(scenePath);
    if (!sceneText) return engine::Error{f.bundlePath + ": " + scenePath + " cannot be read"};
    f.scene = nlohmann::json::parse(*sceneText, nullptr, false);
    if (f.scene.is_discarded() || !f.scene.contains("objects") || !f.scene["objects"].is_array())
        return engine::Error{f.bundlePath + ": " + scenePath + " is not a scene"};
    return f;
}

engine::Result<void> BringUpStageScene(engine::Engine& engine, int stage, const nlohmann::json& scene,
                                       const std::string& what, int framesBehind, int framesAfter,
                                       const std::string& loading) {
    const std::string stageScene = "SimStage_" + std::to_string(stage);
    const std::string text = scene.dump();
    auto& scenes = engine.scenes();
    scenes.AddSceneSource(
        [stageScene, text, what, loading](const std::string& name) -> std::optional<engine::SceneText> {
            if (name == loading)
                return engine::SceneText{R"({"objects": [{"name": "LoadingScreen"}]})", "built-in loading screen", 1};
            if (name == stageScene) return engine::SceneText{text, what, 2};
            return std::nullopt;
        });
    if (auto behind = scenes.LoadSceneNow(loading); !behind) return engine::Error{behind.error()};
    if (auto up = scenes.LoadSceneNow(stageScene, engine::LoadSceneMode::Additive); !up)
        return engine::Error{up.error()};
    engine.RunFrames(framesBehind);
    if (auto gone = scenes.UnloadSceneNow(loading); !gone) return engine::Error{gone.error()};
    engine.RunFrames(framesAfter);
    return {};
}

} // namespace Tarvo::Sim
