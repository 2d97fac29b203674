#include "engine/presentation/PoolManager.h"

#include "engine/presentation/Presentation.h"

namespace engine {

bool PoolManager::HasPools() { return !Presentation::Current().Pools().empty(); }
bool PoolManager::HasPool(std::string_view name) { return Get(name) != nullptr; }
SpawnPool* PoolManager::Get(std::string_view name) { return Presentation::Current().FindPool(name); }
std::vector<SpawnPool*> PoolManager::Pools() { return Presentation::Current().Pools(); }

} // namespace engine
