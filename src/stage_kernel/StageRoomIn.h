#pragma once
// What a stage's data hub of either engine does to enter its room with the in-app server: the act view
// beside the hub (its engine's seam, and the purchase view), the engine's stage act handler made once
// over that view, the purchase view handed to the server, and the handler attached. Each engine names its
// own view, seam and handler; the steps and their order are the same.

#include <memory>
#include <optional>
#include <string>

#include "core/events/ActId.h"
#include "core/events/EnumEvent.h"
#include "core/events/EventBag.h"
#include "core/records/user/UserStageData.h"
#include "core/store/GlobalData.h"
#include "core/store/INetworkHandler.h"
#include "core/store/SendAct.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "game_server/dispatcher/ILocalHandler10000.h"
#include "game_server/dispatcher/IPurchaseStage.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "stage_kernel/Beside.h"

namespace Tarvo::StageKernel {

// Attaches the stage act handler, which reads its tuning from the stage info; what it could not read,
// named after the stage's document, or nothing.
[[nodiscard]] std::optional<std::string> AttachStageActs(Lib::LocalHandler& server,
                                                         const std::shared_ptr<Lib::ILocalHandler10000>& acts, int sno);

// Room in for the hub on `hubObject`: a `handler` not made yet is made as a Handler over the Acts view
// (added beside the hub when missing) seen as its Seam; the view, when there, becomes the server's purchase
// view; then the handler is attached. What the stage info failed on, or nothing.
template <class Acts, class Handler, class Seam>
[[nodiscard]] std::optional<std::string> RoomIn(Lib::LocalHandler& server, engine::GameObject& hubObject,
                                                std::shared_ptr<Lib::ILocalHandler10000>& handler, int sno) {
    if (!handler) handler = std::make_shared<Handler>(engine::Ref<Seam>(&ComponentOn<Acts>(hubObject)));
    // A purchase credited while the stage runs changes its boost state through the same view.
    if (auto* acts = hubObject.GetComponent<Acts>()) server.purchaseStage = engine::Ref<Lib::IPurchaseStage>(acts);
    return AttachStageActs(server, handler, sno);
}

// The room class's local part of the player's stage record, made the first time the player enters it.
[[nodiscard]] Lib::StageLocClass& LocalClassPart(Lib::UserStageData& stage, int roomClass);

// Room in with the in-app server, which settles act 10000 before the raise returns. Without the server (a
// tool or test opening the scene alone) there is no room, so no stage act handler either, and the act is
// sent all the same. A stage info the act handler cannot read leaves no room to enter: the player is told
// and goes back to the lobby, and what it failed on is returned.
template <class Acts, class Handler, class Seam>
std::optional<std::string> EnterRoom(Lib::GlobalData& gd, engine::GameObject& hubObject,
                                     std::shared_ptr<Lib::ILocalHandler10000>& handler, int sno) {
    if (auto* server = dynamic_cast<Lib::LocalHandler*>(gd.networkHandler.get())) {
        if (auto failed = RoomIn<Acts, Handler, Seam>(*server, hubObject, handler, sno)) {
            Lib::GlobalData::SendError(*failed);
            Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_ErrorLobby);
            return failed;
        }
    }
    Lib::SendAct(gd, Lib::kActRoomIn);
    return std::nullopt;
}

} // namespace Tarvo::StageKernel
