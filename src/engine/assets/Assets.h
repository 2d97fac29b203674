#pragma once
// The engine's assets: built-in resources under <data>/resources and the loaded asset bundles behind
// them. Scenes of loaded bundles become loadable by name ("scenes/<name>.json" in a bundle); templates
// (SceneLoader::InstantiateResource) and controllers are found by path in the built-in folder first,
// then in the bundles. The assets build nothing: they are the scene manager's scene and template
// source. One per engine.

#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetBundle.h"
#include "engine/object/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/base/Result.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Assets : public EngineSystem {
public:
    explicit Assets(Engine& engine);
    ~Assets() override;

    [[nodiscard]] static Assets& Get() { return Engine::Get().System<Assets>(); }

    // Loads a bundle file and puts its assets behind the built-in ones. A bundle of the same name
    // already loaded is replaced only once the new one loaded whole.
    Result<std::shared_ptr<const AssetBundle>> LoadBundle(const std::string& path, std::optional<std::uint32_t> expectedCrc = {});
    void AddBundle(std::shared_ptr<const AssetBundle> bundle);
    void UnloadBundle(const std::string& name);
    [[nodiscard]] std::shared_ptr<const AssetBundle> FindBundle(const std::string& name) const;

    // A text asset by path ("StageScene/Play/Prefabs/LineControl", with or without ".json").
    [[nodiscard]] std::optional<std::string> Text(const std::string& path) const;
    // A shared animator controller by path, parsed once.
    Result<std::shared_ptr<const AnimatorController>> Controller(const std::string& path);

    [[nodiscard]] Resources& resources() { return resources_; }

private:
    Engine& engine_;
    Resources resources_;
    int sceneSource_ = 0;
    int templateSource_ = 0;
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
};

} // namespace engine
