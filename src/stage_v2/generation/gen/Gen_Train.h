#pragma once
// The result generator of the train machine, as a generator of its own: each window is drawn from full
// urns, every strip ends with the train's symbol replacement, and its steering after the score keeps the
// free-spin gap and forces the free-spin minimum hit; everything else is Gen_Std's. The stage start-up
// creates Gen_Std with the train kind instead, so nothing creates this one yet.

#include <vector>

#include "stage_v2/generation/gen/Gen_Std.h"

namespace Tarvo::StageScene_v2::Play {

class Gen_Train : public Gen_Std {
public:
    // What the generator reads of the train machine's plot.
    struct Plot {
        std::vector<int> symbolId; // per in-stage level: what symbol 1 becomes
    };

    explicit Gen_Train(StageSceneData& sd, GenRandom rnd = {});

    void EvGn_Gen() override;
    // Every reel's urn refilled before the draw: without replacement within the window only.
    void Gen_First();
    // Gen_Std's strip, then symbol 1 becomes the plot's symbol of the in-stage level.
    void Gen_Second();
    // As Gen_Std's, without sparing the expanding symbol's cells.
    void Gen_FsMinHit();
    // The forced-hit symbol along one random line on reels 0 to 2 only.
    void Gen_MinHit();
    // The train keeps its limits as the stage set them.
    void ResetMaxFSCount() {}
    void ResetMaxHitCount() {}

    Plot* plot = nullptr; // not owned; set by the train machine's plot
};

} // namespace Tarvo::StageScene_v2::Play
