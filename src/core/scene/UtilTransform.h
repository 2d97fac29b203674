#pragma once
// Finding a child object: depth-first, each child compared before its own subtree is searched.

#include <functional>
#include <string_view>

namespace engine {
class Transform;
} // namespace engine

namespace Tarvo::Lib {

class UtilTransform {
public:
    [[nodiscard]] static engine::Transform* FindChildByName(engine::Transform* parent, std::string_view name);
    [[nodiscard]] static engine::Transform* FirstChildOrDefault(engine::Transform* parent,
                                                                const std::function<bool(engine::Transform*)>& query);
};

} // namespace Tarvo::Lib
