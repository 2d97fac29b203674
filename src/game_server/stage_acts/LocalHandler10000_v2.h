#pragma once
// The stage act handler of engine-v2 stages: the dispatch and application of their acts, the stage money
// pools that bound what a feature may pay, and the feature acts of this engine's stages; room in and out,
// the spin batch and the level, boost and bet-class acts are the shared ones. It works on the in-app
// server's own player copy and stage copy; its result handlers write the live player, the stage record
// and the hub.

#include <cstdint>
#include <vector>

#include "engine/object/Ref.h"
#include "game_server/records/StageActRecords.h"
#include "game_server/stage_acts/IStageSceneData_v2.h"
#include "game_server/stage_acts/StageActHandler.h"

namespace Tarvo::Lib {

class LocalHandler10000_v2 : public StageActHandler {
public:
    // `hub` is the stage's data hub, a scene component: held by handle.
    explicit LocalHandler10000_v2(engine::Ref<IStageSceneData_v2> hub);

    void OnMessage() override;

    // Stage 500's wheel retrigger counts back to the tuning's, in the hub's room class; other stages:
    // nothing. A room-class part without stage 500's add-on throws.
    void SetNormalStep();

    // This engine's own feature acts: the plot coin award, the multiplied bonus select (no dispatch
    // entry reaches it) and the stage-700 collects.
    void F_11500(int ty, std::int64_t gCoin, float tBetAvg);
    void F_16003(int step, float tBetAvg);
    void F_16007(int ty, float tBetAvg, int val);
    void R16004(const F16004& data);
    void R16008(const F16008& data);

    [[nodiscard]] int GetBm(int step, float tBetAvg) override;
    [[nodiscard]] std::vector<std::int64_t> GetRedist(int tBetAvg) override;
    [[nodiscard]] int GetBigAppear() const override;

protected:
    void HubSetWinTable(const std::vector<int>& result) override;
    void HubSetMultiBonus(const std::vector<DonStepResult>& results, int retriggerWinMax) override;
    [[nodiscard]] IStageSceneData& StageHub() const override { return hub(); }
    void HubSetBetLevel(int level) override;

private:
    void Dispatch(int actid, const StageActArgs& args, bool asked) override;
    [[nodiscard]] IStageSceneData_v2& hub() const;

    engine::Ref<IStageSceneData_v2> sData;
};

} // namespace Tarvo::Lib
