#include "title_lobby/rewardact/RewardAct.h"

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextModule.h"
#include "game_server/dispatcher/LocalHandler.h"

namespace Tarvo::LobbyScene {

bool RewardAct::Send(int act) {
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!gd) return false;
    auto* server = dynamic_cast<Lib::LocalHandler*>(gd->networkHandler.get());
    if (server) server->msg.Reset(act);
    Lib::SendAct(gd, act);
    // The envelope is reused by an act that a reply chains at once; only a settled reply is applied, so
    // an envelope under another number means this act was settled.
    return server && (server->msg.act != act || server->msg.result);
}

void RewardAct::ShowRefusal() {
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!gd) return;
    gd->commonPopupString = Lib::TextModule::KeyString::webserverfail;
    Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_ErrorStop);
}

void RewardAct::ShowArriving(std::int64_t amount) {
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!gd || amount < 1 || Lib::EventBag::ListenerCount(Lib::EnumEvent::EvCa_PlaySt) == 0) return;
    gd->usr.uInfo.coin -= amount;
    gd->coinAniMoney = amount;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvCa_PlaySt);
}

} // namespace Tarvo::LobbyScene
