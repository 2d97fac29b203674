#pragma once
// The stage mission board's list: the room class it is for, the mission in play, its reward, and each
// mission's kind, state and progress.

#include <string>
#include <vector>

#include "core/json/JsonFields.h"

namespace Tarvo::StageScene {

enum class EnumStageClassLevel : int { Beginner = 0, Normal = 1, Expert = 2, Master = 3 };

// A mission's kind and its state (numbers).
enum class EnumMissionType : int {};
enum class EnumMissionTypeState : int {};

struct MissionList {
    int completFlag = 0;
    EnumMissionType type{};
    EnumMissionTypeState state{};
    int current = 0, goal = 0;
    std::string txt;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("completFlag", s.completFlag), v("type", s.type), v("state", s.state), v("current", s.current);
        v("goal", s.goal), v("txt", s.txt);
    }
    friend bool operator==(const MissionList&, const MissionList&) = default;
};

struct JsonMission {
    EnumStageClassLevel msClassLevel = EnumStageClassLevel::Beginner;
    int msIdx = 0, msPrice = 0, msPos = 0;
    std::vector<MissionList> msList;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("msClassLevel", s.msClassLevel), v("msIdx", s.msIdx), v("msPrice", s.msPrice), v("msPos", s.msPos);
        v("msList", s.msList);
    }
    friend bool operator==(const JsonMission&, const JsonMission&) = default;
};

} // namespace Tarvo::StageScene
