#pragma once
// The other players of the machine room, in a row of seats (SocialItem: name and portrait), with each
// seated player's actions replayed at the seat from the room's update record. Everything comes through
// the room events EvSl_Start, EvSl_UserIn, EvSl_UserOut, EvSl_Send and EvSl_UserUpdate and the global
// fields set before them. A room list longer than the row fills only the seats there are.

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/records/user/UsrVal.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class ComponentRegistry;
class Transform;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

class SocialItem : public engine::Component {
public:
    using TransParamEvent = std::function<void(engine::Transform*)>;

    int uid = 0; // 0: the seat is empty
    engine::Ref<engine::Text> uName;
    engine::Ref<engine::Image> portlait;
    TransParamEvent animEvent; // the seat's action animation

    // Shows the player (the portrait picture is left as it is).
    void UserIn(const Lib::UsrVal& data);
    // Shows an unnamed seat with the default portrait.
    void UserIn();
    // Empties the seat: no name, the default portrait hidden.
    void UserOut();
    void Clear();
    void UserAction();
    void UserUpdate(const Lib::UsrVal&) {}
    void OnClick() {}

protected:
    void Awake() override { UserOut(); }
};

class Social : public engine::Component {
public:
    struct SocialActionData {
        int uid = 0;
        std::int64_t wTime = 0; // unix seconds
    };

    std::vector<engine::Ref<SocialItem>> socials;
    int socialCount = 0;
    std::vector<bool> isEmptySlot;
    std::map<int, engine::Ref<SocialItem>> activeItems;
    bool started = false;
    std::function<void()> socialSendAction, socialAction;
    std::int64_t lastRec = std::numeric_limits<std::int64_t>::min(); // unix seconds
    int lastpNo = -1;
    std::int64_t lastTime = 0;     // unix seconds: the newest action taken so far
    std::int64_t longTime = 60000; // seconds
    std::deque<SocialActionData> actionQueue, actionPool;
    bool isquitting = false;

    // The start, once: seats the room's players one every half second.
    void EvSl_Start();
    void EvSl_UserIn();
    void EvSl_UserOut();
    void EvSl_Send();
    // Queues the actions of the room's update record that are newer than the last taken and replays them.
    void EvSl_UserUpdate();

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    engine::Routine Init();
    engine::Routine CheckSocial();
    engine::Routine SocialCor(std::int64_t t);
    [[nodiscard]] int MyUid() const;
    void SeatAt(std::size_t seat, const Lib::UsrVal& user);

    Lib::GlobalData* gData = nullptr;
    StageSceneData* sData = nullptr;
};

// Register the seats under the scope "v1" (part of RegisterStageV1Components).
void RegisterSocialItem(engine::ComponentRegistry& r);
void RegisterSocial(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
