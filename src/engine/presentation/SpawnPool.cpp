/*
 * Keeps one inactive prototype per template name, with a list of its spawned copies and a list of
 * its resting ones. Awake fills the templates from the scene field, and each way to add one builds
 * an object under the holder and ends in Keep. Spawn moves a copy from resting to spawned,
 * building one only when none rests, and Despawn moves it back. Either list may hold references
 * whose object is gone, so they are tested before use.
 */
#include "engine/presentation/SpawnPool.h"

#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/Transform.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"

#include <algorithm>

namespace engine {

const std::string& SpawnPool::poolName() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    if (!poolNameOverride.empty()) return poolNameOverride;
    return gameObject() ? gameObject()->name() : kNone;
}

// A name that already has a live prototype is skipped, so a template added before Awake wins over
// the scene field, and of two entries with one name the first that builds wins. An entry with both
// a resource and an object uses the resource.
void SpawnPool::Awake() {
    PoolManager::Of(*engine()).Add(this);
    for (const PoolTemplate& t : templates) {
        if (HasTemplate(t.name)) continue;
        if (!t.resource.empty()) AddTemplateResource(t.name, t.resource);
        else if (GameObject* o = t.object.get()) AddTemplateObject(t.name, o);
        else Log::Error("pool '" + poolName() + "': template '" + t.name + "' names neither a resource nor an object");
    }
}

void SpawnPool::OnDestroy() {
    if (auto* p = engine()->FindSystem<PoolManager>()) p->Remove(this);
    // The holder is not a child of the pool and outlives scene changes, so it has to be destroyed
    // here.
    if (GameObject* h = holder_.get()) engine()->Destroy(h);
}

// Made on first use, so its name shows the pool's name at that moment.
GameObject* SpawnPool::Holder() {
    if (GameObject* h = holder_.get()) return h;
    // Outside the pool's own children, which the game counts by index. The holder goes with the pool
    // alone: made in whatever scene is active, it would go when that scene unloads (a loading screen
    // that stood while the pool's scene came up).
    GameObject* h = GameObject::Create("(templates) " + poolName());
    // Inactive before anything is built under it, so that templates do not start to play.
    h->SetActive(false);
    engine()->DontDestroyOnLoad(h);
    holder_ = h;
    return h;
}

// Takes a prototype already built under the holder. A known name keeps its entry and both lists,
// so copies already out can still be despawned after the template is replaced.
bool SpawnPool::Keep(const std::string& name, GameObject* prototype) {
    prototype->SetName(name);
    prototype->SetActive(true); // wakes only in its copies: the holder stays inactive
    if (Entry* e = FindEntry(name)) {
        if (GameObject* old = e->prototype.get()) engine()->Destroy(old);
        e->prototype = prototype;
        // The cached description is of the old prototype, and nobody outside has been given the
        // new one yet.
        e->description = nullptr;
        e->handedOut = false;
        return true;
    }
    entries_.push_back({name, prototype, {}, {}, nullptr, false});
    return true;
}

// A failed build returns before Keep, so a template already held under this name stays in use.
bool SpawnPool::AddTemplate(const std::string& name, const Json& description, const std::string& origin) {
    auto built = SceneLoader::Instantiate(description, origin, Holder());
    if (!built) {
        Log::Error("pool '" + poolName() + "': template '" + name + "': " + built.error());
        return false;
    }
    return Keep(name, built.value());
}

bool SpawnPool::AddTemplateResource(const std::string& name, const std::string& path) {
    auto built = SceneLoader::InstantiateResource(path, Holder());
    if (!built) {
        Log::Error("pool '" + poolName() + "': template '" + name + "': " + built.error());
        return false;
    }
    return Keep(name, built.value());
}

// The pool keeps a copy, so the original stays where it is and is not itself turned into a
// template.
bool SpawnPool::AddTemplateObject(const std::string& name, GameObject* original) {
    if (!original || original->IsDestroyed()) {
        Log::Error("pool '" + poolName() + "': template '" + name + "' has no object");
        return false;
    }
    auto built = SceneLoader::Instantiate(original, Holder(), false);
    if (!built) {
        Log::Error("pool '" + poolName() + "': template '" + name + "': " + built.error());
        return false;
    }
    return Keep(name, built.value());
}

// The pointer goes into entries_, so it holds only until Keep appends another entry.
SpawnPool::Entry* SpawnPool::FindEntry(const std::string& name) {
    for (auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

const SpawnPool::Entry* SpawnPool::FindEntry(const std::string& name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

// An entry whose prototype is gone counts as no template, so the name can be added again.
bool SpawnPool::HasTemplate(const std::string& name) const {
    const Entry* e = FindEntry(name);
    return e && e->prototype;
}

// The caller may change the prototype at any later time, so the flag stays set until Keep replaces
// the template, and the cached description is dropped. Both fields are mutable because this method
// is const.
GameObject* SpawnPool::GetTemplate(const std::string& name) const {
    const Entry* e = FindEntry(name);
    if (!e) return nullptr;
    e->handedOut = true;
    e->description = nullptr;
    return e->prototype.get();
}

GameObject* SpawnPool::Spawn(const std::string& name, GameObject* parent) {
    Entry* e = FindEntry(name);
    GameObject* proto = e ? e->prototype.get() : nullptr;
    if (!proto) {
        Log::Error("pool '" + poolName() + "' has no template '" + name + "'");
        return nullptr;
    }
    if (!parent || parent->IsDestroyed()) parent = gameObject();
    // A resting copy can be destroyed along with the parent it was parked under. Dropping dead
    // references first means back() below is a live object.
    std::erase_if(e->resting, [](const Ref<GameObject>& r) { return !r; });
    GameObject* o = nullptr;
    // The last one put to rest goes out first: with A and then B resting, B is spawned.
    if (!e->resting.empty()) {
        o = e->resting.back().get();
        e->resting.pop_back();
        o->SetParent(parent, false);
    } else {
        // While the template has not been handed out, one description serves every new copy.
        // Afterwards each new copy is made from the prototype as it is now.
        if (!e->handedOut && e->description.is_null()) e->description = SceneLoader::Describe(proto);
        auto made = e->handedOut
                        ? SceneLoader::Instantiate(proto, parent, false)
                        : SceneLoader::InstantiateDescribed(e->description, "copy of " + proto->Path(), parent);
        if (!made) {
            Log::Error("pool '" + poolName() + "': spawning '" + name + "': " + made.error());
            return nullptr;
        }
        o = made.value();
        o->SetName(name);
    }
    // The template's placement, whatever the last user did to this instance.
    Transform* t = o->transform();
    const Transform* pt = proto->transform();
    t->SetLocalPosition(pt->localPosition());
    t->SetLocalRotation(pt->localRotation());
    t->SetLocalScale(pt->localScale());
    e->spawned.emplace_back(o);
    // Turned on last: a reused copy then has its parent and placement, and the pool already lists
    // it as spawned if code run by the activation asks.
    o->SetActive(true);
    return o;
}

// The instance is looked for in every template's spawned list, so the caller need not name the
// template. One found there but already destroyed is taken off the list and not put to rest.
bool SpawnPool::Despawn(GameObject* instance, GameObject* parent) {
    if (!instance) return false;
    for (Entry& e : entries_) {
        auto it = std::find_if(e.spawned.begin(), e.spawned.end(),
                               [instance](const Ref<GameObject>& r) { return r == instance; });
        if (it == e.spawned.end()) continue;
        e.spawned.erase(it);
        if (instance->IsDestroyed()) return false;
        instance->SetActive(false);
        instance->SetParent(parent && !parent->IsDestroyed() ? parent : gameObject(), false);
        e.resting.emplace_back(instance);
        return true;
    }
    // A second Despawn of the same instance also ends here, since the first took it off the
    // spawned list.
    Log::Warning("pool '" + poolName() + "' did not spawn '" + instance->Path() + "'");
    return false;
}

void SpawnPool::DespawnAll() {
    for (Entry& e : entries_) {
        // Walks a copy because Despawn erases from e.spawned during the loop.
        const std::vector<Ref<GameObject>> now = e.spawned;
        for (const auto& r : now)
            if (GameObject* o = r.get()) Despawn(o);
    }
}

bool SpawnPool::IsSpawned(const GameObject* instance) const {
    if (!instance || instance->IsDestroyed()) return false;
    for (const Entry& e : entries_)
        for (const auto& r : e.spawned)
            if (r.get() == instance) return true;
    return false;
}

// An empty name counts over all templates. Dead references are left out: three spawned with one
// since destroyed give 2.
int SpawnPool::SpawnedCount(const std::string& name) const {
    int n = 0;
    for (const Entry& e : entries_)
        if (name.empty() || e.name == name)
            for (const auto& r : e.spawned) n += r ? 1 : 0;
    return n;
}

// Counts as SpawnedCount does; dead references can stay in the list until the next Spawn of that
// template.
int SpawnPool::RestingCount(const std::string& name) const {
    int n = 0;
    for (const Entry& e : entries_)
        if (name.empty() || e.name == name)
            for (const auto& r : e.resting) n += r ? 1 : 0;
    return n;
}

void RegisterSpawnPool(ComponentRegistry& registry) {
    registry.Register<SpawnPool>("SpawnPool", [](ComponentBuilder<SpawnPool>& b) {
        b.Field("poolName", &SpawnPool::poolNameOverride).Field("templates", &SpawnPool::templates);
    });
}

} // namespace engine
