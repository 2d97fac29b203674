#pragma once
// A named pool of templates: spawning takes a resting instance of a template (or makes one through
// the scene loader) and puts it under a parent with the template's local position, rotation and
// scale; despawning deactivates it and parks it under the pool, or under a parent the caller names
// (the game keeps one child per symbol). Templates are kept as inactive copies outside the scene's
// play, so the game may change them (a template's sprite) and later spawns follow.
//
// Scene field "templates": [{"name": s, "resource": "path"} | {"name": s, "object": {"ref": path}}].

#include "engine/object/Component.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/Ref.h"

#include <string>
#include <vector>

namespace engine {

class ComponentRegistry;

struct PoolTemplate {
    std::string name;
    std::string resource;   // a template under data/resources
    Ref<GameObject> object; // or a live object to copy
};

class SpawnPool : public Component {
public:
    SpawnPool() = default;

    // The name it is found by; the object's name unless set.
    [[nodiscard]] const std::string& poolName() const;
    std::string poolNameOverride;
    std::vector<PoolTemplate> templates;

    // Template sources; false (and an error naming the template) when it cannot be built.
    bool AddTemplate(const std::string& name, const Json& description, const std::string& origin = "pool template");
    bool AddTemplateResource(const std::string& name, const std::string& path);
    bool AddTemplateObject(const std::string& name, GameObject* original);
    [[nodiscard]] bool HasTemplate(const std::string& name) const;
    // The template itself (inactive): change it and later spawns follow. A template never handed out
    // stays as it was made, so its description is taken once and every spawn builds from it.
    [[nodiscard]] GameObject* GetTemplate(const std::string& name) const;

    // Null (and an error) for an unknown template. parent null: under the pool.
    GameObject* Spawn(const std::string& name, GameObject* parent = nullptr);
    // False (and a warning) for an object this pool did not spawn.
    bool Despawn(GameObject* instance, GameObject* parent = nullptr);
    void DespawnAll();
    [[nodiscard]] bool IsSpawned(const GameObject* instance) const;
    [[nodiscard]] int SpawnedCount(const std::string& name = {}) const;
    [[nodiscard]] int RestingCount(const std::string& name = {}) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Entry {
        std::string name;
        Ref<GameObject> prototype;
        std::vector<Ref<GameObject>> spawned;
        std::vector<Ref<GameObject>> resting;
        mutable Json description;       // of the prototype, null until the first spawn that makes one
        mutable bool handedOut = false; // GetTemplate gave it away: described again at every spawn
    };
    Entry* FindEntry(const std::string& name);
    const Entry* FindEntry(const std::string& name) const;
    GameObject* Holder();
    bool Keep(const std::string& name, GameObject* prototype);

    std::vector<Entry> entries_;
    Ref<GameObject> holder_;
};

// Registers SpawnPool for scene descriptions (part of RegisterEngineComponents).
void RegisterSpawnPool(ComponentRegistry& registry);

} // namespace engine

template <>
struct engine::RecordFields<engine::PoolTemplate> {
    static void Fields(FieldTable<engine::PoolTemplate>& f) {
        f.Field("name", &engine::PoolTemplate::name)
            .Field("resource", &engine::PoolTemplate::resource)
            .Field("object", &engine::PoolTemplate::object);
    }
};
