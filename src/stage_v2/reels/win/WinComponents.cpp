#include "stage_v2/reels/win/WinComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v2/reels/win/CoinAni_Std.h"

namespace Tarvo::StageScene_v2 {

void RegisterWinComponents() {
    auto& r = engine::ComponentRegistry::Global();
    Play::RegisterCoinAni_Std(r);
}

} // namespace Tarvo::StageScene_v2
