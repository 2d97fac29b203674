#include "stage_v1/cycle/features/respin/Respin.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/containers/ContainerFields.h"
#include "core/errors/EnumActionState.h"
#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v1/data/StageSceneData.h"

template class Tarvo::StageKernel::Respin<Tarvo::StageScene::Play::RespinNames>;

namespace Tarvo::StageScene::Play {

void Respin::Init() {
    Check = [this] { CheckRespinLock(); };
    CheckRespin = [this] { return CheckRespinNew(); };
}

bool Respin::CheckRespinNew() {
    const bool posted = Lib::HasFlag(sData->hitFlag, H::Es_RespinHit);
    if (!CheckRespinNormal()) return false;
    const auto count = [this](const std::vector<std::vector<int>>& grid) {
        std::size_t n = 0;
        for (const auto& reel : grid)
            n += static_cast<std::size_t>(std::count(reel.begin(), reel.end(), respinSymbolId));
        return n;
    };
    const bool inRespin = Lib::HasFlag(sData->stageSceneState, SS::Es_Respin);
    const bool fresh = !checkSlot.empty() || !inRespin || count(sData->pResultSymbol) > count(sData->arrReelFixed);
    // A spin that starts the bonus plays the bonus: its respin symbol holds nothing.
    if (fresh && !Lib::HasFlag(sData->hitState, H::Es_BonusHit)) return true;
    // The hit this check posted is taken back; one posted before stays.
    sData->hitState &= ~H::Es_RespinHit;
    if (!posted) sData->hitFlag &= ~H::Es_RespinHit;
    return false;
}

void Respin::SymbolsAnimate() {
    if (Lib::GlobalData* gd = Lib::GlobalData::Instance())
        gd->UdpCheckExtend(Lib::EnumActionState::Engine_Respin, symbolActionTime);
}

void RegisterRespin(engine::ComponentRegistry& r) {
    r.Register<Respin>("v1:Respin", [](engine::ComponentBuilder<Respin>& b) {
        b.Field("type", &Respin::type)
            .Field("respinSymbolId", &Respin::respinSymbolId)
            .Field("symbolActionTime", &Respin::symbolActionTime)
            .Field("checkSlot", &Respin::checkSlot)
            .Field("respinAnimation", &Respin::respinAnimation);
    });
}

} // namespace Tarvo::StageScene::Play
