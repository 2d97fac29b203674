#pragma once
// The rules of the multi bonus that decide what it pays, apart from its screens: the plan of wheel
// spins drawn from the retrigger outcome bag and the wheel-kind bag, the segment a planned kind lands on,
// the coin segments' amounts and the retrigger game's consolation coin. The controller plays them with
// its screens; the math simulator plays the same rules without.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Random;
}
namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Bonus {

// One planned wheel spin: its kind (0 coin, 1 ticket, 2 jackpot, 3 pick game, 4 free spins) and the
// coin base of that spin.
struct MultiStepResult {
    std::int32_t gNo = 0;
    std::int32_t bm = 0;
    friend bool operator==(const MultiStepResult&, const MultiStepResult&) = default;
};

// The planned kinds.
enum class MultiKind : std::int32_t { Coin = 0, Ticket = 1, Jackpot = 2, Pick = 3, FreeSpin = 4 };

// The tuning keys of the multi bonus that its pay reads.
struct MultiBonusTuning {
    std::vector<float> wCoin;           // the coin segments' shares of the coin base, in wheel order
    std::vector<std::int32_t> rtSelCnt; // how often each retrigger outcome (i retriggers won) comes
    std::vector<std::int32_t> wSelCnt;  // how often each wheel kind comes
    float rtFailCoin = 0;               // the consolation coin, in average total bets
    std::vector<float> bigSelPer;       // the jackpot game's shares of the bonus money
    std::optional<int> bigCnt;          // the jackpot game's base try count, when the tuning gives one
};

// Reads the tuning keys from the stage's bonus tuning text; keys missing or invalid stay as they are.
void ReadMultiTuning(const std::string& text, MultiBonusTuning& tuning);
void ReadMultiTuning(const nlohmann::ordered_json& root, MultiBonusTuning& tuning);

// The bag refilled from its counts: kind k, counts[k] times, in kind order.
void FillWheelBag(std::vector<std::int32_t>& bag, const std::vector<std::int32_t>& counts);

// One kind drawn from the bag, left in it; an empty bag is refilled first (`refilled` is called then).
// -1 when the counts give none.
[[nodiscard]] std::int32_t DrawWheelKind(std::vector<std::int32_t>& bag, const std::vector<std::int32_t>& counts,
                                         engine::Random& rnd, const std::function<void()>& refilled);
// Takes one entry of `kind` out of the bag.
void TakeWheelKind(std::vector<std::int32_t>& bag, std::int32_t kind);

// The plan of one multi bonus: outcome i of the retrigger bag (refilled from its counts when empty) gives
// i + 1 wheel spins, each of a kind drawn from the wheel-kind bag and taken out of it, each with the coin
// base `base`. `bagChanged` is called after every change of the wheel-kind bag. Empty when the tuning
// gives none.
[[nodiscard]] std::vector<MultiStepResult>
DrawMultiPlan(std::deque<std::int32_t>& rtResults, const std::vector<std::int32_t>& rtCounts,
              std::vector<std::int32_t>& wheelBag, const std::vector<std::int32_t>& wheelCounts, engine::Random& rnd,
              std::int32_t base, const std::function<void()>& bagChanged);

// The wheel segment a planned kind lands on (-1 for none); coins draw one of their segments.
[[nodiscard]] int MultiTargetSegment(int gNo, engine::Random& rnd);

// The wheel's amounts with its coin segments (those above 0) set from their shares of `base`, in order.
void SetWheelCoinAmounts(std::vector<int>& amounts, const std::vector<float>& shares, std::int32_t base);

// The coin base of a plan: the average total bet times the level factor.
[[nodiscard]] std::int32_t MultiCoinBase(float avgTotalBet, int levelFactor);
// The retrigger game's consolation coin.
[[nodiscard]] std::int32_t MultiConsolation(float rtFailCoin, float avgTotalBet, int levelFactor);

// The retrigger game's select percentages as it starts: each is the fixed coin of its slot, and entry 1
// becomes the consolation coin.
void SetRetriggerSelects(std::vector<float>& selects, std::int32_t consolation);
// The slot the retrigger game's steered pick lands on: the steering moves a pick onto a slot whose grade
// is 0 or less, with or without the win steering; -1 when no slot has such a grade.
[[nodiscard]] int RetriggerSteeredSlot(const std::vector<float>& grades);
// The fixed coin of a retrigger slot; nothing beyond the select percentages.
[[nodiscard]] std::int32_t RetriggerSlotCoin(const std::vector<float>& selects, int slot);

// The first cycle's plan of steps, the "nStep" object of the stage's plot tuning: its step lists are read
// into `rtCnt`, `wResult` and `rForceFs`, and the stage takes its number of steps, the forced free-spin
// wait and the bag (`rebuild`, with that step's counts) of the step under way, its pools and try count.
void ApplyMultiStepPlan(const std::string& plotText, StageSceneData& sd, std::vector<std::int32_t>& rtCnt,
                        std::vector<std::vector<std::int32_t>>& wResult, std::vector<std::int32_t>& rForceFs,
                        const std::function<void(const std::vector<std::int32_t>&)>& rebuild);
// After a multi bonus of the first cycle: the next step (its forced free-spin wait and its bag), or,
// past the last with its waits listed, the cycle's end, also in the stored step.
void AdvanceMultiStep(StageSceneData& sd, const std::vector<std::vector<std::int32_t>>& wResult,
                      const std::vector<std::int32_t>& rForceFs,
                      const std::function<void(const std::vector<std::int32_t>&)>& rebuild);

// Settles the retrigger game's consolation coin (`gd.changeCoin`) with the in-app server (act 16005,
// kind 2) and credits it once the server has; false when there is no in-app server to settle it.
bool SettleRetriggerCoin(Lib::GlobalData& gd);

} // namespace Tarvo::StageScene_v2::Bonus
