#pragma once
// What the pick-bonus parts read of the stage's money pools, worked out on the data hub: the room's bonus
// money for the game in play, the room's saved bonus money, the floor of a bonus and the average stake,
// the pool's share of a paid win, and the bonus analytics counters.

#include <cstdint>

namespace Tarvo::Lib {
class GlobalData;
struct AnalyticsData;
} // namespace Tarvo::Lib

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Bonus {

class BonusHub {
public:
    explicit BonusHub(StageSceneData* sd, Lib::GlobalData* gd = nullptr) : sd_(sd), gd_(gd) {}

    // The room class's bonus money (`sExt.bm`), 0 without one.
    [[nodiscard]] int BonusMoney() const;
    // The room's stage pool in coins: tbm x the player's level / 10, truncated; 0 for an unset pool.
    [[nodiscard]] std::int64_t SavedMoney() const;
    // The bonus floor of the stage's bonus level: minReward[level] (the last past the end) x the average
    // total bet x the player's level.
    [[nodiscard]] float MinReward() const;
    [[nodiscard]] float AvgTotalBet() const;
    // The paid win leaves the room's pool (only outside the new-player steps).
    void TakeMoney(std::int64_t money) const;
    [[nodiscard]] int PlayerLevel() const;
    // The room class's analytics record, or none.
    [[nodiscard]] Lib::AnalyticsData* Analytics() const;
    // At a bonus start outside the new-player steps: the start's coin counter is reported and zeroed.
    void SendBonusStartAnalytics() const;
    // At a bonus end: the bonus win counter is reported (in the plain mode only) and zeroed.
    void SendBonusAnalytics() const;

private:
    StageSceneData* sd_;
    Lib::GlobalData* gd_;
};

} // namespace Tarvo::StageScene::Bonus
