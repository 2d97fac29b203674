// This engine's steps of the win presenter and its registration.

#include "stage_v2/reels/win/CoinAni_Std.h"

#include "core/containers/ContainerFields.h"
#include "core/events/EventBag.h"
#include "core/store/KeepOnDevice.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_kernel/reels/win/CoinAni_StdImpl.h"

template class Tarvo::StageKernel::CoinAni_Std<Tarvo::StageScene_v2::Play::CoinEngine>;

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;

void CoinAni_Std::ListenMore() {
    EventBag::AddListening(EnumEvent::EvCa_NoCoinDrop, this, &CoinAni_Std::EvCa_NoCoinDrop);
    EventBag::AddListening(EnumEvent::EvCa_CoinDrop, this, &CoinAni_Std::EvCa_CoinDrop);
}

bool CoinEngine::SettleAlsoDue(const Lib::GlobalData& gd, bool winBranch, Lib::EnumWinLevel level) {
    return (winBranch && static_cast<int>(level) >= 1) || gd.waitServer;
}

void CoinEngine::AfterSettle(Lib::GlobalData& gd) { Lib::KeepOnDevice(gd); }

void CoinEngine::CountNoWin(StageSceneData* sd) { CoinAni_Std::CountNoHit(sd); }

void CoinAni_Std::SoundType(int type) {
    if (setSoundType) {
        setSoundType(type);
    } else if (StageSceneData* sd = hub(); sd && sd->features.setSoundType) {
        sd->features.setSoundType(type);
    }
}

void RegisterCoinAni_Std(engine::ComponentRegistry& r) {
    r.Register<CoinAni_Std>("CoinAni_Std", [](engine::ComponentBuilder<CoinAni_Std>& b) {
        using C = CoinAni_Std;
        b.Field("noBigWin", &C::noBigWin).Field("coinDrop", &C::coinDrop);
        StageKernel::CoinAniFields<C>(b);
    });
}

} // namespace Tarvo::StageScene_v2::Play
