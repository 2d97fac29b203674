#include "engine/presentation/PoolManager.h"

#include <algorithm>

#include "engine/presentation/SpawnPool.h"

namespace engine {

bool PoolManager::HasPools() {
    // Asked at every collected symbol's flight: no list is made to answer it.
    const PoolManager& m = Of(Engine::Get());
    return std::any_of(m.pools_.begin(), m.pools_.end(), [](const NamedPool& n) { return n.pool.get() != nullptr; });
}
bool PoolManager::HasPool(std::string_view name) { return Get(name) != nullptr; }
SpawnPool* PoolManager::Get(std::string_view name) { return Of(Engine::Get()).Find(name); }
std::vector<SpawnPool*> PoolManager::Pools() { return Of(Engine::Get()).All(); }

PoolManager& PoolManager::Of(Engine& engine) { return engine.System<PoolManager>(); }

void PoolManager::Add(SpawnPool* pool) {
    if (!pool) return;
    Remove(pool);
    pools_.push_back({pool->poolName(), pool});
}

void PoolManager::Remove(const SpawnPool* pool) {
    std::erase_if(pools_, [pool](const NamedPool& n) { return !n.pool || n.pool.Id() == pool->Id(); });
}

SpawnPool* PoolManager::Find(std::string_view name) const {
    for (auto it = pools_.rbegin(); it != pools_.rend(); ++it)
        if (it->name == name)
            if (SpawnPool* p = it->pool.get()) return p;
    return nullptr;
}

std::vector<SpawnPool*> PoolManager::All() const {
    std::vector<SpawnPool*> out;
    for (const auto& n : pools_)
        if (SpawnPool* p = n.pool.get()) out.push_back(p);
    return out;
}

} // namespace engine
