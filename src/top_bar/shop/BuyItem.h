#pragma once
// One store entry of the shop: its background, tag and mark, the coins (or boost points) it brings, its
// price and its bonus; the entry's object also carries the store buy button of its product.

#include "core/settings/BuyItemInfo.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Tarvo::Top {

enum class EnumBuyItemType : int { Coin = 0, Booster = 1, LuckyBox = 2 };

class BuyItem : public engine::Component {
public:
    EnumBuyItemType type = EnumBuyItemType::Coin;
    engine::Ref<engine::Image> background, tagIcon, mark;
    engine::Ref<engine::Text> coin, price, bonus;

    // No info: nothing. A missing sprite leaves its image as it is; no mark hides the mark.
    void Init(const Lib::BuyItemInfo* info, const engine::Sprite* backColor, const engine::Sprite* tag,
              const engine::Sprite* markSprite);
};

} // namespace Tarvo::Top
