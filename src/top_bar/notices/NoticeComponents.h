#pragma once
// Registers the top bar's notice components.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Top {

void RegisterNoticeComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
