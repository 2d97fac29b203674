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

bool CoinAni_Std::SettleMore(bool winBranch) const {
    if (winBranch && static_cast<int>(winLevel) >= 1) return true;
    const Lib::GlobalData* gd = global();
    return gd && gd->waitServer;
}

void CoinAni_Std::AfterSettle() {
    if (Lib::GlobalData* gd = global()) Lib::KeepOnDevice(gd);
}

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
        b.Field("noBigWin", &C::noBigWin)
            .Field("coinDrop", &C::coinDrop)
            .Field("centerPositionX", &C::centerPositionX)
            .Field("coinStartPositionY", &C::coinStartPositionY)
            .Field("coinEndPositionY", &C::coinEndPositionY)
            .Field("coinInterval", &C::coinInterval)
            .Field("coinWaitTimeMax", &C::coinWaitTimeMax)
            .Field("moneyChangeTime", &C::moneyChangeTime)
            .Field("normalMoneyText", &C::normalMoneyText)
            .Field("coins", &C::coins)
            .Field("getCoinAction", &C::getCoinAction)
            .Field("bigwinAnimator", &C::bigwinAnimator)
            .Field("resetParticles", &C::resetParticles)
            .Field("coinParticle", &C::coinParticle)
            .Field("bigwinCoinParticleRate", &C::bigwinCoinParticleRate)
            .Field("bigwinCoinParticleSpeed", &C::bigwinCoinParticleSpeed)
            .Field("bigwinCoinParticleAngle", &C::bigwinCoinParticleAngle)
            .Field("megawinCoinParticleRate", &C::megawinCoinParticleRate)
            .Field("megawinCoinParticleSpeed", &C::megawinCoinParticleSpeed)
            .Field("megawinCoinParticleAngle", &C::megawinCoinParticleAngle)
            .Field("ultrawinCoinParticleRate", &C::ultrawinCoinParticleRate)
            .Field("ultrawinCoinParticleSpeed", &C::ultrawinCoinParticleSpeed)
            .Field("ultrawinCoinParticleAngle", &C::ultrawinCoinParticleAngle)
            .Field("bigwinChangeTime", &C::bigwinChangeTime)
            .Field("megawinChangeTime", &C::megawinChangeTime)
            .Field("ultrawinChangeTime", &C::ultrawinChangeTime)
            .Field("bigwinMoneyText", &C::bigwinMoneyText)
            .Field("moneyBack", &C::moneyBack)
            .Field("moneyBackBase", &C::moneyBackBase)
            .Field("closeButton", &C::closeButton)
            .Field("shareToggle", &C::shareToggle)
            .Field("shareMentText", &C::shareMentText)
            .Field("togglekeystr", &C::togglekeystr);
    });
}

} // namespace Tarvo::StageScene_v2::Play
