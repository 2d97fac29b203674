#pragma once
// The engine context: every object, the frame loop, virtual time, input, routines and scenes of one
// game run. Tests make a fresh one per test; each object knows its own engine, and the game's statics
// reach the current one through Current().
//
// Frame order (Step): scene loads -> input -> Start of new components -> Update -> routines ->
// LateUpdate -> presentation hooks (tweens, animators) -> end-of-frame routines -> deferred destroys.

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Input.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/object/RoutineScheduler.h"
#include "engine/object/Transform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class SceneManager;

// A per-engine service that presentation floors attach (tweens, audio log, pools): made on first use
// by Engine::System<T>(), destroyed with the engine after its objects.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
};

namespace detail {
// One address per system type: a system is found by it rather than by comparing type names, which
// the event bus and the shared generator do several times a spin.
template <class T>
inline constexpr char kSystemKey = 0;
// One address per type that FindObjectOfType was asked for.
template <class T>
inline constexpr char kTypeKey = 0;
} // namespace detail

enum class FramePhase { Idle, Scene, Input, Start, Update, Routines, LateUpdate, Presentation, EndOfFrame, Destroy };

struct TimeState {
    float fixedStep = 1.0f / 60.0f; // the virtual length of one frame
    float fixedDeltaTime = 0.02f;   // the fixed time step that steady effects count in, whatever the frame
    float timeScale = 1.0f;
    float deltaTime = 0; // scaled
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 1.0f / 60.0f;
    double time = 0; // scaled seconds at the start of this frame
    double unscaledTime = 0;
    std::int64_t frameCount = 0;
};

class Engine {
public:
    struct Options {
        float frameStep = 1.0f / 60.0f;
        int screenWidth = 1920;
        int screenHeight = 1080;
    };

    Engine();
    explicit Engine(const Options& options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // This thread's engine that the game's statics reach (Time, Screen, GameObject::Find): the one made
    // last here, or made current since; when it goes, this thread's last-made one alive. Null when none.
    [[nodiscard]] static Engine* Current() { return detail::tCurrentObjects.engine; }
    [[nodiscard]] static Engine& Get();
    // Switches the current engine (nullptr: none); false, and nothing changes, for an engine not alive.
    static bool SetCurrent(Engine* engine);
    void MakeCurrent() { SetCurrent(this); }

    // Stepping.
    void Step();
    // A stepper nobody watches (a stage simulated without a screen) leaves out the frames' input and
    // presentation phases: no tap comes, and what only shows (tweens, animators, sound, drawing) stands.
    void SetUnwatched(bool unwatched) { unwatched_ = unwatched; }
    [[nodiscard]] bool unwatched() const { return unwatched_; }
    void RunFrames(int frames);
    void RunFor(double seconds);
    // Steps until the condition holds (checked before each frame); false when maxFrames ran out first.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 100000);

    [[nodiscard]] TimeState& time() { return time_; }
    [[nodiscard]] const TimeState& time() const { return time_; }
    [[nodiscard]] FramePhase phase() const { return phase_; }
    [[nodiscard]] Input& input() { return input_; }
    [[nodiscard]] RoutineScheduler& routines() { return *routines_; }
    [[nodiscard]] SceneManager& scenes() { return *scenes_; }
    // The engine's random source: every engine starts from the same seed, so a run repeats.
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] std::uint32_t serial() const { return serial_; }

    // Screen.
    [[nodiscard]] int screenWidth() const { return screenWidth_; }
    [[nodiscard]] int screenHeight() const { return screenHeight_; }
    void SetResolution(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    int sleepTimeout = -2; // -1 never sleep, -2 the system setting

    // Objects.
    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    // Marks at once (handles read empty) and frees at the end of the frame.
    void Destroy(Object* object);
    void Destroy(Object* object, float delaySeconds);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* object);
    // Live and not marked.
    [[nodiscard]] Object* Resolve(ObjectId id) const {
        Object* o = ResolveAny(id);
        return o && !o->IsDestroyed() ? o : nullptr;
    }
    // Also marked, until freed.
    [[nodiscard]] Object* ResolveAny(ObjectId id) const {
        // Slot 0 is never handed out and holds no object.
        return id.engine == serial_ ? detail::SlotObject(slots_, id) : nullptr;
    }
    [[nodiscard]] std::size_t ObjectCount() const { return liveObjects_; }

    // Roots of every loaded scene and of the kept objects, in creation order.
    [[nodiscard]] const std::vector<GameObject*>& roots() const { return roots_; }
    [[nodiscard]] GameObject* Find(std::string_view nameOrPath) const;
    [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;
    // The first T the depth-first walk of every root's tree meets (active objects only unless asked).
    // The live Ts are kept as they are asked for, so the walk is taken only when several could answer.
    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Frame hooks: the presentation layer steps its tweens and animators here; platform services pump
    // their main-thread queues at the input phase.
    using FrameHook = std::function<void(float scaledDelta, float unscaledDelta)>;
    int AddFrameHook(FramePhase phase, FrameHook hook);
    void RemoveFrameHook(int id);

    // The engine's one T, made on first use (T(Engine&) when it has that constructor, else T()).
    template <class T>
    T& System() {
        static_assert(std::is_base_of_v<EngineSystem, T>, "systems derive from EngineSystem");
        for (auto& s : systems_)
            if (s.first == &detail::kSystemKey<T>) return static_cast<T&>(*s.second);
        std::unique_ptr<EngineSystem> made;
        if constexpr (std::is_constructible_v<T, Engine&>) made = std::make_unique<T>(*this);
        else made = std::make_unique<T>();
        T& ref = static_cast<T&>(*made);
        systems_.emplace_back(&detail::kSystemKey<T>, std::move(made));
        return ref;
    }
    template <class T>
    [[nodiscard]] T* FindSystem() {
        for (auto& s : systems_)
            if (s.first == &detail::kSystemKey<T>) return static_cast<T*>(s.second.get());
        return nullptr;
    }

    // Application events.
    void SetPaused(bool paused);
    // Tells every component of an active object, then runs the quit hooks (platform services that
    // must write their state, such as the preferences), in the order added.
    void Quit();
    void AddQuitHook(std::function<void()> hook) { quitHooks_.push_back(std::move(hook)); }
    [[nodiscard]] bool isQuitting() const { return quitting_; }

    // Called for each component as its memory goes (after its OnDestroy, when it had one): a service
    // that keeps records per component, such as the event bus's listeners, drops them here. Watches run
    // in the order added; the id removes one.
    int AddDestroyWatch(std::function<void(Component&)> watch);
    void RemoveDestroyWatch(int id);
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }
    // True while the engine destroys everything at its end.
    [[nodiscard]] bool tearingDown() const { return tearingDown_; }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class SceneLoader;
    friend struct BuildAccess; // the scene loader's own access, defined beside it

    // Staging, for the scene loader only: while a description is built, new objects stay out of the
    // scene and asleep; once it stands they are placed and woken together (Awake/OnEnable in
    // hierarchy order).
    void BeginBuild() { ++building_; }
    void EndBuild() { --building_; }
    std::vector<GameObject*> TakeBuildRoots();
    void DiscardBuild(const std::vector<GameObject*>& roots);
    void PlaceBuilt(GameObject* root, GameObject* parent, int sceneHandle);
    void ActivateMany(const std::vector<GameObject*>& objects);
    // Destroys a scene's objects now (scene unload), with their callbacks; for the scene manager.
    void DestroyScene(int sceneHandle);

    using Slot = detail::ObjectSlot;
    struct Hook {
        int id;
        FramePhase phase;
        FrameHook fn;
        bool removed = false; // skipped from now on, dropped once no pass runs
        int calls = 0;        // calls under way: the function outlives them
    };
    struct DelayedDestroy {
        ObjectId id;
        double at;
    };
    // The components of one type that FindObjectOfType was asked for: every one made before `seen`
    // was looked at; `members` holds the live ones among them (each with its pointer as that type), in
    // creation order. Marked and freed ones drop out when a find meets them.
    struct TypeIndex {
        const char* key;
        std::uint64_t seen = 0;
        std::vector<std::pair<ObjectId, void*>> members;
    };

    void Register(Object* object);
    void Unregister(Object* object);
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);
    void TrackComponent(Component* component);
    void QueueStart(Component* component);
    void RunStarts();
    void RunUpdates(bool late);
    void AddUpdating(Component* component);
    void RunHooks(FramePhase phase);
    void FlushDestroys();
    void MarkDestroyed(GameObject* object);
    void FreeObject(GameObject* object);
    void FreeOne(GameObject* object); // its children already gone
    void FreeComponent(Component* component);
    void TellDestroyWatches(Component& component);
    void TearDown(GameObject* object);
    void AllComponents(const std::function<void(Component*)>& fn, bool activeOnly);
    [[nodiscard]] TypeIndex& IndexOf(const char* key) const;
    // Where the behaviours made at or after that creation order start.
    [[nodiscard]] std::size_t FirstTrackedFrom(std::uint64_t order) const;
    // Whether the walk of FindObjectOfType reaches the object: it and every parent up to a scene root
    // live (and active unless asked otherwise).
    [[nodiscard]] bool Reachable(const GameObject* object, bool includeInactive) const;
    template <class T>
    [[nodiscard]] T* WalkFind(bool includeInactive) const;
    // How many live Ts the walk would meet, counted up to two; `hit` is set to one of them.
    template <class T>
    [[nodiscard]] int IndexedHits(bool includeInactive, T*& hit) const;

    // Activation walks of the hierarchy.
    void Activate(GameObject* object);

    void Deactivate(GameObject* object);
    void CallAwakeEnable(Component* c);
    void CallDisable(Component* c);

    std::uint32_t serial_;
    TimeState time_;
    FramePhase phase_ = FramePhase::Idle;
    Input input_;
    Random random_;
    ClockAdvance clockAdvance_; // how far this engine's frames moved a fixed wall clock
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<SceneManager> scenes_;
    int screenWidth_;
    int screenHeight_;

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveObjects_ = 0;
    std::vector<GameObject*> roots_;
    std::vector<Component*> behaviours_; // creation order; compacted at the destroy phase
    std::vector<Component*> startQueue_;
    bool startsDue_ = false; // something was enabled since the start queue was last looked through
    // The started behaviours that may still have an Update ([0]) or a LateUpdate ([1]), in creation
    // order: each of the frame's update passes walks its own list instead of every behaviour.
    std::array<std::vector<Component*>, 2> updating_;
    std::uint64_t nextTrackOrder_ = 0;
    std::vector<ObjectId> destroyQueue_;
    std::vector<DelayedDestroy> delayed_;
    bool behavioursDirty_ = false;
    bool inFlush_ = false;
    int building_ = 0;
    std::vector<GameObject*> buildRoots_;
    // A list a phase: a pass walks its own phase's hooks only. A hook added to a list while it is walked
    // waits in `addedHooks_` until the walk ends, so the running hooks stay where they are.
    static constexpr std::size_t kPhases = static_cast<std::size_t>(FramePhase::Destroy) + 1;
    std::array<std::vector<Hook>, kPhases> hooks_;
    std::array<std::vector<Hook>, kPhases> addedHooks_;
    std::array<int, kPhases> walking_{};
    int hookPasses_ = 0; // passes under way; removed hooks are dropped when the last one ends
    bool hooksRemoved_ = false;
    // Live hooks by phase: a phase without one is passed over.
    std::array<int, kPhases> liveHooks_{};
    std::vector<std::function<void()>> quitHooks_;
    std::vector<std::pair<int, std::function<void(Component&)>>> destroyWatches_;
    int nextWatch_ = 1;
    int tellingWatches_ = 0;
    std::vector<std::pair<const char*, std::unique_ptr<EngineSystem>>> systems_;
    mutable std::vector<TypeIndex> typeIndexes_;
    int nextHook_ = 1;
    bool quitting_ = false;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
    bool unwatched_ = false;
};

// Time of the current engine, as the game reads it.
struct Time {
    static float deltaTime() { return Engine::Get().time().deltaTime; }
    static float unscaledDeltaTime() { return Engine::Get().time().unscaledDeltaTime; }
    static float smoothDeltaTime() { return Engine::Get().time().smoothDeltaTime; }
    static float fixedDeltaTime() { return Engine::Get().time().fixedDeltaTime; }
    // Steps of 0 or less are ignored.
    static void SetFixedDeltaTime(float step) {
        if (step > 0) Engine::Get().time().fixedDeltaTime = step;
    }
    static double time() { return Engine::Get().time().time; }
    static double unscaledTime() { return Engine::Get().time().unscaledTime; }
    static double realtimeSinceStartup() { return Engine::Get().time().unscaledTime; }
    static std::int64_t frameCount() { return Engine::Get().time().frameCount; }
    static float timeScale() { return Engine::Get().time().timeScale; }
    static void SetTimeScale(float scale) { Engine::Get().time().timeScale = scale < 0 ? 0 : scale; }
};

struct Screen {
    static int width() { return Engine::Get().screenWidth(); }
    static int height() { return Engine::Get().screenHeight(); }
    static void SetResolution(int w, int h) { Engine::Get().SetResolution(w, h); }
};

template <class T>
int Engine::IndexedHits(bool includeInactive, T*& hit) const {
    TypeIndex& index = IndexOf(&detail::kTypeKey<T>);
    if (index.seen < nextTrackOrder_) {
        for (std::size_t i = FirstTrackedFrom(index.seen); i < behaviours_.size(); ++i)
            if (T* t = dynamic_cast<T*>(behaviours_[i])) index.members.emplace_back(behaviours_[i]->Id(), t);
        index.seen = nextTrackOrder_;
    }
    hit = nullptr;
    int hits = 0;
    std::erase_if(index.members, [&](const std::pair<ObjectId, void*>& m) {
        const Object* o = Resolve(m.first);
        if (!o) return true; // marked or freed: never found again
        if (hits < 2 && Reachable(static_cast<const Component*>(o)->gameObject(), includeInactive)) {
            ++hits;
            hit = static_cast<T*>(m.second);
        }
        return false;
    });
    return hits;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    // Transforms are not among the tracked behaviours (every object has its own): those finds walk.
    if constexpr (std::is_base_of_v<T, Transform> || std::is_base_of_v<Transform, T>) {
        return WalkFind<T>(includeInactive);
    } else {
        T* hit = nullptr;
        // Several could answer: the walk's order decides, which creation order need not follow.
        return IndexedHits(includeInactive, hit) < 2 ? hit : WalkFind<T>(includeInactive);
    }
}

template <class T>
T* Engine::WalkFind(bool includeInactive) const {
    for (GameObject* root : roots_) {
        if (root->IsDestroyed()) continue;
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    if constexpr (!std::is_base_of_v<T, Transform> && !std::is_base_of_v<Transform, T>) {
        // None or one: no order to keep, so no walk (a scene-loaded callback asks at every load).
        T* hit = nullptr;
        if (IndexedHits(includeInactive, hit) < 2) {
            if (hit) out.push_back(hit);
            return out;
        }
    }
    for (GameObject* root : roots_) {
        if (root->IsDestroyed()) continue;
        for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

} // namespace engine
