/*
 * Joins the built-in resources and the loaded bundles into one set of assets, and serves the scene
 * manager from it through callbacks set up in the constructor. Plain and asynchronous loads both
 * end in AddBundle, which replaces a bundle of the same name and empties the cache of made assets.
 * Asynchronous loads wait in loads_ until the input-phase hook steps them, and the requests handed
 * out share that state. Objects built from bundle templates are recorded by bundle name, so
 * UnloadBundle can find them later.
 */
#include "engine/assets/Assets.h"

#include "engine/assets/BundleLoadState.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"

#include <algorithm>
#include <cassert>

namespace engine {

// The callbacks capture this, so they must not be called once the object is gone. A setting of
// zero or less becomes 1 byte per frame, since the cast to size_t would turn a negative number
// into a huge one.
Assets::Assets(Engine& engine)
    : bundleBytesPerFrame(
          static_cast<std::size_t>(std::max(1LL, Settings::GetInt("bundle_bytes_per_frame", 4LL << 20)))),
      engine_(engine) {
    // Scenes of loaded bundles load by name, before the built-in ones.
    sceneSource_ = engine_.scenes().AddSceneSource([this](const std::string& name) -> std::optional<SceneText> {
        // The list is walked from its end, so of two bundles with the scene the one nearer the end
        // wins; a text that does not load passes the search on to the next.
        for (auto it = resources_.Bundles().rbegin(); it != resources_.Bundles().rend(); ++it) {
            const auto& bundle = *it;
            const std::string path = "scenes/" + name + ".json";
            if (bundle->Contains(path) && bundle->TypeOf(path) == AssetType::Scene) {
                if (auto text = bundle->LoadText(path)) return SceneText{*text, bundle->Source() + ":" + path, -1, {}};
            }
        }
        return std::nullopt;
    });
    templateSource_ = engine_.scenes().AddTemplateSource([this](const std::string& path) -> std::optional<SceneText> {
        auto text = Text(path);
        if (!text) return std::nullopt;
        SceneText found{std::move(*text), path, -1, {}};
        if (auto bundle = TemplateBundle(path)) {
            // Kept so that unloading the bundle with its objects can take them.
            found.onBuilt = [this, name = bundle->Name()](GameObject* root) {
                auto& list = instances_[name];
                // Objects destroyed since the last build are dropped here, so the list does not
                // grow with every instance ever made.
                std::erase_if(list, [](const Ref<GameObject>& r) { return !r; });
                list.emplace_back(root);
            };
        }
        return found;
    });
    loadHook_ = engine_.AddFrameHook(FramePhase::Input, [this](float, float) { StepLoads(); });
}

Assets::~Assets() {
    if (Engine::Current() == &engine_) {
        engine_.scenes().RemoveSceneSource(sceneSource_);
        engine_.scenes().RemoveTemplateSource(templateSource_);
        engine_.RemoveFrameHook(loadHook_);
    }
    // Requests that outlive the engine read as failed, never as loading for ever.
    for (auto& load : loads_) {
        load->done = true;
        load->progress = 1;
        load->error = "asset bundle " + load->path + ": the engine ended before it loaded";
    }
}

// Only queues the load: even a file that cannot be opened is reported from a later StepLoads,
// through the request.
AssetBundleRequest Assets::LoadBundleAsync(const std::string& path, std::optional<std::uint32_t> expectedCrc) {
    auto load = std::make_shared<detail::BundleLoadState>();
    load->path = path;
    load->expectedCrc = expectedCrc;
    loads_.push_back(load);
    return AssetBundleRequest(std::move(load));
}

void Assets::StepLoads() {
    if (loads_.empty()) return;
    // Copied: a finished load may start another from a listener of the log.
    const auto loads = loads_;
    for (const auto& load : loads) Step(*load);
    std::erase_if(loads_, [](const auto& l) { return l->done; });
}

void Assets::Step(detail::BundleLoadState& load) {
    if (load.done) return;
    const auto finish = [&](std::string error) {
        load.file.close();
        load.done = true;
        load.progress = 1;
        load.error = std::move(error);
        if (!load.error.empty()) Log::Error(load.error);
    };
    // Opening at the end lets tellg give the size; the first slice is read in this same step.
    if (!load.opened) {
        load.opened = true;
        load.file.open(load.path, std::ios::binary | std::ios::ate);
        if (!load.file) return finish("asset bundle " + load.path + ": cannot open the file");
        const auto end = load.file.tellg();
        if (end < 0) return finish("asset bundle " + load.path + ": cannot read the file");
        load.size = static_cast<std::size_t>(end);
        load.file.seekg(0);
        load.bytes.reserve(load.size);
    }
    // Each load gets its own slice. With 4 MiB a frame a 10 MiB file takes 4, 4 and 2, showing
    // 0.36, 0.72 and then 1. The limit is a public field, so a 0 set there still reads 1 byte; an
    // empty file wants 0 and goes straight to the check.
    const std::size_t want = std::min(std::max<std::size_t>(1, bundleBytesPerFrame), load.size - load.bytes.size());
    if (want > 0) {
        const std::size_t at = load.bytes.size();
        load.bytes.resize(at + want);
        load.file.read(load.bytes.data() + at, static_cast<std::streamsize>(want));
        if (static_cast<std::size_t>(load.file.gcount()) != want)
            return finish("asset bundle " + load.path + ": the file ended early while reading");
    }
    if (load.bytes.size() < load.size) {
        load.progress = 0.9f * static_cast<float>(load.bytes.size()) / static_cast<float>(load.size);
        return;
    }
    // All in: checked whole, exactly as a plain load.
    AssetBundleLoad made = AssetBundle::LoadFromMemory(std::move(load.bytes), load.path, load.expectedCrc);
    load.bytes = {};
    if (!made.bundle) return finish(made.error.empty() ? "asset bundle " + load.path + " failed to load" : made.error);
    // The bundle is stored and added to the assets before finish sets done, so whoever sees done
    // without an error finds it in both places.
    load.bundle = made.bundle;
    AddBundle(made.bundle);
    finish({});
}

std::shared_ptr<const AssetBundle> Assets::TemplateBundle(const std::string& path) const {
    // A second Resources on the same root has had no bundles added, so this asks the built-in
    // folder alone.
    if (Resources(resources_.Root()).Exists(path)) return nullptr;
    for (const auto& b : resources_.Bundles())
        if (b->IsLoaded() && b->Contains(path)) return b;
    return nullptr;
}

std::vector<GameObject*> Assets::InstancesOf(const std::string& bundleName) const {
    std::vector<GameObject*> out;
    const auto it = instances_.find(bundleName);
    if (it == instances_.end()) return out;
    for (const auto& r : it->second)
        if (GameObject* o = r.get()) out.push_back(o);
    return out;
}

std::vector<std::shared_ptr<const AssetBundle>> Assets::AllLoadedBundles() const { return resources_.Bundles(); }

void Assets::UnloadAllBundles(bool unloadAllObjects) {
    // Names are copied first because UnloadBundle changes the list being walked.
    std::vector<std::string> names;
    for (const auto& b : resources_.Bundles()) names.push_back(b->Name());
    for (const auto& n : names) UnloadBundle(n, unloadAllObjects);
}

Result<std::shared_ptr<const AssetBundle>> Assets::LoadBundle(const std::string& path,
                                                              std::optional<std::uint32_t> expectedCrc) {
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
    // Removing first keeps names unique. instances_ is left as it is, so objects of the replaced
    // bundle stay recorded under the name and go with a later UnloadBundle that destroys objects.
    resources_.RemoveBundle(bundle->Name());
    // Assets made from the replaced bundle may have changed.
    loaded_.clear();
    resources_.AddBundle(std::move(bundle));
}

void Assets::UnloadBundle(const std::string& name, bool unloadAllObjects) {
    resources_.RemoveBundle(name);
    loaded_.clear();
    const auto it = instances_.find(name);
    if (it == instances_.end()) return;
    // The record is taken out before anything is destroyed and is gone even when the objects are
    // kept, so a second UnloadBundle will not destroy them.
    std::vector<Ref<GameObject>> made = std::move(it->second);
    instances_.erase(it);
    if (!unloadAllObjects) return;
    for (const auto& r : made)
        if (GameObject* o = r.get()) engine_.Destroy(o);
}

std::shared_ptr<const AssetBundle> Assets::FindBundle(const std::string& name) const {
    for (const auto& b : resources_.Bundles())
        if (b->Name() == name) return b;
    return nullptr;
}

std::optional<std::string> Assets::Text(const std::string& path) const { return resources_.LoadText(path); }

std::map<std::string, Assets::KindLoader, std::less<>>& Assets::Loaders() {
    // A function-local static is built on first use, so loaders can be registered while other
    // statics are still being set up.
    static std::map<std::string, KindLoader, std::less<>> table;
    return table;
}

void Assets::AddLoader(const std::string& kind, KindLoader loader) { Loaders().emplace(kind, std::move(loader)); }

bool Assets::HasLoader(std::string_view kind) { return Loaders().find(kind) != Loaders().end(); }

Result<std::shared_ptr<const void>> Assets::LoadAny(const std::string& kind, const std::type_index& type,
                                                    const std::string& path) {
    const auto loader = Loaders().find(kind);
    if (loader == Loaders().end()) return Error{"no loader for " + kind + " assets ('" + path + "')"};
    // Load casts the untyped pointer back to T on the strength of this test, so it comes before
    // the cache lookup. Debug builds stop at the assert; with NDEBUG the caller gets the error.
    assert(loader->second.type == type && "an asset kind is loaded as the type it was registered with");
    if (loader->second.type != type) return Error{kind + " '" + path + "' is asked for as another type"};
    // The kind is part of the key, so one path can be made as two kinds without either taking the
    // other's object.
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
