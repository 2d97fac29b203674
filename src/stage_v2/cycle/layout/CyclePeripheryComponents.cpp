#include "stage_v2/cycle/layout/CyclePeripheryComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/cycle/jackpot_time/JackpotBid.h"
#include "stage_v2/cycle/jackpot_time/JackpotTime.h"
#include "stage_v2/cycle/layout/Layout.h"
#include "stage_v2/cycle/paytable/PayInfo.h"
#include "stage_v2/cycle/room/Social.h"
#include "stage_v2/cycle/room/SocialItem.h"

namespace Tarvo::StageScene_v2 {

void RegisterCyclePeripheryComponents() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<SpinBar::Layout>("SpinBar.Layout", [](engine::ComponentBuilder<SpinBar::Layout>& b) {
        using L = SpinBar::Layout;
        b.Field("parent", &L::parent)
            .Field("background", &L::background)
            .Field("layoutPosObj", &L::layoutPosObj)
            .Field("layoutRateObj", &L::layoutRateObj)
            .Field("layoutRatePosObj", &L::layoutRatePosObj)
            .Field("layoutObj", &L::layoutObj)
            .Field("totalMenu", &L::totalMenu)
            .Field("autoMenu", &L::autoMenu)
            .Field("autoText", &L::autoText);
    });
    r.Register<PayInfo::PayInfo>("PayInfo", [](engine::ComponentBuilder<PayInfo::PayInfo>& b) {
        using P = PayInfo::PayInfo;
        b.Field("pageMoveSpeed", &P::pageMoveSpeed)
            .Field("appearAni", &P::appearAni)
            .Field("pages", &P::pages)
            .Field("content", &P::content)
            .Field("contentSprite", &P::contentSprite);
    });
    r.Register<SpinBar::JackpotTime>("JackpotTime", [](engine::ComponentBuilder<SpinBar::JackpotTime>& b) {
        using J = SpinBar::JackpotTime;
        b.Field("gaugeType", &J::gaugeType)
            .Field("gauge", &J::gauge)
            .Field("gaugeStartPosition", &J::gaugeStartPosition)
            .Field("gaugeEndPosition", &J::gaugeEndPosition)
            .Field("gaugeChip", &J::gaugeChip)
            .Field("chipImage", &J::chipImage)
            .Field("chipPopupContent", &J::chipPopupContent)
            .Field("jpTimeContent", &J::jpTimeContent)
            .Field("jpChipFrame", &J::jpChipFrame)
            .Field("fullImage", &J::fullImage)
            .Field("jackpotTimeEffect", &J::jackpotTimeEffect)
            .Field("currentJackpotAmount", &J::currentJackpotAmount)
            .Field("topBetAmount", &J::topBetAmount)
            .Field("playerBetAmount", &J::playerBetAmount)
            .Field("timerText", &J::timerText)
            .Field("jackpotTimeChange", &J::jackpotTimeChange)
            .Field("titleChange", &J::titleChange)
            .Field("pageChange", &J::pageChange)
            .Field("gaugeUnit", &J::gaugeUnit);
    });
    r.Register<Play::JackpotBid>("JackpotBid", [](engine::ComponentBuilder<Play::JackpotBid>& b) {
        using J = Play::JackpotBid;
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
    r.Register<Play::Social>(
        "Social", [](engine::ComponentBuilder<Play::Social>& b) { b.Field("socials", &Play::Social::socials); });
    r.Register<Play::SocialItem>("SocialItem", [](engine::ComponentBuilder<Play::SocialItem>& b) {
        using S = Play::SocialItem;
        b.Field("portlaitObj", &S::portlaitObj)
            .Field("portlait", &S::portlait)
            .Field("uName", &S::uName)
            .Field("coinAni", &S::coinAni);
    });
}

} // namespace Tarvo::StageScene_v2
