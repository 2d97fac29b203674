#include "stage_v1/cycle/jackpot_time/JackpotBid.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_kernel/cycle/jackpot_time/JackpotBidImpl.h"

template class Tarvo::StageKernel::JackpotBid<Tarvo::StageScene::StageSceneData>;

namespace Tarvo::StageScene::Play {

void RegisterJackpotBid(engine::ComponentRegistry& r) {
    r.Register<JackpotBid>("v1:JackpotBid", [](engine::ComponentBuilder<JackpotBid>& b) {
        using J = JackpotBid;
        b.Field("darkBack", &J::darkBack)
            .Field("helpPopup", &J::helpPopup)
            .Field("helpPopupClose", &J::helpPopupClose)
            .Field("jackpotCoin", &J::jackpotCoin)
            .Field("topPortlait", &J::topPortlait)
            .Field("topName", &J::topName)
            .Field("topBet", &J::topBet)
            .Field("myPortlait", &J::myPortlait)
            .Field("myBetText", &J::myBetText)
            .Field("ownChipText", &J::ownChipText)
            .Field("betMoneyText", &J::betMoneyText)
            .Field("timeLeftText", &J::timeLeftText)
            .Field("myRankText", &J::myRankText)
            .Field("betAmountText", &J::betAmountText)
            .Field("betAmountSprites", &J::betAmountSprites)
            .Field("SendBidButton", &J::SendBidButton)
            .Field("giveUpButton", &J::giveUpButton)
            .Field("playerAni", &J::playerAni);
    });
}

void RegisterJackpotTimeComponents() { RegisterJackpotBid(engine::ComponentRegistry::Global()); }

} // namespace Tarvo::StageScene::Play
