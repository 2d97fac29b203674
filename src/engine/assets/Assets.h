#pragma once
// The engine's assets: built-in resources under <data>/resources and the loaded asset bundles behind
// them. Scenes of loaded bundles become loadable by name ("scenes/<name>.json" in a bundle); templates
// (SceneLoader::InstantiateResource) and assets of the registered kinds (animator controllers) are
// found by path in the built-in folder first, then in the bundles. The assets build nothing: they are
// the scene manager's scene and template source. One per engine.

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/Resources.h"
#include "engine/base/Result.h"
#include "engine/object/Engine.h"
#include "engine/object/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Assets : public EngineSystem {
public:
    explicit Assets(Engine& engine);
    ~Assets() override;

    [[nodiscard]] static Assets& Get() { return Engine::Get().System<Assets>(); }

    // Loads a bundle file and puts its assets behind the built-in ones. A bundle of the same name
    // already loaded is replaced only once the new one loaded whole.
    Result<std::shared_ptr<const AssetBundle>> LoadBundle(const std::string& path,
                                                          std::optional<std::uint32_t> expectedCrc = {});
    // The same over frames (see AssetBundleRequest); the bundle joins the assets when it is done.
    AssetBundleRequest LoadBundleAsync(const std::string& path, std::optional<std::uint32_t> expectedCrc = {});
    // Bytes of a bundle file read per frame by asynchronous loads: setting "bundle_bytes_per_frame",
    // default 4 MiB; at least 1.
    std::size_t bundleBytesPerFrame;
    void AddBundle(std::shared_ptr<const AssetBundle> bundle);
    // Takes the bundle's assets away. With unloadAllObjects, the objects made from its templates that
    // still stand are destroyed too (objects of scenes it held stay: they belong to their scenes).
    void UnloadBundle(const std::string& name, bool unloadAllObjects = false);
    void UnloadAllBundles(bool unloadAllObjects);
    [[nodiscard]] std::shared_ptr<const AssetBundle> FindBundle(const std::string& name) const;
    [[nodiscard]] std::vector<std::shared_ptr<const AssetBundle>> AllLoadedBundles() const;
    // The standing objects made from a bundle's templates (roots of each instance), oldest first.
    [[nodiscard]] std::vector<GameObject*> InstancesOf(const std::string& bundleName) const;

    // A text asset by path ("StageScene/Play/Prefabs/LineControl", with or without ".json").
    [[nodiscard]] std::optional<std::string> Text(const std::string& path) const;

    // Makes one kind of asset from its text and path; the error says what is wrong with it.
    template <class T>
    using Loader = std::function<Result<std::shared_ptr<const T>>(const std::string& text, const std::string& path)>;
    // The loader of a named kind ("animator controller"), for every engine. The floor that owns the
    // kind registers it at start-up; registering a kind again keeps the first loader.
    template <class T>
    static void RegisterLoader(const std::string& kind, Loader<T> loader);
    [[nodiscard]] static bool HasLoader(std::string_view kind);
    // An asset of a registered kind by path: made once, then shared until a bundle is added or
    // unloaded. A failure is not kept, so a later call tries again.
    template <class T>
    Result<std::shared_ptr<const T>> Load(const std::string& kind, const std::string& path);

    [[nodiscard]] Resources& resources() { return resources_; }

private:
    using AnyLoader =
        std::function<Result<std::shared_ptr<const void>>(const std::string& text, const std::string& path)>;
    struct KindLoader {
        std::type_index type;
        AnyLoader load;
    };
    static std::map<std::string, KindLoader, std::less<>>& Loaders();
    static void AddLoader(const std::string& kind, KindLoader loader);
    Result<std::shared_ptr<const void>> LoadAny(const std::string& kind, const std::type_index& type,
                                                const std::string& path);

    void StepLoads();
    void Step(detail::BundleLoadState& load);
    // The bundle a template path is taken from, or null when the built-in resources have it.
    [[nodiscard]] std::shared_ptr<const AssetBundle> TemplateBundle(const std::string& path) const;

    Engine& engine_;
    Resources resources_;
    int sceneSource_ = 0;
    int templateSource_ = 0;
    int loadHook_ = 0;
    std::vector<std::shared_ptr<detail::BundleLoadState>> loads_;
    std::map<std::string, std::vector<Ref<GameObject>>, std::less<>> instances_;        // by bundle name
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const void>> loaded_; // by kind and path
};

template <class T>
void Assets::RegisterLoader(const std::string& kind, Loader<T> loader) {
    AddLoader(kind, {std::type_index(typeid(T)),
                     [loader = std::move(loader)](const std::string& text,
                                                  const std::string& path) -> Result<std::shared_ptr<const void>> {
                         auto made = loader(text, path);
                         if (!made) return Error{made.error()};
                         return std::shared_ptr<const void>(made.value());
                     }});
}

template <class T>
Result<std::shared_ptr<const T>> Assets::Load(const std::string& kind, const std::string& path) {
    auto any = LoadAny(kind, std::type_index(typeid(T)), path);
    if (!any) return Error{any.error()};
    return std::static_pointer_cast<const T>(any.value());
}

} // namespace engine
