#include "engine/assets/Assets.h"

#include "engine/base/Log.h"
#include "engine/object/SceneManager.h"

#include <cassert>

namespace engine {

Assets::Assets(Engine& engine) : engine_(engine) {
    // Scenes of loaded bundles load by name, before the built-in ones.
    sceneSource_ = engine_.scenes().AddSceneSource([this](const std::string& name) -> std::optional<SceneText> {
        for (auto it = resources_.Bundles().rbegin(); it != resources_.Bundles().rend(); ++it) {
            const auto& bundle = *it;
            const std::string path = "scenes/" + name + ".json";
            if (bundle->Contains(path) && bundle->TypeOf(path) == AssetType::Scene) {
                if (auto text = bundle->LoadText(path)) return SceneText{*text, bundle->Source() + ":" + path, -1};
            }
        }
        return std::nullopt;
    });
    templateSource_ = engine_.scenes().AddTemplateSource([this](const std::string& path) -> std::optional<SceneText> {
        auto text = Text(path);
        if (!text) return std::nullopt;
        return SceneText{std::move(*text), path, -1};
    });
}

Assets::~Assets() {
    if (Engine::Current() == &engine_) {
        engine_.scenes().RemoveSceneSource(sceneSource_);
        engine_.scenes().RemoveTemplateSource(templateSource_);
    }
}

Result<std::shared_ptr<const AssetBundle>> Assets::LoadBundle(const std::string& path, std::optional<std::uint32_t> expectedCrc) {
    AssetBundleLoad load = AssetBundle::LoadFromFile(path, expectedCrc);
    if (!load.bundle) {
        Log::Error("asset bundle " + path + " failed to load: " + load.error);
        return Error{load.error};
    }
    std::shared_ptr<const AssetBundle> bundle = load.bundle;
    AddBundle(bundle);
    return bundle;
}

void Assets::AddBundle(std::shared_ptr<const AssetBundle> bundle) {
    if (!bundle) return;
    resources_.RemoveBundle(bundle->Name());
    // Assets made from the replaced bundle may have changed.
    loaded_.clear();
    resources_.AddBundle(std::move(bundle));
}

void Assets::UnloadBundle(const std::string& name) {
    resources_.RemoveBundle(name);
    loaded_.clear();
}

std::shared_ptr<const AssetBundle> Assets::FindBundle(const std::string& name) const {
    for (const auto& b : resources_.Bundles())
        if (b->Name() == name) return b;
    return nullptr;
}

std::optional<std::string> Assets::Text(const std::string& path) const { return resources_.LoadText(path); }

std::map<std::string, Assets::KindLoader, std::less<>>& Assets::Loaders() {
    static std::map<std::string, KindLoader, std::less<>> table;
    return table;
}

void Assets::AddLoader(const std::string& kind, KindLoader loader) { Loaders().emplace(kind, std::move(loader)); }

bool Assets::HasLoader(std::string_view kind) { return Loaders().find(kind) != Loaders().end(); }

Result<std::shared_ptr<const void>> Assets::LoadAny(const std::string& kind, const std::type_index& type, const std::string& path) {
    const auto loader = Loaders().find(kind);
    if (loader == Loaders().end()) return Error{"no loader for " + kind + " assets ('" + path + "')"};
    assert(loader->second.type == type && "an asset kind is loaded as the type it was registered with");
    if (loader->second.type != type) return Error{kind + " '" + path + "' is asked for as another type"};
    const auto key = std::make_pair(kind, path);
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
    auto text = Text(path);
    if (!text) return Error{kind + " '" + path + "' is not in the resources or any loaded bundle"};
    auto made = loader->second.load(*text, path);
    if (!made) return made;
    loaded_[key] = made.value();
    return made;
}

} // namespace engine
