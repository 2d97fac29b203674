#pragma once
// The engine-v1 player's records with the stage's real data hub come up on them: the hub attaches its
// stage act handler and enters the room itself, as in the game. The cases reach the hub through the same
// names as over a fake hub, here over the hub's own fields, so a fault in the hub's side of an act shows.

#include <memory>
#include <string>
#include <vector>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "game_server/StageActRecords_v1.h"
#include "stage_v1/data/StageHubActs.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::Lib::testing {

class StageActHub_v1 : public StageActRecords_v1 {
protected:
    explicit StageActHub_v1(int sno = 500) : StageActRecords_v1(sno) {
        gd().networkHandler = engine::Ref<INetworkHandler>(&server()); // as the title leaves it
        // The batch settled in an act, heard once settled (the act that raised it is heard after it with
        // the same number), with what the boost analytics showed then.
        EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
            if (gd().actID != kActSpinBatch || heardBatch_ || !hub || !hub->uLocClass) return;
            heardBatch_ = true;
            const bool closed = hub->uLocClass->analyticsData.nsHitCount == 0;
            calls_.push_back(std::string("act 11000, boost analytics ") + (closed ? "closed" : "open"));
        });
        Enter();
    }

    // A fresh hub come up for the stage (the former one gone first), which attaches a fresh handler and
    // settles room in.
    void Enter() {
        if (hub) e.DestroyImmediate(hub->gameObject());
        engine::GameObject* go = engine::GameObject::Create("StageSceneData");
        go->SetActive(false);
        hub = go->AddComponent<StageScene::StageSceneData>();
        hub->gameId = sno_;
        // The boost multipliers by room class and bet level, as the stage info leaves them.
        hub->boMultiTbl = {{1, 1.5f, 2, 3}, {1, 2, 3, 4}, {2, 3, 4, 5}};
        go->SetActive(true);
        handler = std::dynamic_pointer_cast<LocalHandler10000_v1>(hub->localHandler10000);
        EXPECT_NE(handler, nullptr) << "the hub made no engine-v1 stage act handler";
        // A boost run's analytics under way, which closing the run sends and clears.
        if (hub->uLocClass) hub->uLocClass->analyticsData.nsHitCount = 1;
        calls_.clear();
    }
    [[nodiscard]] std::vector<std::string>& hubCalls() { return calls_; }
    void Send(int act) {
        heardBatch_ = false;
        LocalHandlerFixture::Send(act);
    }

    void SetHubBet(int level) { hub->betLevel = level; }
    [[nodiscard]] int HubBet() const { return hub->betLevel; }
    void SetHubLineExp(int lineExp) { hub->lineExp = lineExp; }
    [[nodiscard]] SpinData& HubBatch() { return hub->spinData; }
    [[nodiscard]] float HubBoMulti() const { return hub->boMulti; }
    [[nodiscard]] int HubBmuCoin() const { return hub->bmuCoin; }
    [[nodiscard]] const std::vector<int>& HubUseBase() const { return hub->useBase; }
    [[nodiscard]] engine::GameObject* HubObject() { return hub->gameObject(); }
    [[nodiscard]] engine::Ref<IStageSceneData_v1> HubSeam() {
        return engine::Ref<IStageSceneData_v1>(hub->gameObject()->GetComponent<StageScene::StageHubActs>());
    }

    engine::Ref<StageScene::StageSceneData> hub;

private:
    std::vector<std::string> calls_;
    bool heardBatch_ = false;
};

} // namespace Tarvo::Lib::testing
