#pragma once
// The stage act handler of engine-v2 stages: room in and out, the spin batch with the bet-class change,
// player and stage level-ups it chains, boost spins, the stage money pools that bound what a feature may
// pay, and the feature acts of this engine's stages. It works on the in-app server's own player copy and
// stage copy; its result handlers write the live player, the stage record and the hub.
//
// The room class has one source once the room exists: rInfo.rClass. Before that (the tuning's pool seed)
// it is the room class the room will be made with, the player's last room class.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/object/Ref.h"
#include "game_server/records/StageActRecords.h"
#include "game_server/stage_acts/IStageSceneData_v2.h"
#include "game_server/stage_acts/StageActHandler.h"

namespace Tarvo::Lib {

class LocalHandler10000_v2 : public StageActHandler {
public:
    // The boost detail analytics line (its argument: whether the step changed) goes to the store's game
    // log; a hook put here takes its place.
    static inline std::function<void(int)> SendBoDetail;

    // `hub` is the stage's data hub, a scene component: held by handle.
    explicit LocalHandler10000_v2(engine::Ref<IStageSceneData_v2> hub);

    void Init(LocalHandler& handler) override;
    void F_11200() override;
    void R11200() override;
    void SetExpRate() override;
    void OnMessage() override;

    // Stage 500's wheel retrigger counts back to the tuning's, in the hub's room class; other stages:
    // nothing. A room-class part without stage 500's add-on throws.
    void SetNormalStep();
    void SetNewstep() {}

    // The acts, as Send runs them.
    void F_10000(int sNo, int rClass, int bClass);
    void R10000(const F10000& data);
    void F_10200();
    void F_11000(int uCoin, std::int64_t gCoin, std::int64_t bEarn, int spinCnt);
    void R11000(const SpinResult& data);
    void F_11400();
    void R11400(const F11400& data);
    void F_11600();
    void R11600(const F11600& data);
    void F_11800(int bClass);
    void R11800(const F11800& data);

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
    [[nodiscard]] std::size_t HubPayRateCount() const override;
    void HubMarkBigBonus(bool bigbonusWin) override;
    void HubSetWinTable(const std::vector<int>& result) override;
    void HubSetMultiBonus(const std::vector<DonStepResult>& results, int retriggerWinMax) override;

private:
    void Dispatch(int actid, const StageActArgs& args, bool asked) override;
    // The tuning of "plot", "plotFervo" and "bonus" of the stage info document, and its common info.
    void ReadTuning();
    [[nodiscard]] IStageSceneData_v2& hub() const;
    void BoDetail(int stepchange);

    engine::Ref<IStageSceneData_v2> sData;
};

} // namespace Tarvo::Lib
