#include "engine/object/Engine.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/SlotAlloc.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/object/TreeWalk.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <deque>
#include <iterator>
#include <mutex>
#include <thread>

namespace engine {

namespace {
// Each thread runs its own engine: the current one is a per-thread notion (detail::tCurrentObjects), so
// engines on other threads (the simulator's workers) never see each other's objects, time or singletons.
struct LiveEngine {
    Engine* engine;
    std::thread::id thread; // where it was made: the fall-back when the current one goes
};
std::mutex gLiveMutex;
std::vector<LiveEngine> gLive; // creation order; guarded by gLiveMutex
std::atomic<std::uint32_t> gSerial{1};

bool IsLive(const Engine* engine) {
    return std::any_of(gLive.begin(), gLive.end(), [engine](const LiveEngine& l) { return l.engine == engine; });
}

// The scratch lists of the activation walks, one per nesting depth (an OnEnable or OnDisable may switch
// other objects), kept per thread so that showing and hiding objects allocates nothing once warm.
template <class T>
class ScratchList {
public:
    ScratchList() {
        auto& pool = Pool();
        std::size_t& depth = Depth();
        if (depth == pool.size()) pool.emplace_back();
        list_ = &pool[depth++];
        list_->clear();
    }
    ~ScratchList() {
        list_->clear();
        --Depth();
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    std::vector<T>& get() { return *list_; }

private:
    static std::deque<std::vector<T>>& Pool() {
        thread_local std::deque<std::vector<T>> pool;
        return pool;
    }
    static std::size_t& Depth() {
        thread_local std::size_t depth = 0;
        return depth;
    }
    std::vector<T>* list_;
};

} // namespace

Object* detail::ResolveElsewhere(ObjectId id) {
    // A handle always resolves against the engine that made its object, current or not.
    std::lock_guard lock(gLiveMutex);
    for (const LiveEngine& l : gLive)
        if (id.engine == l.engine->serial()) return l.engine->Resolve(id);
    return nullptr;
}

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(const Options& options)
    : serial_(gSerial.fetch_add(1)),
      routines_(std::make_unique<RoutineScheduler>(*this)),
      screenWidth_(options.screenWidth),
      screenHeight_(options.screenHeight) {
    time_.fixedStep = options.frameStep > 0 ? options.frameStep : 1.0f / 60.0f;
    time_.smoothDeltaTime = time_.fixedStep;
    slots_.emplace_back(); // slot 0 is never handed out
    {
        std::lock_guard lock(gLiveMutex);
        gLive.push_back({this, std::this_thread::get_id()});
    }
    MakeCurrent();
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    tearingDown_ = true;
    quitting_ = true;
    routines_->StopAll();
    // Every object goes with the usual disable and destroy callbacks, roots last-made first.
    while (!roots_.empty()) {
        GameObject* root = roots_.back();
        if (!root->IsDestroyed()) MarkDestroyed(root);
        TearDown(root);
        FreeObject(root);
    }
    routines_->StopAll();
    // Systems go last-made first, after the objects that used them.
    while (!systems_.empty()) systems_.pop_back();
    scenes_.reset();
    routines_.reset();
    Engine* fallback = nullptr;
    {
        std::lock_guard lock(gLiveMutex);
        std::erase_if(gLive, [this](const LiveEngine& l) { return l.engine == this; });
        // The last-made engine of this thread still alive; another thread's engine is never taken.
        for (const LiveEngine& l : gLive)
            if (l.thread == std::this_thread::get_id()) fallback = l.engine;
    }
    if (Current() == this) SetCurrent(fallback);
}

bool Engine::SetCurrent(Engine* engine) {
    if (engine) {
        std::unique_lock lock(gLiveMutex);
        if (!IsLive(engine)) {
            lock.unlock();
            Log::Error("Engine::SetCurrent: that engine is not alive");
            return false;
        }
    }
    detail::tCurrentObjects = engine ? detail::CurrentObjects{engine, engine->serial_, &engine->slots_}
                                     : detail::CurrentObjects{};
    Clock::UseAdvance(engine ? &engine->clockAdvance_ : nullptr);
    return true;
}

Engine& Engine::Get() {
    Engine* current = Current();
    assert(current && "no engine is running");
    return *current;
}

// ---- frame loop -------------------------------------------------------------------------------------

void Engine::Step() {
    if (Current() != this) {
        Log::Error("Engine::Step called on an engine that is not the current one");
        return;
    }
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = t.fixedStep;
    t.deltaTime = t.fixedStep * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += t.unscaledDeltaTime;
    t.smoothDeltaTime += (t.deltaTime - t.smoothDeltaTime) * 0.2f;
    Clock::Advance(clockAdvance_, t.unscaledDeltaTime); // moves only a fixed (test) clock

    // The phases with nothing to do this frame cost no call: most frames of a headless run have no
    // hooks, starts or destroys.
    const auto hooks = [this](FramePhase phase) {
        if (liveHooks_[static_cast<std::size_t>(phase)] != 0) RunHooks(phase);
    };
    phase_ = FramePhase::Scene;
    scenes_->ProcessPending();
    hooks(FramePhase::Scene);

    if (!unwatched_) {
        phase_ = FramePhase::Input;
        input_.BeginFrame();
        hooks(FramePhase::Input);
    }

    phase_ = FramePhase::Start;
    if (startsDue_) RunStarts();

    phase_ = FramePhase::Update;
    RunUpdates(false);
    hooks(FramePhase::Update);

    phase_ = FramePhase::Routines;
    routines_->RunPhase(false);

    phase_ = FramePhase::LateUpdate;
    RunUpdates(true);
    hooks(FramePhase::LateUpdate);

    if (!unwatched_) {
        phase_ = FramePhase::Presentation;
        hooks(FramePhase::Presentation);
    }

    phase_ = FramePhase::EndOfFrame;
    routines_->RunPhase(true);
    hooks(FramePhase::EndOfFrame);

    phase_ = FramePhase::Destroy;
    if (!delayed_.empty() || !destroyQueue_.empty()) FlushDestroys();
    phase_ = FramePhase::Idle;
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void Engine::RunFor(double seconds) {
    const double end = time_.unscaledTime + seconds - 1e-9;
    while (time_.unscaledTime < end) Step();
}

bool Engine::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step();
    }
    return condition();
}

void Engine::RunStarts() {
    // A queued behaviour that could not start (its object inactive, itself disabled) can only start
    // once it is enabled again, which queues it again: until then the queue need not be looked through.
    if (!startsDue_) return;
    startsDue_ = false;
    // Components added by a Start run in this same pass, before any Update.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        if (c->IsDestroyed()) {
            startQueue_[i] = nullptr;
            continue;
        }
        if (!c->isActiveAndEnabled() || !c->awoken_) continue; // stays queued until it is
        startQueue_[i] = nullptr;
        c->startQueued_ = false;
        c->started_ = true;
        AddUpdating(c);
        c->Start();
    }
    std::erase(startQueue_, nullptr);
}

void Engine::AddUpdating(Component* component) {
    // Behaviours start in any order; the passes keep the order they were made in.
    for (std::vector<Component*>& list : updating_) {
        const auto at = std::upper_bound(
            list.begin(), list.end(), component->trackOrder_,
            [](std::uint64_t order, const Component* other) { return order < other->trackOrder_; });
        list.insert(at, component);
    }
}

void Engine::RunUpdates(bool late) {
    std::vector<Component*>& list = updating_[late ? 1 : 0];
    const std::size_t n = list.size(); // only a start adds to them, never a pass
    bool unused = false;
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (c->IsDestroyed() || !c->started_ || !c->enabled_) continue;
        if (late ? c->noLateUpdate_ : c->noUpdate_) {
            unused = true;
            continue;
        }
        if (!c->gameObject_->activeInHierarchy_) continue;
        if (late) c->LateUpdate();
        else c->Update();
    }
    // Once the base Update (or LateUpdate) has run, the type has none: it leaves that pass.
    if (unused) {
        if (late) std::erase_if(list, [](const Component* c) { return c->noLateUpdate_; });
        else std::erase_if(list, [](const Component* c) { return c->noUpdate_; });
    }
}

int Engine::AddFrameHook(FramePhase phase, FrameHook hook) {
    const int id = nextHook_++;
    const auto p = static_cast<std::size_t>(phase);
    if (hook) ++liveHooks_[p];
    // A list being walked keeps its place: the new hook joins it once the walk is over.
    (walking_[p] > 0 ? addedHooks_[p] : hooks_[p]).push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemoveFrameHook(int id) {
    std::vector<Hook>* list = nullptr;
    std::vector<Hook>::iterator it;
    bool waiting = false; // added during a walk of its list, not yet in it
    for (std::size_t p = 0; p < hooks_.size() && !list; ++p) {
        for (std::vector<Hook>* l : {&hooks_[p], &addedHooks_[p]}) {
            it = std::find_if(l->begin(), l->end(), [id](const Hook& h) { return h.id == id && !h.removed; });
            if (it != l->end()) {
                list = l;
                waiting = l == &addedHooks_[p];
                break;
            }
        }
    }
    if (!list) return;
    if (it->fn) --liveHooks_[static_cast<std::size_t>(it->phase)];
    // The captures go now, as the hook goes, unless the hook is running; they go last, after the list is
    // whole again, since their own teardown may add or remove hooks.
    FrameHook dying;
    if (it->calls == 0) dying = std::move(it->fn);
    if (hookPasses_ == 0 || waiting) {
        list->erase(it);
        return;
    }
    it->removed = true; // a pass is walking the list: skipped by it, dropped after it
    hooksRemoved_ = true;
}

void Engine::RunHooks(FramePhase phase) {
    if (liveHooks_[static_cast<std::size_t>(phase)] == 0) return;
    // Hooks added by a hook wait for the next pass; a hook removed by one is not called again. Each call
    // runs in place, without a copy of its function.
    struct Pass {
        Engine& e;
        std::size_t p;
        Pass(Engine& engine, std::size_t phaseIndex) : e(engine), p(phaseIndex) {
            ++e.hookPasses_;
            ++e.walking_[p];
        }
        ~Pass() {
            if (--e.walking_[p] == 0 && !e.addedHooks_[p].empty()) {
                std::vector<Hook>& added = e.addedHooks_[p];
                std::vector<Hook>& list = e.hooks_[p];
                list.insert(list.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
                added.clear();
            }
            if (--e.hookPasses_ > 0 || !e.hooksRemoved_) return;
            e.hooksRemoved_ = false;
            for (auto& phaseHooks : e.hooks_) std::erase_if(phaseHooks, [](const Hook& h) { return h.removed; });
        }
    } pass(*this, static_cast<std::size_t>(phase));
    std::vector<Hook>& list = hooks_[static_cast<std::size_t>(phase)];
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Hook& h = list[i];
        if (h.removed || !h.fn) continue;
        struct Call {
            Hook& h;
            explicit Call(Hook& hook) : h(hook) { ++h.calls; }
            ~Call() {
                // A hook removed during its own call lets its captures go as the call returns.
                if (--h.calls == 0 && h.removed) FrameHook dying = std::move(h.fn);
            }
        } call(h);
        h.fn(time_.deltaTime, time_.unscaledDeltaTime);
    }
}

// ---- objects ----------------------------------------------------------------------------------------

void Engine::Register(Object* object) {
    const std::uint32_t index = TakeSlot(slots_, freeSlots_);
    slots_[index].object = object;
    object->engine_ = this;
    object->id_ = ObjectId{serial_, index, slots_[index].gen};
    ++liveObjects_;
}

void Engine::Unregister(Object* object) {
    const ObjectId id = object->id_;
    if (id.index == 0 || id.index >= slots_.size() || slots_[id.index].object != object) return;
    slots_[id.index].object = nullptr;
    ++slots_[id.index].gen;
    freeSlots_.push_back(id.index);
    --liveObjects_;
}

GameObject* Engine::CreateGameObject(std::string name, GameObject* parent) {
    auto* go = new GameObject(std::move(name));
    Register(go);
    go->scene_ = scenes_->ActiveSceneHandle();
    auto t = std::make_unique<Transform>();
    Transform* tr = t.get();
    tr->gameObject_ = go;
    Register(tr);
    go->transform_ = tr;
    go->components_.push_back(tr);
    go->owned_.push_back(std::move(t));
    tr->awoken_ = true;
    if (parent && !parent->IsDestroyed()) {
        go->parent_ = parent;
        go->scene_ = parent->scene_;
        parent->children_.push_back(go);
        go->activeInHierarchy_ = parent->activeInHierarchy_ && building_ == 0;
    } else if (building_ > 0) {
        buildRoots_.push_back(go);
        go->activeInHierarchy_ = false;
    } else {
        AddRoot(go);
        go->activeInHierarchy_ = true;
    }
    return go;
}

std::vector<GameObject*> Engine::TakeBuildRoots() {
    std::vector<GameObject*> out;
    out.swap(buildRoots_);
    return out;
}

void Engine::DiscardBuild(const std::vector<GameObject*>& roots) {
    // Nothing woke, so nothing is told: the objects just go.
    for (GameObject* r : roots) {
        MarkDestroyed(r);
        roots_.push_back(r); // FreeObject takes roots out of the root list
        FreeObject(r);
    }
}

void Engine::PlaceBuilt(GameObject* root, GameObject* parent, int sceneHandle) {
    const int scene = parent ? parent->scene_ : sceneHandle;
    ForEachInTree(root, [scene](GameObject& o) {
        o.scene_ = scene;
        return TreeStep::Continue;
    });
    if (parent) {
        root->parent_ = parent;
        parent->children_.push_back(root);
    } else {
        AddRoot(root);
    }
}

void Engine::AddRoot(GameObject* object) { roots_.push_back(object); }

void Engine::RemoveRoot(GameObject* object) {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    if (it != roots_.end()) roots_.erase(it);
}

void Engine::TrackComponent(Component* component) {
    component->trackOrder_ = nextTrackOrder_++;
    behaviours_.push_back(component);
}

void Engine::QueueStart(Component* component) {
    if (component->started_) return;
    startsDue_ = true;
    if (component->startQueued_) return;
    component->startQueued_ = true;
    startQueue_.push_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    ForEachInTree(object->root(), [](GameObject& o) {
        o.scene_ = SceneManager::kDontDestroyOnLoad;
        return TreeStep::Continue;
    });
}

void Engine::Destroy(Object* object) {
    if (!object || object->destroyed_) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        MarkDestroyed(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->isTransform_) {
            Log::Error("a transform cannot be destroyed; destroy its game object (" + c->name() + ")");
            return;
        }
        c->destroyed_ = true;
        behavioursDirty_ = true;
    }
    destroyQueue_.push_back(object->id_);
}

void Engine::Destroy(Object* object, float delaySeconds) {
    if (!object || object->destroyed_) return;
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    delayed_.push_back({object->id_, time_.time + delaySeconds});
}

void Engine::MarkDestroyed(GameObject* object) {
    ForEachInTree(object, [](GameObject& o) {
        o.destroyed_ = true;
        for (Component* c : o.components_) c->destroyed_ = true;
        return TreeStep::Continue;
    });
    behavioursDirty_ = true;
}

void Engine::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (!go->destroyed_) MarkDestroyed(go);
        TearDown(go);
        FreeObject(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->isTransform_) return;
        c->destroyed_ = true;
        behavioursDirty_ = true;
        if (c->enabledCalled_) CallDisable(c);
        if (c->awoken_) c->OnDestroy();
        FreeComponent(c);
    }
}

// Disable and destroy callbacks for a marked subtree, parents first.
void Engine::TearDown(GameObject* object) {
    ForEachInTree(object, [this](GameObject& o) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component* c = o.components_[i];
            routines_->StopAllOf(c->id_);
            if (c->enabledCalled_) CallDisable(c);
        }
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component* c = o.components_[i];
            if (c->awoken_ && !c->isTransform_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
        }
        return TreeStep::Continue;
    });
}

int Engine::AddDestroyWatch(std::function<void(Component&)> watch) {
    const int id = nextWatch_++;
    destroyWatches_.emplace_back(id, std::move(watch));
    return id;
}

void Engine::RemoveDestroyWatch(int id) {
    // While the watches are being told the entry is only emptied, so the walk over them stays whole.
    if (tellingWatches_ > 0) {
        for (auto& w : destroyWatches_)
            if (w.first == id) w.second = nullptr;
        return;
    }
    std::erase_if(destroyWatches_, [id](const auto& w) { return w.first == id; });
}

void Engine::TellDestroyWatches(Component& component) {
    if (destroyWatches_.empty()) return;
    ++tellingWatches_;
    for (std::size_t i = 0; i < destroyWatches_.size(); ++i)
        if (destroyWatches_[i].second) destroyWatches_[i].second(component);
    if (--tellingWatches_ == 0) std::erase_if(destroyWatches_, [](const auto& w) { return !w.second; });
}

void Engine::FreeComponent(Component* c) {
    routines_->StopAllOf(c->id_);
    GameObject* go = c->gameObject_;
    TellDestroyWatches(*c);
    Unregister(c);
    if (!inFlush_) {
        std::erase(startQueue_, c);
        std::erase(behaviours_, c);
        for (std::vector<Component*>& list : updating_) std::erase(list, c);
    }
    std::erase(go->components_, c);
    std::erase_if(go->owned_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void Engine::FreeObject(GameObject* object) {
    // Children first, last sibling first, so each leaves its parent's list before the parent goes:
    // the walk's order backwards.
    std::vector<GameObject*> tree;
    ForEachInTree(object, [&tree](GameObject& o) {
        tree.push_back(&o);
        return TreeStep::Continue;
    });
    if (!inFlush_) {
        // One pass over the frame lists for the whole tree: a scene's unload frees thousands of objects.
        std::vector<const GameObject*> doomed(tree.begin(), tree.end());
        std::sort(doomed.begin(), doomed.end());
        const auto inTree = [&doomed](const Component* c) {
            return c && std::binary_search(doomed.begin(), doomed.end(), c->gameObject_);
        };
        std::erase_if(behaviours_, inTree);
        for (std::vector<Component*>& list : updating_) std::erase_if(list, inTree);
        std::erase_if(startQueue_, inTree);
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) FreeOne(*it);
}

void Engine::FreeOne(GameObject* object) {
    if (object->parent_) {
        // Children go last sibling first: looked for from the back.
        std::vector<GameObject*>& siblings = object->parent_->children_;
        if (const auto at = std::find(siblings.rbegin(), siblings.rend(), object); at != siblings.rend())
            siblings.erase(std::next(at).base());
        object->parent_ = nullptr;
    } else {
        RemoveRoot(object);
    }
    for (Component* c : object->components_) {
        routines_->StopAllOf(c->id_);
        TellDestroyWatches(*c);
        Unregister(c);
    }
    object->components_.clear();
    Unregister(object);
    delete object;
}

void Engine::FlushDestroys() {
    if (!delayed_.empty()) {
        for (auto& d : delayed_) {
            if (time_.time + 1e-9 >= d.at) {
                if (Object* o = Resolve(d.id)) Destroy(o);
                d.id = {};
            }
        }
        std::erase_if(delayed_, [](const DelayedDestroy& d) { return d.id.IsNull(); });
    }
    if (destroyQueue_.empty()) return;
    // First every callback; they may destroy more, which joins this same flush.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = ResolveAny(destroyQueue_[i]);
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            TearDown(go);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            routines_->StopAllOf(c->id_);
            if (c->enabledCalled_) CallDisable(c);
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
        }
    }
    // Then one pass over the frame lists, then the memory.
    std::erase_if(behaviours_, [](Component* c) { return c->destroyed_; });
    for (std::vector<Component*>& list : updating_) std::erase_if(list, [](Component* c) { return c->destroyed_; });
    std::erase_if(startQueue_, [](Component* c) { return c == nullptr || c->destroyed_; });
    inFlush_ = true;
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = ResolveAny(destroyQueue_[i]);
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) FreeObject(go);
        else if (auto* c = dynamic_cast<Component*>(o)) FreeComponent(c);
    }
    inFlush_ = false;
    destroyQueue_.clear();
}

void Engine::DestroyScene(int sceneHandle) {
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots_)
        if (r->scene_ == sceneHandle) doomed.push_back(r);
    for (GameObject* r : doomed)
        if (!r->destroyed_) MarkDestroyed(r);
    for (GameObject* r : doomed) TearDown(r);
    for (GameObject* r : doomed) FreeObject(r);
}

// ---- activation -------------------------------------------------------------------------------------

void Engine::CallAwakeEnable(Component* c) {
    if (c->destroyed_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    if (c->destroyed_ || !c->enabled_ || c->enabledCalled_) return;
    if (!c->gameObject_->activeInHierarchy_) return; // Awake deactivated it
    c->enabledCalled_ = true;
    c->OnEnable();
    QueueStart(c);
}

void Engine::CallDisable(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->OnDisable();
}

void Engine::Activate(GameObject* object) {
    ScratchList<GameObject*> one;
    one.get().push_back(object);
    ActivateMany(one.get());
}

void Engine::ActivateMany(const std::vector<GameObject*>& objects) {
    // Mark every object that becomes active first, then call in hierarchy order; a callback that
    // changes the tree only affects what is still active when its turn comes.
    ScratchList<Ref<GameObject>> wokeList;
    ScratchList<GameObject*> startList;
    std::vector<Ref<GameObject>>& woke = wokeList.get();
    std::vector<GameObject*>& starts = startList.get();
    for (GameObject* o : objects)
        if (!o->parent_ || o->parent_->activeInHierarchy_) starts.push_back(o);
    ForEachInTree(starts, [&woke](GameObject& o) {
        if (o.destroyed_ || !o.activeSelf_ || o.activeInHierarchy_) return TreeStep::SkipChildren;
        o.activeInHierarchy_ = true;
        woke.emplace_back(&o);
        return TreeStep::Continue;
    });
    for (auto& ref : woke) {
        GameObject* o = ref.get();
        if (!o || !o->activeInHierarchy_) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy_) break;
            Component* c = o->components_[i];
            if (c->isTransform_) continue;
            CallAwakeEnable(c);
        }
    }
}

void Engine::Deactivate(GameObject* object) {
    ScratchList<Ref<GameObject>> sleptList;
    std::vector<Ref<GameObject>>& slept = sleptList.get();
    ForEachInTree(object, [&slept](GameObject& o) {
        if (!o.activeInHierarchy_) return TreeStep::SkipChildren;
        o.activeInHierarchy_ = false;
        slept.emplace_back(&o);
        return TreeStep::Continue;
    });
    for (auto& ref : slept) {
        GameObject* o = ref.get();
        if (!o) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i];
            routines_->StopAllOf(c->id_); // deactivating ends an object's routines
            if (!o->activeInHierarchy_) CallDisable(c);
        }
    }
}

void Engine::AllComponents(const std::function<void(Component*)>& fn, bool activeOnly) {
    std::vector<Ref<Component>> all;
    for (Component* c : behaviours_)
        if (!c->destroyed_ && (!activeOnly || c->gameObject_->activeInHierarchy_)) all.emplace_back(c);
    for (auto& r : all)
        if (Component* c = r.get()) fn(c);
}

void Engine::SetPaused(bool paused) {
    AllComponents([paused](Component* c) { c->OnApplicationPause(paused); }, true);
}

void Engine::Quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    AllComponents([](Component* c) { c->OnApplicationQuit(); }, true);
    quitting_ = true;
    const auto hooks = quitHooks_;
    for (const auto& h : hooks) h();
}

// ---- finding ----------------------------------------------------------------------------------------

Engine::TypeIndex& Engine::IndexOf(const char* key) const {
    for (TypeIndex& index : typeIndexes_)
        if (index.key == key) return index;
    return typeIndexes_.emplace_back(TypeIndex{key, 0, {}});
}

std::size_t Engine::FirstTrackedFrom(std::uint64_t order) const {
    // The behaviours stay in creation order: they are appended as made and only ever erased.
    const auto at = std::lower_bound(behaviours_.begin(), behaviours_.end(), order,
                                     [](const Component* c, std::uint64_t o) { return c->trackOrder_ < o; });
    return static_cast<std::size_t>(at - behaviours_.begin());
}

bool Engine::Reachable(const GameObject* object, bool includeInactive) const {
    const GameObject* o = object;
    for (;; o = o->parent_) {
        if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) return false;
        if (!o->parent_) break;
    }
    // A root still being built is in no scene yet.
    return std::find(roots_.begin(), roots_.end(), o) != roots_.end();
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    const bool anchored = nameOrPath.front() == '/';
    if (anchored) nameOrPath.remove_prefix(1);
    const auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos && !anchored) {
        // By name: depth-first over active objects.
        GameObject* hit = nullptr;
        ForEachInTree(roots_, [&hit, nameOrPath](GameObject& o) {
            if (o.destroyed_ || !o.activeInHierarchy_) return TreeStep::SkipChildren;
            if (o.name_ != nameOrPath) return TreeStep::Continue;
            hit = &o;
            return TreeStep::Stop;
        });
        return hit;
    }
    const std::string_view head = nameOrPath.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    for (GameObject* root : roots_) {
        if (root->destroyed_ || root->name_ != head) continue;
        GameObject* o = rest.empty() ? root : root->FindChild(rest);
        if (o && o->activeInHierarchy_) return o;
    }
    GameObject* hit = nullptr;
    if (!anchored) {
        // "a/b" may also start below a root.
        ForEachInTree(roots_, [&hit, head, rest](GameObject& o) {
            if (o.destroyed_) return TreeStep::SkipChildren;
            if (!o.parent_ || o.name_ != head) return TreeStep::Continue;
            GameObject* found = rest.empty() ? &o : o.FindChild(rest);
            if (!found || !found->activeInHierarchy_) return TreeStep::Continue;
            hit = found;
            return TreeStep::Stop;
        });
    }
    return hit;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    GameObject* hit = nullptr;
    ForEachInTree(roots_, [&hit, tag](GameObject& o) {
        if (o.destroyed_ || !o.activeInHierarchy_) return TreeStep::SkipChildren;
        if (o.tag_ != tag) return TreeStep::Continue;
        hit = &o;
        return TreeStep::Stop;
    });
    return hit;
}

} // namespace engine
