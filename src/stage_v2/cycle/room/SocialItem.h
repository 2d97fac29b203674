#pragma once
// One seat of the machine room: the seated player's avatar and name (with a marquee when the name is
// wider than its area), and the coin that every few actions of that player shows at the seat.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/records/user/UsrVal.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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

class SocialItem : public engine::Component {
public:
    using TransParamEvent = std::function<void(engine::Transform*)>;

    // The avatar pictures shipped under "Common/social/": numbers 0 to kAvatarCount - 1.
    static constexpr int kAvatarCount = 12;
    static constexpr float kMarqueeSpeed = 72; // units per second

    Lib::GlobalData* gData = nullptr;
    StageSceneData* sData = nullptr;
    int id = 0;
    int uid = 0;
    engine::Ref<engine::GameObject> portlaitObj;
    engine::Ref<engine::Image> portlait;
    engine::Ref<engine::Text> uName;
    TransParamEvent animEvent;
    engine::Ref<engine::Animator> coinAni;
    std::int64_t lastTi = 0;
    int socialCnt = 0;
    int maxsocialCnt = 0;
    engine::RoutineHandle marqueeCor;
    std::map<std::int64_t, std::string> data;

    // The built-in picture of a peer's avatar number; none for a number outside the shipped set.
    [[nodiscard]] static std::optional<engine::Sprite> AvatarSprite(int avatar);

    void UserIn(const Lib::UsrVal& user);
    void UserIn(); // an empty seat shown
    void UserOut();
    void Clear();
    void UserAction();
    void SocialCoinAction(engine::Transform* seat);
    // The seat's coin was collected: the room gift, credited once the server has settled it.
    void CoinGetResult();
    void OnClick() {}
    void UserUpdate() {}

protected:
    void Awake() override;

private:
    engine::Routine TextMarQuee();
    engine::Routine HideCoin();
    void ShowPortrait(const engine::Sprite& sprite, bool shown);
};

// Registers SocialItem for scene descriptions (part of RegisterCyclePeripheryComponents).
void RegisterSocialItem(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
