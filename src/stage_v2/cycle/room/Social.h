#pragma once
// The other players of the player's machine room, in a row of seats, and the player's presence in the
// room on the game web server: the room entry's reply seats them, a poll every updateTi seconds brings
// who came, who went and what they did, and the room exit is posted when the stage closes. Others'
// activity is replayed at their seats; every socialCnt-th action shows a coin there.
//
// The room log's watermark (lastTime) keeps every entry and action from being taken twice. The room exit
// only ever names this player: a mate that has gone quiet is freed from its seat here, and the server
// decides by its own clock who has left.

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/records/user/UsrVal.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "stage_v2/cycle/room/SocialItem.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

class Social : public engine::Component {
public:
    struct SocialActionData {
        int uid = 0;
        std::int64_t wTime = 0;
    };
    struct SocialData {
        std::int64_t wTime = 0;
        int wSpin = 0;
    };
    struct SocialNet {
        int ty = 0; // 0 left, 1 entered, 2 activity
        nlohmann::ordered_json data;
    };

    Lib::GlobalData* gData = nullptr;
    StageSceneData* sData = nullptr;
    int socialCount = 0;
    std::vector<bool> isEmptySlot;
    std::vector<engine::Ref<SocialItem>> socials;
    bool started = false;
    std::map<int, engine::Ref<SocialItem>> activeItems;
    int mate = 0;
    std::vector<std::int64_t> delTi;
    std::function<void()> socialSendAction;
    // The list format's packet number and record time (UTC milliseconds) last taken.
    int lastpNo = -1;
    std::int64_t lastRec = std::numeric_limits<std::int64_t>::min();
    std::int64_t lastTime = 0;
    float longTime = 0;
    std::deque<SocialActionData> actionQueue, actionPool;
    engine::RoutineHandle socialCor, updatecor;
    bool isquitting = false;

    // Methods named after the events they once answered; the room reaches them through the events below.
    void EvSl_Start();
    void RoomIn();
    void RoomUpdateReceive();
    void EvSl_UserUpdateStop();
    void EvSl_UserIn();
    void EvSl_UserOut();
    // The room update in its list format (GlobalData::socialString: an array of {uId, rec, social});
    // nothing raises it, the room answers by RoomUpdateReceive.
    void EvSl_UserUpdate();
    // Hands the pending activity packets over (socialSendAction); nothing calls it.
    void EvSl_Send();
    // Nothing to do at a spin's end; nothing calls it.
    void EvUI_SpinEnd() {}

    // The poll request of the moment (pending activity packets, the mate, the keys to delete).
    [[nodiscard]] std::string RoomUpdateJson();
    void RoomUpdate();
    // The room exit of this player.
    [[nodiscard]] std::string RoomOutJson() const;
    void RoomOut();
    [[nodiscard]] int FindMate() const;
    [[nodiscard]] int SeatedCount() const { return static_cast<int>(activeItems.size()); }
    [[nodiscard]] int MyUid() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    engine::Routine StartCor();
    engine::Routine RoomInCor(std::vector<Lib::UsrVal> users);
    engine::Routine UpdateLoop();
    engine::Routine SocialCor();
    engine::Routine CheckSocial();
    bool Seat(const Lib::UsrVal& user, int seat);
    bool SeatFirstFree(const Lib::UsrVal& user);
    void Free(int uid);
    void StopRoom();
};

// Registers Social for scene descriptions (part of RegisterCyclePeripheryComponents).
void RegisterSocial(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
