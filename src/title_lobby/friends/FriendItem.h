#pragma once
// One row of the friends popup: the friend's portrait, name and level. A portrait still downloading is
// looked for each frame for up to five seconds.

#include <string>

#include "core/records/social/FriendData.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class Button;
class ComponentRegistry;
class Image;
class Text;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::LobbyScene {

class FriendItem : public engine::Component {
public:
    static constexpr float kPortraitWait = 5.0f;

    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<engine::Image> portlait;
    engine::Ref<engine::Text> nameText, levelText;
    engine::Ref<engine::Button> sendGift;
    std::string fbId;

    void Init(const std::string& fbid, const Lib::FriendData& data);
    // The send-gift button (hidden on every row): asks for act 22400, which no server answers.
    void ClickSend();

private:
    friend void RegisterFriendItem(engine::ComponentRegistry& registry);
    engine::Routine WaitPortrait();
};

void RegisterFriendItem(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
