#pragma once
// The notices the server hands out with each poll and with the first reply: the ultra wins players
// report (each poll of another player gets the wins added since that player's previous poll, counted
// by their order of arrival, so a win in the same second as a poll is not lost), the stages
// closed for maintenance, a coming maintenance of the whole game and popup notices. Kept in memory:
// notices are news, not records. Thread-safe.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/records/notice/NotiPopupData.h"
#include "core/records/notice/WinData.h"

namespace webserver {

class NoticeBoard {
public:
    // Wins older than this are not handed out any more.
    static constexpr std::int64_t kWinKeepSeconds = 600;
    // A player's first poll gets the wins of this many seconds before it.
    static constexpr std::int64_t kFirstPollSeconds = 70;
    static constexpr std::size_t kMaxWins = 100;

    void AddWin(const Tarvo::Lib::WinData& win);
    // The notification document for player `uid` at unix second `now`; ends this poll for the player.
    [[nodiscard]] nlohmann::ordered_json Poll(int uid, std::int64_t now);
    // The same without the wins and without ending a poll (the first reply's part).
    [[nodiscard]] nlohmann::ordered_json Standing() const;

    // What the operator announces.
    void SetStageLock(std::vector<int> stages);
    // A maintenance of the whole game from `stDayHM` (yyyyMMddHHmm, Korea Standard Time).
    void SetGameLock(std::string ment, int ty, std::int64_t stDayHM);
    void ClearGameLock();
    void AddPopup(const Tarvo::Lib::NotiPopupData& popup);

private:
    void Fill(nlohmann::ordered_json& doc) const;

    struct KeptWin {
        Tarvo::Lib::WinData win;
        std::uint64_t seq = 0; // order of arrival
    };

    mutable std::mutex mutex_;
    std::vector<KeptWin> wins_;
    std::uint64_t lastSeq_ = 0;
    // Per player: the last win's order number when that player polled.
    std::map<int, std::uint64_t> lastPoll_;
    std::vector<int> stageLock_;
    std::optional<nlohmann::ordered_json> gameLock_;
    std::vector<Tarvo::Lib::NotiPopupData> popups_;
};

} // namespace webserver
