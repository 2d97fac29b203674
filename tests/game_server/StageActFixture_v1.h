#pragma once
// The engine-v1 player's records with the stage act handler of that engine attached over a fake hub and
// its room set as room in leaves it. Enter() attaches a fresh handler and settles room in itself.

#include <memory>
#include <string>
#include <vector>

#include "FakeHubAccess.h"
#include "FakeStageHub_v1.h"
#include "GameDataDocument.h"
#include "LocalHandlerFixture.h"
#include "StageActRecords_v1.h"
#include "core/records/stage/StageListData.h"
#include "game_server/stage_acts/LocalHandler10000_v1.h"

namespace Tarvo::Lib::testing {

class StageActFixture_v1 : public StageActRecords_v1, public FakeHubAccess<FakeStageHub_v1, IStageSceneData_v1> {
protected:
    explicit StageActFixture_v1(int sno = 500) : StageActRecords_v1(sno) {
        Attach();
        RoomInfo r;
        r.sNo = sno;
        r.rClass = 1;
        r.bClass = 2;
        r.betRate = 40;
        r.line = 25;
        handler->rInfo = r;
    }

    // A fresh hub and handler for the stage, as the stage's hub makes them when it comes up.
    void Attach() {
        hub = engine::GameObject::Create("hub_v1")->AddComponent<FakeStageHub_v1>();
        hub->game = sno_;
        handler = std::make_shared<LocalHandler10000_v1>(engine::Ref<IStageSceneData_v1>(hub.get()));
        server().StageIn(handler, sno_);
    }
    // Attaches a fresh handler and sends room in.
    void Enter() {
        Attach();
        Send(10000);
    }
    // What the hub was asked, in order, with the boost detail lines a test hooks in.
    [[nodiscard]] std::vector<std::string>& hubCalls() { return hub->calls; }
};

} // namespace Tarvo::Lib::testing
