#pragma once
// The stage act handler of engine-v1 stages (400 and 500): the dispatch and application of their acts,
// with the feature acts of those stages, the free-spin total, the bonus pool, the plots' picks, the value
// set, the stage-400 jackpot and the stage-500 wheel, and the pool rules of this engine; room in and out,
// the spin batch and the level, boost and bet-class acts are the shared ones. It shares the player copy
// and the stage copy with the in-app server; its result handlers write the live player and stage record
// and the hub.

#include <cstdint>
#include <vector>

#include "engine/object/Ref.h"
#include "game_server/stage_acts/IStageSceneData_v1.h"
#include "game_server/stage_acts/StageActHandler.h"

namespace Tarvo::Lib {

class LocalHandler10000_v1 : public StageActHandler {
public:
    // `hub` is the stage's data hub, a scene component: held by handle.
    explicit LocalHandler10000_v1(engine::Ref<IStageSceneData_v1> hub);

    void OnMessage() override;

    // Stage 500's wheel retrigger counts back to the tuning's, in the room's class; other stages: nothing.
    // A room-class part without stage 500's add-on throws.
    void SetNormalStep() { ResetRetriggerCounts(room().rClass); }

    void R16004(const F16004& data);
    void R16008(const F16008& data);
    // Also writes the warning line "get coin {0}".
    void GetCoin(std::int64_t coin) override;

    // This engine's pools: no useBase rule for the bonus money, the seed as the floor of the grades, and an
    // appearance count that may fall below 0.
    [[nodiscard]] int GetBm(int step, float tBetAvg) override;
    [[nodiscard]] std::vector<std::int64_t> GetRedist(int tBetAvg) override;
    [[nodiscard]] int GetBigAppear() const override;

protected:
    void HubSetWinTable(const std::vector<int>&) override {}
    void HubSetMultiBonus(const std::vector<DonStepResult>& results, int retriggerWinMax) override;
    [[nodiscard]] IStageSceneData& StageHub() const override { return hub(); }
    // This engine's spin bar keeps the hub's bet class itself.
    void HubSetBetLevel(int) override {}

private:
    void Dispatch(int actid, const StageActArgs& args, bool asked) override;
    [[nodiscard]] IStageSceneData_v1& hub() const;

    engine::Ref<IStageSceneData_v1> sData;
};

} // namespace Tarvo::Lib
