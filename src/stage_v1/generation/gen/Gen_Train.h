#pragma once
// The engine-v1 result generator of a train machine: Gen_Std's draw, with its own option binding, guest
// symbols whose appearance on a reel the train's plot decides, every symbol 1 shown as the train of the
// level once the strips are built (it still scores as 1), and its own steering: the trigger rate held at
// the model's cap by forcing or cancelling triggers, teases on losing spins, wins cancelled by the
// cancel-hit setting (their pay banked) and a forced win in free spins. Its limits stay as the stage set
// them.

#include <functional>
#include <vector>

#include "stage_v1/generation/gen/Gen_Std.h"

namespace Tarvo::StageScene::Play {

class Gen_Train : public Gen_Std {
public:
    // What the generator reads of the train machine's plot.
    struct Plot {
        std::vector<int> symbolId; // per in-stage level: the train symbol that symbol 1 shows as
        // Whether a guest symbol may show on the reel (isAppear: it shows there now); it may advance the
        // plot's own counters. Empty: it may where it shows.
        std::function<bool(bool isAppear, int reelid)> AppearCheck;
    };

    explicit Gen_Train(StageSceneData& sd, GenRandom rnd = {});

    void EvGn_Gen() override;
    // The tables again; the live urns stay those taken at the start, refilled at every draw.
    void EvGn_ChangeData() override;
    void Init_Setting() override;
    // The window without held cells: the train has no respin.
    void Gen_First() override;
    // Gen_Std's strip, then every symbol 1 of the windows and strips shows as the level's train.
    void Gen_Second() override;
    void Gen_First_External() override;

    // Exactly `fscount` trigger symbols (0 clears them) on reels whose urn holds the trigger, locked or
    // not; nothing changes unless at least three reels do. Windows and strips are both written.
    void Gen_FreeSpin(int fscount);
    // The forced-hit symbol along one random line on reels 0 to 2 only.
    void Gen_MinHit();
    // One window drawn from the cancel tables; the normal tables come back after.
    void Gen_CancelHit();
    void Gen_FsMinHit();
    void ResetMaxFSCount() {}
    void ResetMaxHitCount() {}

    Plot* plot = nullptr; // not owned; set by the train machine's plot
    int inStageLevel = 0; // the plot's level, whose train symbol 1 shows as

protected:
    // The train's urn draw that reaches no symbol gives the counts' sum as it is.
    [[nodiscard]] int Unreached(int held, int last) const override;
    [[nodiscard]] int ModelRow() const override;

private:
    void SOpt_ReelPerOne2_FirstEnd();
    void SOpt_ReelPerOne2_SecondEnd();
    void SOpt_AllinOne() { AllinOne(true); }
    // Whether a guest may show on the reel this spin: only on a spin without a win, scatter or bonus,
    // and then as the plot says.
    [[nodiscard]] bool GuestAllowed(bool shown, int reel) const;
    // The visible cells of a column made all different, cells holding `keep` left alone.
    void SpreadColumn(int reel, int keep, const char* where, bool withLog);
};

} // namespace Tarvo::StageScene::Play
