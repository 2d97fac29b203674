/*
 * Keeps the operator's notices and the players' wins in memory and turns them into the document a
 * client gets. AddWin numbers the wins, Poll hands a returning player those past the number stored
 * at the previous poll, and Fill adds the standing notices for both Poll and Standing. One mutex
 * covers all of it, taken by the public methods; Fill relies on its caller holding it.
 */
#include "web_server/NoticeBoard.h"

#include <algorithm>
#include <utility>

#include "core/json/RecordJson.h"

namespace webserver {

using Tarvo::Lib::RecordToJson;
using Json = nlohmann::ordered_json;

void NoticeBoard::AddWin(const Tarvo::Lib::WinData& win) {
    std::lock_guard lock(mutex_);
    wins_.push_back({win, ++lastSeq_});
    // Age is counted from this win's own time, not the clock: a win at 1000 drops those before
    // 400.
    std::erase_if(wins_, [&](const auto& k) { return k.win.ti < win.ti - kWinKeepSeconds; });
    // Wins sit in order of arrival, so the earliest go from the front.
    if (wins_.size() > kMaxWins) wins_.erase(wins_.begin(), wins_.end() - static_cast<long>(kMaxWins));
}

Json NoticeBoard::Poll(int uid, std::int64_t now) {
    std::lock_guard lock(mutex_);
    const auto last = lastPoll_.find(uid);
    const bool first = last == lastPoll_.end();
    const std::uint64_t seen = first ? 0 : last->second;
    // Moved up even when no win is handed out, so the next poll starts behind all wins known now.
    lastPoll_[uid] = lastSeq_;
    Json doc = Json::object();
    Json ultra = Json::array();
    for (const auto& [w, seq] : wins_) {
        if (w.uid == uid) continue;
        // A first poll hands out the last minute or so; later polls what came since the previous one.
        const bool due = first ? w.ti > now - kFirstPollSeconds && w.ti <= now : seq > seen;
        if (due) ultra.push_back(RecordToJson(w, Tarvo::Lib::JsonNulls::Write));
    }
    if (!ultra.empty()) doc["ultraWin"] = std::move(ultra);
    Fill(doc);
    return doc;
}

Json NoticeBoard::Standing() const {
    std::lock_guard lock(mutex_);
    Json doc = Json::object();
    Fill(doc);
    return doc;
}

void NoticeBoard::Fill(Json& doc) const {
    if (!stageLock_.empty()) doc["stageLock"] = stageLock_;
    if (gameLock_) doc["gameLock"] = Json::array({*gameLock_});
    if (!popups_.empty()) {
        Json list = Json::array();
        for (const auto& p : popups_) list.push_back(RecordToJson(p, Tarvo::Lib::JsonNulls::Write));
        doc["noti"] = std::move(list);
    }
}

void NoticeBoard::SetStageLock(std::vector<int> stages) {
    std::lock_guard lock(mutex_);
    stageLock_ = std::move(stages);
}

void NoticeBoard::SetGameLock(std::string ment, int ty, std::int64_t stDayHM) {
    std::lock_guard lock(mutex_);
    gameLock_ = Json{{"ment", std::move(ment)}, {"ty", ty}, {"stDayHM", std::to_string(stDayHM)}};
}

void NoticeBoard::ClearGameLock() {
    std::lock_guard lock(mutex_);
    gameLock_.reset();
}

void NoticeBoard::AddPopup(const Tarvo::Lib::NotiPopupData& popup) {
    std::lock_guard lock(mutex_);
    popups_.push_back(popup);
}

} // namespace webserver
