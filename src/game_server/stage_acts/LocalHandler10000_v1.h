#pragma once
// The stage act handler of engine-v1 stages (400 and 500): here the feature acts of those stages, the
// free-spin total, the bonus pool, the plots' picks, the value set, the stage-400 jackpot and the stage-500
// wheel, with the pool rules of this engine. It shares the player copy and the stage copy with the in-app
// server; its result handlers write the live player and stage record and the hub.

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

    // Takes the in-app server's player copy and stage copy.
    void Init(LocalHandler& handler) override;
    void F_11200() override;
    void R11200() override;
    void SetExpRate() override;
    void OnMessage() override;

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
    [[nodiscard]] std::size_t HubPayRateCount() const override;
    void HubMarkBigBonus(bool bigbonusWin) override;
    void HubSetWinTable(const std::vector<int>&) override {}
    void HubSetMultiBonus(const std::vector<DonStepResult>& results, int retriggerWinMax) override;

private:
    void Dispatch(int actid, const StageActArgs& args, bool asked) override;
    [[nodiscard]] IStageSceneData_v1& hub() const;

    engine::Ref<IStageSceneData_v1> sData;
};

} // namespace Tarvo::Lib
