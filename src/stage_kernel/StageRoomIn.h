#pragma once
// What a stage's data hub of either engine does to enter its room with the in-app server: the act view
// beside the hub (its engine's seam, and the purchase view), the engine's stage act handler made once
// over that view, the purchase view handed to the server, and the handler attached. Each engine names its
// own view, seam and handler; the steps and their order are the same.

#include <memory>
#include <optional>
#include <string>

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

} // namespace Tarvo::StageKernel
