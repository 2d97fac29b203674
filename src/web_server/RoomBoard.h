#pragma once
// The machine rooms: the players seated in each room of a stage and the room log that their polls
// read (who came in, who left, who played). Rooms fill up to the capacity the entry names; an empty
// room goes away. In memory: presence ends with the server. Thread-safe.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/records/user/UsrVal.h"

namespace webserver {

class RoomBoard {
public:
    static constexpr std::size_t kMaxLog = 200;          // entries a room keeps
    static constexpr std::int64_t kLogKeepSeconds = 600; // and for how long

    struct Entry {
        std::string rname;
        std::map<int, Tarvo::Lib::UsrVal> players;
    };
    // Seats the player in a room of stage `sno` with a free seat (a new room when none has one),
    // leaving any room the player sat in; the room's name and players.
    Entry Enter(int sno, int capacity, const Tarvo::Lib::UsrVal& player, std::int64_t now);

    struct Poll {
        nlohmann::ordered_json social = nlohmann::ordered_json::object(); // time key -> SocialNet text
        std::int64_t mateTi = 0;
    };
    // The room log after adding the player's activity (`act`: {"uid", "act"} or null) and deleting the
    // entries keyed by `del`; nullopt when the player sits in no room of that name.
    std::optional<Poll> Update(int uid, const std::string& rname, const nlohmann::ordered_json& act, int mate,
                               const std::vector<std::int64_t>& del, std::int64_t now);

    // The player leaves the room; false when not seated there.
    bool Leave(int uid, const std::string& rname, std::int64_t now);

private:
    struct Room {
        int sno = 0;
        int capacity = 0;
        std::map<int, Tarvo::Lib::UsrVal> players;
        std::map<std::int64_t, std::string> log; // time key -> SocialNet text
        std::map<int, std::int64_t> lastAct;     // uid -> unix second of the last activity
    };

    void Log(Room& room, int ty, const nlohmann::ordered_json& data, std::int64_t now);
    // `rname` by value: callers pass the seat's own entry, which leaving erases.
    void LeaveLocked(int uid, std::string rname, std::int64_t now);

    std::mutex mutex_;
    std::map<std::string, Room> rooms_;
    std::map<int, std::string> seatOf_; // uid -> room name
    int nextRoom_ = 1;
};

} // namespace webserver
