#pragma once
// The pools of the current engine by name ("slotAction", "effectPool"...): each SpawnPool joins
// when it wakes and leaves when it goes.

#include <string_view>
#include <vector>

namespace engine {

class SpawnPool;

class PoolManager {
public:
    [[nodiscard]] static bool HasPools();
    [[nodiscard]] static bool HasPool(std::string_view name);
    // Null when there is none of that name.
    [[nodiscard]] static SpawnPool* Get(std::string_view name);
    [[nodiscard]] static std::vector<SpawnPool*> Pools();
};

} // namespace engine
