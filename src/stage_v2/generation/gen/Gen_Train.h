#pragma once
// The result generator of the train machine, as a generator of its own: each window is drawn from full
// urns, every strip ends with the train's symbol replacement, free spins draw from the free-spin table,
// and its steering after the score keeps the free-spin gap and forces the free-spin minimum hit; a few
// options have train forms. Everything else is Gen_Std's. The stage start-up creates Gen_Std with the
// train kind instead, so nothing creates this one yet.

#include <vector>

#include "stage_v2/generation/gen/Gen_Std.h"

namespace Tarvo::StageScene_v2::Play {

class Gen_Train : public Gen_Std {
public:
    // What the generator reads of the train machine's plot.
    struct Plot {
        std::vector<int> symbolId; // per in-stage level: what symbol 1 becomes
        // Whether a per-one symbol may stand on a reel (isAppear: it stands there now); empty: it may
        // where it stands.
        CheckDelegate AppearCheck;
    };

    explicit Gen_Train(StageSceneData& sd, GenRandom rnd = {});

    // As Gen_Std's, except that the mode the option set-up chose stands: only the first-draw counts follow
    // the scene's free-spin state.
    void Init() override;
    void EvGn_Gen() override;
    // The tables again, but each window is drawn from full urns anyway, so the urns are not taken anew.
    void EvGn_ChangeData() override;
    // Free spins draw from the free-spin table itself.
    void SetFS() override;
    // The train's urn draw that reaches no symbol gives the counts' sum as it is, not held to the table.
    [[nodiscard]] int UnreachedSymbol(int held, int last) const override;
    // Every reel's urn refilled before the draw: without replacement within the window only.
    void Gen_First();
    // Gen_Std's strip, then symbol 1 becomes the plot's symbol of the in-stage level.
    void Gen_Second();
    // An earlier strip: the lead-in drawn from its first cell up, no replacement of symbol 1.
    void Gen_Second_old();
    // Exactly `fscount` trigger symbols, on reels whose table holds the trigger, locked or not; nothing
    // changes unless at least three reels qualify. Window and strip are both written.
    void Gen_FreeSpin(int fscount);
    // One window drawn in normal-spin mode from the cancel tables; the normal tables come back after.
    void Gen_CancelHit();
    // As Gen_Std's, without sparing the expanding symbol's cells.
    void Gen_FsMinHit();
    // The forced-hit symbol along one random line on reels 0 to 2 only.
    void Gen_MinHit();
    // The train keeps its limits as the stage set them.
    void ResetMaxFSCount() {}
    void ResetMaxHitCount() {}

    Plot* plot = nullptr; // not owned; set by the train machine's plot

private:
    // The one-per-reel family without a message; the window forms take redraws out of the urn.
    void SOpt_ReelPerOne_First(int rpos, int spos) override;
    void SOpt_ReelPerOneMulti_First(int rpos, int spos) override;
    void SOpt_ReelPerOne_Second(int rpos, int spos) override;
    void SOpt_ReelPerOneMulti_Second(int rpos, int spos) override;
    // The plot decides where a per-one symbol may stand.
    void SOpt_ReelPerOne2_SecondEnd() override;
    // The strip end's placement and removal at the window end, judged by the strip on screen and the last
    // scoring; nothing is scored again.
    void SOpt_ReelPerOne2_FirstEnd() override;
    // Every qualifying reel ends with one group symbol, whether or not the plot is ready.
    void SOpt_AllinOne() override;
    void OnePerReel(int rpos, int spos, bool strip, bool fromUrn, bool fromStart, bool toEnd);
};

} // namespace Tarvo::StageScene_v2::Play
