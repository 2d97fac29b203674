/*
 * Keeps the list of loaded scenes and turns requests by name into loads and unloads. LoadScene,
 * LoadSceneAsync and UnloadSceneAsync only append an Op to ops_; ProcessPending later carries it
 * out through LoadSceneFromText or UnloadSceneNow, which can also be called directly. An
 * AsyncOperation holds just an engine serial and an op id and looks the Op up at each call, so it
 * still answers after the Op is gone. Listeners may call back into the manager while it works, so
 * the queue and listener loops use indices and copies instead of references.
 */
#include "engine/object/SceneManager.h"

#include "engine/base/Log.h"
#include "engine/base/SafePath.h"
#include "engine/object/Application.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// An empty file gives an empty string; nullopt means only that the file could not be opened.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Refuses ".." anywhere in the name, so "a..b" fails as well as "../a".
bool SafeName(const std::string& name) {
    return !name.empty() && name.find("..") == std::string::npos && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// Op ids start at 1 in each manager, so the serial check keeps a handle from one engine from
// matching an unrelated op of another.
SceneManager* ManagerOf(std::uint32_t engine) {
    Engine* e = Engine::Current();
    return e && e->serial() == engine ? &e->scenes() : nullptr;
}

} // namespace

// ---- async operations -------------------------------------------------------------------------------

float AsyncOperation::progress() const {
    // An op that cannot be found counts as finished: progress 1, done, no error. A default-made
    // handle reads the same, because id 0 is never issued.
    auto* m = ManagerOf(engine_);
    auto* op = m ? m->FindOp(id_) : nullptr;
    return op ? op->progress : 1.0f;
}
bool AsyncOperation::isDone() const {
    auto* m = ManagerOf(engine_);
    auto* op = m ? m->FindOp(id_) : nullptr;
    return !op || op->done;
}
bool AsyncOperation::failed() const {
    auto* m = ManagerOf(engine_);
    auto* op = m ? m->FindOp(id_) : nullptr;
    return op && !op->error.empty();
}
std::string AsyncOperation::error() const {
    auto* m = ManagerOf(engine_);
    auto* op = m ? m->FindOp(id_) : nullptr;
    return op ? op->error : std::string{};
}
bool AsyncOperation::allowSceneActivation() const {
    auto* m = ManagerOf(engine_);
    auto* op = m ? m->FindOp(id_) : nullptr;
    return !op || op->allow;
}
void AsyncOperation::SetAllowSceneActivation(bool allow) const {
    auto* m = ManagerOf(engine_);
    if (auto* op = m ? m->FindOp(id_) : nullptr) op->allow = allow;
}

// ---- manager ----------------------------------------------------------------------------------------

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    // The run starts in an empty scene, as a fresh player does before the title loads.
    Scene first;
    // Takes handle 1; 0 stays free to mean "no scene", which Scene::IsValid relies on.
    first.handle = nextHandle_++;
    first.name = "";
    first.isLoaded = true;
    scenes_.push_back(first);
    active_ = first.handle;
}

SceneManager::~SceneManager() = default;

int SceneManager::AddSceneSource(SceneSource source) {
    // Scene and template sources draw ids from the same counter, so an id given to the wrong
    // remove method matches nothing.
    const int id = nextSource_++;
    sources_.emplace_back(id, std::move(source));
    return id;
}

void SceneManager::RemoveSceneSource(int id) {
    std::erase_if(sources_, [id](const auto& s) { return s.first == id; });
}

int SceneManager::AddTemplateSource(TemplateSource source) {
    const int id = nextSource_++;
    templateSources_.emplace_back(id, std::move(source));
    return id;
}

void SceneManager::RemoveTemplateSource(int id) {
    std::erase_if(templateSources_, [id](const auto& s) { return s.first == id; });
}

std::optional<SceneText> SceneManager::FindTemplateText(const std::string& path) const {
    // One registered source is enough to turn the built-in folder off: when no source knows the
    // path, the answer is nullopt and the disk is not tried.
    if (!templateSources_.empty()) {
        for (auto& [id, source] : templateSources_)
            if (auto t = source(path)) return t;
        return std::nullopt;
    }
    // No assets yet, so no bundles: the built-in folder is all there is.
    if (!IsSafeEntryName(path) || path.back() == '/') return std::nullopt;
    // The path as given wins over the added endings: "prefabs/Highlight" is tried bare, then as
    // "prefabs/Highlight.json", then as "prefabs/Highlight.txt".
    for (const char* ending : {"", ".json", ".txt"}) {
        const std::string file = Application::DataPath() + "/resources/" + path + ending;
        // With the error code passed in, a missing or unreadable path gives false instead of
        // throwing. Directories are skipped too.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (auto text = ReadFile(file)) return SceneText{std::move(*text), path, -1};
    }
    return std::nullopt;
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    const auto text = ReadFile(Application::DataPath() + "/resources/scenes/build.json");
    if (!text) return -1;
    // The false argument turns parse exceptions off; malformed text gives a discarded value, which
    // fails the array test below and ends as -1.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_array()) return -1;
    // The index is the position in the array, and entries that are not strings still take up a
    // place: in [7, "Stage"], "Stage" has index 1.
    for (std::size_t i = 0; i < doc.size(); ++i)
        if (doc[i].is_string() && doc[i].get<std::string>() == name) return static_cast<int>(i);
    return -1;
}

std::optional<SceneText> SceneManager::FindSceneText(const std::string& name) const {
    for (auto& [id, source] : sources_)
        if (auto t = source(name)) return t;
    // Sources have already seen the raw name by now. The check guards only the file path built
    // from it, so a source may serve "a/b" while the folder cannot.
    if (!SafeName(name)) return std::nullopt;
    const std::string path = Application::DataPath() + "/resources/scenes/" + name + ".json";
    auto text = ReadFile(path);
    if (!text) return std::nullopt;
    return SceneText{std::move(*text), path, BuildIndexOf(name)};
}

// The pointer goes stale as soon as ops_ grows or is erased from, so use it at once and do not
// keep it.
SceneManager::Op* SceneManager::FindOp(int id) {
    for (auto& op : ops_)
        if (op.id == id) return &op;
    return nullptr;
}

const SceneManager::Op* SceneManager::FindOp(int id) const {
    for (auto& op : ops_)
        if (op.id == id) return &op;
    return nullptr;
}

// Nothing is loaded or looked up here; an unknown name shows up as an error on the op once
// ProcessPending reaches it.
AsyncOperation SceneManager::Queue(bool unload, const std::string& name, LoadSceneMode mode, bool allow) {
    Op op;
    op.id = nextOp_++;
    op.unload = unload;
    op.name = name;
    op.mode = mode;
    op.allow = allow;
    ops_.push_back(std::move(op));
    return AsyncOperation(engine_.serial(), ops_.back().id);
}

AsyncOperation SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    return Queue(false, name, mode, true);
}

// Same as LoadScene. To hold the activation, the caller sets allowSceneActivation to false on the
// returned handle before the next ProcessPending.
AsyncOperation SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return Queue(false, name, mode, true);
}

AsyncOperation SceneManager::UnloadSceneAsync(const std::string& name) {
    // The mode is a filler; ProcessPending reads neither mode nor allow for an unload.
    return Queue(true, name, LoadSceneMode::Single, true);
}

void SceneManager::ProcessPending() {
    // Erasing comes before marking, so an op finished in call 5 is marked in call 6 and dropped in
    // call 7. After that failed() reads false and error() is empty, so a failure has to be read
    // before then.
    if (ops_.empty()) return; // the frames of a stage at play load nothing
    // Finished operations are kept one frame so that their handles read done, then dropped.
    std::erase_if(ops_, [](const Op& op) { return op.done && op.progress < 0; });
    for (auto& op : ops_)
        if (op.done) op.progress = -1; // next frame they go
    // The count is fixed up front: ops queued by callbacks during this pass wait for the next
    // call. Elements are reached by index because such a push may move the vector's storage.
    const std::size_t n = ops_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (ops_[i].done) continue;
        if (ops_[i].unload) {
            auto r = UnloadSceneNow(ops_[i].name);
            Op& op = ops_[i];
            if (!r) op.error = r.error();
            op.done = true;
            op.progress = 1;
            continue;
        }
        // The text is looked up once. A held op keeps it and does not search again when it is
        // allowed, and an op that is already allowed goes on to load in this same pass.
        if (!ops_[i].started) {
            ops_[i].started = true;
            ops_[i].text = FindSceneText(ops_[i].name);
            if (!ops_[i].text) {
                ops_[i].error = "scene '" + ops_[i].name + "' is not in any bundle or the built-in scenes";
                Log::Error(ops_[i].error);
                ops_[i].done = true;
                ops_[i].progress = 1;
                continue;
            }
            ops_[i].progress = 0.9f;
        }
        // Only this op waits; later ones in the queue still run, so a held load can be overtaken.
        if (!ops_[i].allow) continue; // held at 0.9 until allowed
        // Copies, because LoadSceneFromText takes references and a push to ops_ from a callback
        // would leave references into it dangling.
        const SceneText text = *ops_[i].text;
        const std::string name = ops_[i].name;
        const LoadSceneMode mode = ops_[i].mode;
        auto r = LoadSceneFromText(text, name, mode); // callbacks may queue more ops
        Op& op = ops_[i];
        if (!r) {
            op.error = r.error();
            Log::Error("scene '" + name + "' failed to load: " + r.error());
        }
        op.done = true;
        op.progress = 1;
    }
}

Result<Scene> SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    // Bypasses ops_, so it runs ahead of anything still queued.
    auto text = FindSceneText(name);
    if (!text) return Error{"scene '" + name + "' is not in any bundle or the built-in scenes"};
    return LoadSceneFromText(*text, name, mode);
}

Result<Scene> SceneManager::LoadSceneFromText(const SceneText& text, const std::string& name, LoadSceneMode mode) {
    Scene scene;
    // The handle is used up even if the build fails, so handles can have gaps.
    scene.handle = nextHandle_++;
    scene.name = name;
    scene.path = text.origin;
    scene.buildIndex = text.buildIndex;
    // Built aside first: a bad description leaves the loaded scenes as they were. In a single load the
    // old scenes go after the build and before the new objects wake.
    auto unloadOld = [this, &scene, mode] {
        if (mode != LoadSceneMode::Single) return;
        // The list is emptied before any listener runs, so during the unloaded callbacks
        // sceneCount is 0 and GetActiveScene returns an invalid Scene.
        std::vector<Scene> old;
        for (const Scene& s : scenes_)
            if (s.handle != scene.handle) old.push_back(s);
        scenes_.clear();
        for (const Scene& s : old) {
            engine_.DestroyScene(s.handle);
            Scene gone = s;
            gone.isLoaded = false;
            FireUnloaded(gone);
        }
        // Set inside the hook so that ActiveSceneHandle already names the new scene for the rest
        // of the build, although the scene joins scenes_ only after BuildScene returns.
        active_ = scene.handle;
    };
    auto built = SceneLoader::BuildScene(text.text, text.origin, scene.handle, unloadOld);
    if (!built) return Error{built.error()};
    scene.isLoaded = true;
    scenes_.push_back(scene);
    // An additive load leaves the active scene alone.
    if (mode == LoadSceneMode::Single) active_ = scene.handle;
    FireLoaded(scene, mode);
    return scene;
}

Result<void> SceneManager::UnloadSceneNow(const std::string& name) {
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        // Names need not be unique; the first match, the one loaded earliest, is unloaded.
        if (scenes_[i].name != name) continue;
        if (scenes_.size() == 1) return Error{"scene '" + name + "' is the only loaded scene and cannot be unloaded"};
        Scene gone = scenes_[i];
        scenes_.erase(scenes_.begin() + static_cast<std::ptrdiff_t>(i));
        // The single-scene refusal above guarantees that front() exists. With handles 1, 2, 3 and
        // 2 active, unloading 2 makes 1 active.
        if (active_ == gone.handle) active_ = scenes_.front().handle;
        engine_.DestroyScene(gone.handle);
        gone.isLoaded = false;
        FireUnloaded(gone);
        return {};
    }
    return Error{"scene '" + name + "' is not loaded"};
}

Scene SceneManager::GetActiveScene() const {
    for (const Scene& s : scenes_)
        if (s.handle == active_) return s;
    return {};
}

bool SceneManager::SetActiveScene(const Scene& scene) {
    // Matches by handle alone, so an outdated copy of a loaded scene works and one of an unloaded
    // scene gives false.
    for (const Scene& s : scenes_)
        if (s.handle == scene.handle) {
            active_ = s.handle;
            return true;
        }
    return false;
}

std::optional<Scene> SceneManager::GetSceneByName(const std::string& name) const {
    for (const Scene& s : scenes_)
        if (s.name == name) return s;
    return std::nullopt;
}

std::optional<Scene> SceneManager::GetSceneByHandle(int handle) const {
    for (const Scene& s : scenes_)
        if (s.handle == handle) return s;
    return std::nullopt;
}

Scene SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount()) return {};
    return scenes_[static_cast<std::size_t>(index)];
}

std::vector<GameObject*> SceneManager::GetRootGameObjects(const Scene& scene) const {
    std::vector<GameObject*> out;
    // Objects marked destroyed but not yet freed are left out.
    for (GameObject* r : engine_.roots())
        if (!r->IsDestroyed() && r->sceneHandle() == scene.handle) out.push_back(r);
    return out;
}

int SceneManager::AddSceneLoaded(LoadedCallback cb) {
    const int id = nextListener_++;
    loaded_.push_back({id, std::move(cb)});
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) {
    // Only the function is cleared; the entry stays so that indices hold while FireLoaded is
    // looping. FireLoaded erases it after its loop.
    for (auto& l : loaded_)
        if (l.id == id) l.fn = nullptr;
}

int SceneManager::AddSceneUnloaded(UnloadedCallback cb) {
    const int id = nextListener_++;
    unloaded_.push_back({id, std::move(cb)});
    return id;
}

void SceneManager::RemoveSceneUnloaded(int id) {
    for (auto& l : unloaded_)
        if (l.id == id) l.fn = nullptr;
}

void SceneManager::FireLoaded(const Scene& scene, LoadSceneMode mode) {
    // A listener may remove itself (or others) while it runs.
    const std::size_t n = loaded_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The copy keeps the callable alive if the listener removes itself or an added listener
        // moves the vector. Listeners added now lie beyond n and first run at the next load.
        auto fn = loaded_[i].fn;
        if (fn) fn(scene, mode);
    }
    std::erase_if(loaded_, [](const auto& l) { return !l.fn; });
}

void SceneManager::FireUnloaded(const Scene& scene) {
    const std::size_t n = unloaded_.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto fn = unloaded_[i].fn;
        if (fn) fn(scene);
    }
    std::erase_if(unloaded_, [](const auto& l) { return !l.fn; });
}

} // namespace engine
