#pragma once
// The replies of the stage acts.

#include <cstdint>
#include <string>
#include <vector>

#include "core/records/notice/NotiPopupData.h"
#include "core/records/social/SocialSend.h"
#include "core/records/stage/StageAdd.h"
#include "core/records/user/UsrVal.h"
#include "game_server/records/RoomRecords.h"

namespace Tarvo::Lib {

// Room in.
struct F10000 {
    RoomData room; // the room with the player alone
    UsrVal usrIn;  // the player entering
    std::string rNo;
    int betRate = 0;
    int spinExp = 0;
    int bpRate = 0;
    friend bool operator==(const F10000&, const F10000&) = default;
};

struct F10100 {
    RoomData room;
    UsrVal usrIn;
    friend bool operator==(const F10100&, const F10100&) = default;
};

// Room out.
struct F10200 {
    RoomData room;
    UsrVal usrOut;
    friend bool operator==(const F10200&, const F10200&) = default;
};

// The in-app server leaves both empty.
struct F10800 {
    std::vector<NotiPopupData> noti;
    std::vector<SocialSend> soc;
    friend bool operator==(const F10800&, const F10800&) = default;
};

// The server copy's values after a spin batch; coins stay as the device credited them.
struct SpinResult {
    std::int64_t coin = 0;
    std::int64_t exp = 0;
    int boPoint = 0;
    std::int64_t sExp = 0; // the stage's experience
    friend bool operator==(const SpinResult&, const SpinResult&) = default;
};

// After a stage level-up.
struct F11400 {
    int lev = 0;
    std::int64_t exp = 0;
    std::int64_t nExp = 0;
    std::int64_t bEarn = 0;
    std::int64_t wEarn = 0;
    friend bool operator==(const F11400&, const F11400&) = default;
};

struct F11600 {
    int boCnt = 0; // boost spins left
    friend bool operator==(const F11600&, const F11600&) = default;
};

// The new bet class and its rates.
struct F11800 {
    int bClass = 0;
    int betRate = 0;
    int spinExp = 0;
    int bpRate = 0;
    friend bool operator==(const F11800&, const F11800&) = default;
};

struct F14000 {
    int ty = 0;
    std::int64_t val = 0;
    friend bool operator==(const F14000&, const F14000&) = default;
};

struct F15000 {
    int bm = 0;
    int success = 0;
    friend bool operator==(const F15000&, const F15000&) = default;
};

struct F15200 {
    int bm = 0;
    friend bool operator==(const F15200&, const F15200&) = default;
};

struct F16002 {
    int bm = 0;
    std::vector<int> result; // the pick results
    friend bool operator==(const F16002&, const F16002&) = default;
};

struct F16004 {
    int bigAppear = 0; // -1: none
    int pickNo = 0;
    std::int64_t coin = 0;
    std::vector<std::int64_t> reDist;
    friend bool operator==(const F16004&, const F16004&) = default;
};

struct F16005 {
    std::vector<DonStepResult> wResult;
    std::int64_t coin = 0;
    friend bool operator==(const F16005&, const F16005&) = default;
};

struct F16007 {
    std::int64_t coin = 0;
    std::int64_t exp = 0;
    friend bool operator==(const F16007&, const F16007&) = default;
};

struct F16008 {
    int pickNo = 0;
    std::int64_t coin = 0;
    friend bool operator==(const F16008&, const F16008&) = default;
};

} // namespace Tarvo::Lib
