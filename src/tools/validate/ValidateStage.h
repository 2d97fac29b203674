#pragma once
// The stage info validator of a work scene that holds an engine-v2 stage: it fetches one stage's info
// document and checks the sizes of its tables against each other, the stage's reels and symbol rules and
// the game settings, with one warning in the developer log per size that does not fit. It changes
// nothing. A fetch that brings nothing within the time limit is a warning, and a document without
// "sData" fails: neither counts as valid.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/Component.h"
#include "engine/object/Routine.h"
#include "tools/validate/StageFacts.h"

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::Tool {

// The checks on one stage info document ("data" of the stage info reply, the object holding "sData").
// Every failing comparison is a warning; true when all passed.
[[nodiscard]] bool CheckStageInfo(const nlohmann::ordered_json& document, const StageFacts& facts);
// The checks of the keys an engine-v1 stage reads from its info document: the plot tuning ("plot"), its
// N-step part ("plotFervo") and the bonus tuning ("bonus"), and the bonus tables per room class.
[[nodiscard]] bool CheckStageInfo_v1(const nlohmann::ordered_json& document, const StageFacts& facts);

class ValidateStage : public engine::Component {
public:
    // --- Scene values ---
    Lib::GlobalData* gData = nullptr; // the global store when unset
    int stageNo = 0;
    // How long (wall-clock seconds) the routine waits for the stage info before it gives up with a warning.
    float fetchTimeoutSeconds = 30.0f;

    // The validation routine: fetch, wait (bounded), check, and "stage {0} validation failed." on failure.
    engine::Routine ValidateCor();
    // Checks the document in GlobalData.stageStateString against the scene's stage.
    [[nodiscard]] bool StageValid(int stage);

    // How the last routine ended: true only after a fetched document passed.
    [[nodiscard]] bool lastResult() const { return lastResult_; }
    [[nodiscard]] bool finished() const { return finished_; }

private:
    Lib::GlobalData* Gd();
    bool lastResult_ = false;
    bool finished_ = false;
};

} // namespace Tarvo::Tool
