/*
 * Keeps two maps in step under one mutex: the rooms by name, and the room each uid sits in.
 * Entering gives up the old seat first, then takes the first room of the stage with space or opens
 * a new one. Entering, playing and leaving others behind each add to the room's log, which a poll
 * hands back as JSON texts under their time keys.
 */
#include "web_server/RoomBoard.h"

#include "core/json/RecordJson.h"

namespace webserver {

using Json = nlohmann::ordered_json;

RoomBoard::Entry RoomBoard::Enter(int sno, int capacity, const Tarvo::Lib::UsrVal& player, std::int64_t now) {
    std::lock_guard lock(mutex_);
    if (auto seat = seatOf_.find(player.uid); seat != seatOf_.end()) LeaveLocked(player.uid, seat->second, now);
    std::string name;
    for (auto& [n, room] : rooms_)
        if (room.sno == sno && room.players.size() < static_cast<std::size_t>(room.capacity)) {
            // A room keeps the capacity of the entry that opened it; the capacity passed by later
            // entries is not looked at.
            name = n;
            break;
        }
    if (name.empty()) {
        name = std::to_string(sno) + "_" + std::to_string(nextRoom_++);
        rooms_[name] = Room{sno, capacity, {}, {}, {}};
    }
    Room& room = rooms_[name];
    room.players[player.uid] = player;
    seatOf_[player.uid] = name;
    Log(room, 1, Tarvo::Lib::RecordToJson(player, Tarvo::Lib::JsonNulls::Write), now);
    return {name, room.players};
}

std::optional<RoomBoard::Poll> RoomBoard::Update(int uid, const std::string& rname, const Json& act, int mate,
                                                 const std::vector<std::int64_t>& del, std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto it = rooms_.find(rname);
    if (it == rooms_.end() || !it->second.players.contains(uid)) return std::nullopt;
    Room& room = it->second;
    // Deleting comes before logging, so `del` cannot remove the activity this same call adds.
    for (const std::int64_t key : del) room.log.erase(key);
    if (act.is_object()) {
        Log(room, 2, act, now);
        room.lastAct[uid] = now;
    }
    Poll out;
    for (const auto& [key, text] : room.log) out.social[std::to_string(key)] = text;
    // mateTi stays 0 when the mate has not played in this room or has left it.
    if (auto m = room.lastAct.find(mate); m != room.lastAct.end()) out.mateTi = m->second;
    return out;
}

bool RoomBoard::Leave(int uid, const std::string& rname, std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto seat = seatOf_.find(uid);
    if (seat == seatOf_.end() || seat->second != rname) return false;
    LeaveLocked(uid, rname, now);
    return true;
}

void RoomBoard::LeaveLocked(int uid, std::string rname, std::int64_t now) {
    seatOf_.erase(uid);
    auto it = rooms_.find(rname);
    if (it == rooms_.end()) return;
    it->second.players.erase(uid);
    it->second.lastAct.erase(uid);
    // The last player takes the room and its log along; returning here keeps the erased iterator
    // from being used below.
    if (it->second.players.empty()) {
        rooms_.erase(it);
        return;
    }
    Log(it->second, 0, Json{{"uid", uid}}, now);
}

void RoomBoard::Log(Room& room, int ty, const Json& data, std::int64_t now) {
    // Keys are unix seconds and must stay apart: two entries of one second take the next free second.
    std::int64_t key = now;
    // With a last key of 1000, an entry at second 1000 gets 1001; a clock that steps back still
    // yields a rising key.
    if (!room.log.empty()) key = std::max(key, room.log.rbegin()->first + 1);
    room.log[key] = Json{{"ty", ty}, {"data", data}}.dump(-1, ' ', false, Json::error_handler_t::replace);
    while (!room.log.empty() && (room.log.size() > kMaxLog || room.log.begin()->first < now - kLogKeepSeconds))
        room.log.erase(room.log.begin());
}

} // namespace webserver
