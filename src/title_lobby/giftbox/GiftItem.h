#pragma once
// One gift of the gift box: what it gives, and who sent it (a friend's portrait and name, or the game's
// own gift icon). Its collect button asks the box to collect it.

#include <cstdint>
#include <string>

#include "core/records/user/User.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace Tarvo::LobbyScene {

class GiftItem : public engine::Component {
public:
    // The reward text: the sprite of the gift's kind, then its amount with group separators.
    [[nodiscard]] static std::string RewardText(int type, std::int64_t amount);
    // The message of a gift without a sender, in the player's language.
    [[nodiscard]] static std::string GameMessage(const std::string& language);
    // The message of a friend's gift.
    [[nodiscard]] static std::string FriendMessage(const std::string& language, const std::string& name);

    std::int64_t index = 0;
    std::int64_t amount = 0;
    engine::Ref<engine::Image> portlait; // its parent is the portrait frame
    engine::Ref<engine::GameObject> giftIcon;
    engine::Ref<engine::Text> content, reward;

    void Init(const Lib::Gift& gift);
    // The collect button.
    void Collect();
    // Asks for act 21801, which no server answers; no caller in the game.
    void RemoveGift();

private:
    friend void RegisterGiftItem(engine::ComponentRegistry& registry);
};

void RegisterGiftItem(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
