#pragma once
// What the data hub asks of the stage parts built elsewhere: the jackpot feature (its grade values and
// the jackpot count it keeps for all its instances). The parts implement these and are set on the hub;
// with none set the hub's calls do nothing.

#include "stage_v2/data/RuleEnums.h"

namespace Tarvo::StageScene_v2 {

class IJackpotAccess {
public:
    virtual ~IJackpotAccess() = default;
    // Set-up at stage start, after the hub's own.
    virtual void Init() {}
    // The count of jackpot symbols to show, kept for every jackpot part.
    virtual void SetJackpotCount(int cnt) = 0;
    [[nodiscard]] virtual bool GetBigAppear() const = 0;
    // The mean number of draws between forced jackpots.
    virtual void SetBigAppear(int count) = 0;
    // The grade values of the jackpot data.
    [[nodiscard]] virtual int GradeCount() const = 0;
    [[nodiscard]] virtual float GradeValue(EnumJackpotGrade grade) const = 0;
    virtual void SetGradeValue(EnumJackpotGrade grade, float value) = 0;
};

} // namespace Tarvo::StageScene_v2

#include <functional>
#include <string>

namespace Tarvo::StageScene_v2 {

// Reports and analytics that other floors keep; each is called only when set.
struct StageReportSeams {
    // The coin analytics counter of level-bag refills (`selDown`) grows by one.
    std::function<void()> addLevelBagRefill;
    // The boost analytics record's start count.
    std::function<void(int)> setBoostStartCount;
    // The boost-detail game-log line; true when the step changed.
    std::function<void(bool)> sendBoDetail;
    // The room class's analytics record written to preferences.
    std::function<void()> sendBoostStageAnalytics;
    // One plot analytics record (category, action, label, value).
    std::function<void(const std::string&, const std::string&, const std::string&, int)> sendPlotAnalytics;
    // Where the stage's game-log lines go instead of the game-log collector (a test's recorder).
    std::function<void(const std::string&)> sendLog;
    // The periodic analytics of the spin just started, sent when their counts are reached.
    std::function<void()> checkAnalytics;
    // The free-spin line of the finished run (when a free spin was counted); its counters are cleared.
    std::function<void()> sendFSUdpAnalytics;
};

// What the free-spin result asks of the sound player and the spin cycle engine.
struct StageFeatureSeams {
    // The sound the next EvSn_Play plays.
    std::function<void(int)> setSoundType;
    // The engine's routine that closes the free spins after the popup's wait.
    std::function<void()> startFsAutoClose;
};

} // namespace Tarvo::StageScene_v2
