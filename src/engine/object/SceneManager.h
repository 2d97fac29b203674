#pragma once
// Scenes: load by name (in place of the loaded ones, or added to them), unload, the active scene, and
// the loaded and unloaded callbacks. A load asked for in one frame happens at the start of the next;
// an asynchronous load may hold its activation (progress stops at 0.9) until allowed.
//
// A scene comes from a registered source (downloaded bundles) or from the built-in folder
// <data>/resources/scenes/<name>.json; built-in scenes have the build index of their place in
// <data>/resources/scenes/build.json, others -1. Templates by resource path come the same way from
// the template sources (the assets register theirs when they are made).

#include "engine/base/Result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

enum class LoadSceneMode { Single, Additive };

struct Scene {
    int handle = 0;
    std::string name;
    std::string path;
    int buildIndex = -1;
    bool isLoaded = false;
    [[nodiscard]] bool IsValid() const { return handle != 0; }
    friend bool operator==(const Scene& a, const Scene& b) { return a.handle == b.handle; }
};

// The text of a scene description and where it came from (for messages).
struct SceneText {
    std::string text;
    std::string origin;
    int buildIndex = -1;
    // For a template: told of each instance's root once it stands (the assets keep a bundle's instances).
    std::function<void(GameObject*)> onBuilt = {};
};

// Names one asynchronous load or unload.
class AsyncOperation {
public:
    AsyncOperation() = default;
    [[nodiscard]] float progress() const;
    [[nodiscard]] bool isDone() const;
    [[nodiscard]] bool failed() const;
    [[nodiscard]] std::string error() const;
    [[nodiscard]] bool allowSceneActivation() const;
    void SetAllowSceneActivation(bool allow) const;
    [[nodiscard]] bool valid() const { return id_ != 0; }

private:
    friend class SceneManager;
    explicit AsyncOperation(std::uint32_t engine, int id) : engine_(engine), id_(id) {}
    std::uint32_t engine_ = 0;
    int id_ = 0;
};

class SceneManager {
public:
    static constexpr int kDontDestroyOnLoad = -1;
    using SceneSource = std::function<std::optional<SceneText>(const std::string& name)>;
    using TemplateSource = std::function<std::optional<SceneText>(const std::string& path)>;
    using LoadedCallback = std::function<void(const Scene&, LoadSceneMode)>;
    using UnloadedCallback = std::function<void(const Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Sources are asked in the order added, before the built-in folder.
    int AddSceneSource(SceneSource source);
    void RemoveSceneSource(int id);
    // Template sources are asked in the order added; with none, <data>/resources/<path> (with or
    // without ".json" or ".txt") is read directly. A path that would leave the folder is refused.
    int AddTemplateSource(TemplateSource source);
    void RemoveTemplateSource(int id);

    AsyncOperation LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperation LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperation UnloadSceneAsync(const std::string& name);
    // At once, for tools and tests. The description's errors come back; nothing is loaded then.
    Result<Scene> LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    Result<Scene> LoadSceneFromText(const SceneText& text, const std::string& name, LoadSceneMode mode);
    Result<void> UnloadSceneNow(const std::string& name);

    [[nodiscard]] Scene GetActiveScene() const;
    bool SetActiveScene(const Scene& scene);
    [[nodiscard]] int ActiveSceneHandle() const { return active_; }
    [[nodiscard]] std::optional<Scene> GetSceneByName(const std::string& name) const;
    [[nodiscard]] std::optional<Scene> GetSceneByHandle(int handle) const;
    [[nodiscard]] int sceneCount() const { return static_cast<int>(scenes_.size()); }
    [[nodiscard]] Scene GetSceneAt(int index) const;
    [[nodiscard]] std::vector<GameObject*> GetRootGameObjects(const Scene& scene) const;

    int AddSceneLoaded(LoadedCallback cb);
    void RemoveSceneLoaded(int id);
    int AddSceneUnloaded(UnloadedCallback cb);
    void RemoveSceneUnloaded(int id);

    // The engine calls this at the start of each frame.
    void ProcessPending();

    // Finds a scene's text in the sources, then the built-in folder.
    [[nodiscard]] std::optional<SceneText> FindSceneText(const std::string& name) const;
    // Finds a template's text by resource path ("prefabs/Highlight").
    [[nodiscard]] std::optional<SceneText> FindTemplateText(const std::string& path) const;

private:
    friend class AsyncOperation;
    struct Op {
        int id;
        bool unload;
        std::string name;
        LoadSceneMode mode;
        bool allow = true;
        bool started = false;
        bool done = false;
        float progress = 0;
        std::string error;
        std::optional<SceneText> text;
    };
    template <class F>
    struct Listener {
        int id;
        F fn;
    };

    Op* FindOp(int id);
    const Op* FindOp(int id) const;
    AsyncOperation Queue(bool unload, const std::string& name, LoadSceneMode mode, bool allow);
    void DestroySceneObjects(int handle);
    void FireLoaded(const Scene& scene, LoadSceneMode mode);
    void FireUnloaded(const Scene& scene);
    int BuildIndexOf(const std::string& name) const;

    Engine& engine_;
    std::vector<Scene> scenes_;
    int active_ = 0;
    int nextHandle_ = 1;
    std::vector<Op> ops_;
    int nextOp_ = 1;
    std::vector<std::pair<int, SceneSource>> sources_;
    std::vector<std::pair<int, TemplateSource>> templateSources_;
    int nextSource_ = 1;
    std::vector<Listener<LoadedCallback>> loaded_;
    std::vector<Listener<UnloadedCallback>> unloaded_;
    int nextListener_ = 1;
};

} // namespace engine
