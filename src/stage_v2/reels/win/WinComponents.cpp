#include "stage_v2/reels/win/WinComponents.h"

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/reels/win/CoinAni_Std.h"

namespace Tarvo::StageScene_v2 {

void RegisterWinComponents() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<Play::CoinAni_Std>("CoinAni_Std", [](engine::ComponentBuilder<Play::CoinAni_Std>& b) {
        using C = Play::CoinAni_Std;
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

} // namespace Tarvo::StageScene_v2
