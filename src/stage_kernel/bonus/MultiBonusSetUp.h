#pragma once
// The multi-bonus controller's start, as both stage engines do it: each pick game learns its place in the
// controller, and the bonus's root moves onto the top canvas, drawn over the rest, at the origin in its
// own scale. Main thread only.

#include <cstddef>
#include <vector>

#include "engine/object/Ref.h"
#include "stage_kernel/bonus/BonusGame.h"

namespace engine {
class Transform;
}
namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageKernel::PickBonus {

// Game i of `games` is number i; the retrigger game is -1. An engine's game derives from the kernel's.
template <class Game>
void NumberMultiBonusGames(const std::vector<engine::Ref<Game>>& games, const engine::Ref<Game>& retrigger) {
    for (std::size_t i = 0; i < games.size(); ++i)
        if (BonusGame* g = games[i].get()) g->bonusGameIndex = static_cast<int>(i);
    if (BonusGame* g = retrigger.get()) g->bonusGameIndex = -1;
}

// The root goes under the top canvas (when the global data has one) as its last child, then to the origin
// in scale one; no root, nothing.
void MountMultiBonusRoot(engine::Transform* root, Lib::GlobalData* gd);

} // namespace Tarvo::StageKernel::PickBonus
