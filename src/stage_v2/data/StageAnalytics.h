#pragma once
// How a stage plays, reported to two places: the platform's analytics service (events with ordered
// parameters, only while the service is available) and the game-log collector (JSON datagrams). The
// engine, the count-up, the bonus games and the plots keep the counters in the room class's analytics
// record and in the hub's game-log counters; this decides when to send, what, and which counters start
// again. A report's counters are reset whether or not the service took the report.
//
// Game-log datagrams carry the install's own analytics id ("aid"), a random id kept in preferences,
// never the player's sign-in identity: the datagrams go over plain UDP.
//
// A light view over one hub; make one where it is needed. Main thread only.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tarvo::Lib {
class GlobalData;
struct AnalyticsData;
} // namespace Tarvo::Lib

namespace Tarvo::StageScene_v2 {

class StageSceneData;

class StageAnalytics {
public:
    static constexpr const char* kAnalyticsIdKey = "analyticsid";
    static constexpr const char* kBuildTag = "lr";
    static constexpr const char* kItemCategory = "item_category"; // the service's standard parameter
    // The level reported for a lookup index of -1 by the generation-table report.
    static constexpr int kNoLookupLevel = 11;

    explicit StageAnalytics(StageSceneData& sd);

    // --- Analytics-service senders; each does nothing unless the service is available ---
    void SendSpinAnalytics(const std::string& label, float value);
    void SendSpinGenAnalytics(const std::string& label, float value);
    void SendBonusAnalytics(const std::string& label, int value);
    void SendAnalytics(const std::string& categoryname, const std::string& action, const std::string& label, int value);
    void SendAnalytics(const std::string& categoryname, const std::string& action, const std::string& label,
                       float value);
    void SendPlotAnalytics(const std::string& stagename, const std::string& action, const std::string& label,
                           int value);
    void SendPlotAnalytics(const std::string& stagename, const std::string& action, const std::string& label,
                           float value);

    // --- Checks ---
    // At every spin (the engine): the spin, hit, generation-table and free-spin reports that are due.
    void CheckAnalytics();
    // At the end of a boost run: the spin and hit reports that are due, then the normal-spin counters from 0.
    void CheckBoostAnalytics();
    // Bonus start and end, from the pick-bonus game.
    void SendBonusStartAnalytics();
    void SendBonusAnalytics();
    // The stage's play statistics from the top; nothing in the game calls it.
    void ResetAnalytics();

    // --- Game-log datagrams ---
    // "fs2" at the end of a free-spin run, when the run had spins.
    void SendFSUdpAnalytics();
    // "stage2" when a plot cycle resets or a plot jackpot or train ends. `useBase` is the plot's use-base
    // list of its bonus reference: an entry 1 for this plot sends nothing (the counters still reset).
    void SendStageUdpAnalytics(int success, int bno, bool force, const std::vector<int>& useBase = {});
    // "ns": the normal spins since the last line, bolev naming the boost level, when there were any; the
    // counters then start from the coins and boost points now. Nothing in the game sends it.
    void SendNSUdpAnalytics(int blev);
    // "umb2", "gcoin2" and "diff" as the hub goes.
    void SendUmbAnalytics();
    void SendGcoinAnalytics();
    void SendCoinDiff();
    // Writes the room class's analytics record to preference "ga_{stage}_{room class}".
    void SendBoostStageAnalytics();

    // The datagram head every game-log line starts with: "type", "build", "aid", "sno".
    [[nodiscard]] nlohmann::ordered_json Head(const std::string& type) const;
    // The install's analytics id: made once at random and kept in preferences.
    [[nodiscard]] static std::string AnalyticsId();
    // Sends one game-log line while the device is online: through the hub's sendLog seam when set, else to
    // the game-log collector through the error handler's game-log socket. Dropped when neither is there.
    void SendLog(const std::string& text) const;

private:
    [[nodiscard]] bool Available() const;
    [[nodiscard]] bool Boosting() const;
    [[nodiscard]] Lib::AnalyticsData* Record() const;
    [[nodiscard]] std::string StageCode() const;
    void SpinReport(Lib::AnalyticsData& r);
    void HitReport(Lib::AnalyticsData& r);
    void GenTableReport(Lib::AnalyticsData& r);
    void FsReport(Lib::AnalyticsData& r);

    StageSceneData& sd_;
    Lib::GlobalData* gd_;
};

} // namespace Tarvo::StageScene_v2
