#pragma once
// Registers the offers' scene components: the sale, the coin-now offer and the booster offer and notice.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Top {

void RegisterOfferComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
