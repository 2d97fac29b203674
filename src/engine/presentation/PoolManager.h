#pragma once
// The pools of an engine by name ("slotAction", "effectPool"...): each SpawnPool joins when it wakes
// and leaves when it goes; the last one woken under a name wins. An engine system: made on first use
// and gone with its engine, after its objects.

#include "engine/object/Engine.h"
#include "engine/object/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SpawnPool;

class PoolManager : public EngineSystem {
public:
    PoolManager() = default;
    PoolManager(const PoolManager&) = delete;
    PoolManager& operator=(const PoolManager&) = delete;

    // The current engine's pools.
    [[nodiscard]] static bool HasPools();
    [[nodiscard]] static bool HasPool(std::string_view name);
    // Null when there is none of that name.
    [[nodiscard]] static SpawnPool* Get(std::string_view name);
    [[nodiscard]] static std::vector<SpawnPool*> Pools();

    // The engine's pool list, made on first use.
    [[nodiscard]] static PoolManager& Of(Engine& engine);

    void Add(SpawnPool* pool);
    void Remove(const SpawnPool* pool);
    [[nodiscard]] SpawnPool* Find(std::string_view name) const;
    [[nodiscard]] std::vector<SpawnPool*> All() const;

private:
    struct NamedPool {
        std::string name;
        Ref<SpawnPool> pool;
    };
    std::vector<NamedPool> pools_;
};

} // namespace engine
