#include "top_bar/shop/BuyItem.h"

#include "core/records/user/User.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "top_bar/purchase/BuyButton.h"

namespace Tarvo::Top {

void BuyItem::Init(const Lib::BuyItemInfo* info, const engine::Sprite* backColor, const engine::Sprite* tag,
                   const engine::Sprite* markSprite) {
    if (!info) return;
    if (engine::Image* i = background.get(); i && backColor) i->SetSprite(*backColor);
    if (engine::Image* i = tagIcon.get(); i && tag) i->SetSprite(*tag);
    if (engine::Image* m = mark.get()) {
        m->gameObject()->SetActive(markSprite != nullptr);
        if (markSprite) {
            m->SetSprite(*markSprite);
            m->SetNativeSize();
        }
    }
    if (auto* buy = gameObject()->GetComponentInChildren<Lib::StoreButton>(true)) buy->productId = info->code;
    const Lib::GlobalData* g = Lib::GlobalData::Instance();
    switch (type) {
    case EnumBuyItemType::Booster:
        if (engine::Text* t = coin.get())
            t->SetText(Lib::TextFormat::Format("{0}P", Lib::UtilString::MoneyFormat(info->boCnt)));
        break;
    case EnumBuyItemType::Coin: {
        const int factor = g ? Lib::UtilNumber::GetLevelFactor(-1, g->usr.uInfo.lev, g->common.baseLevel) : 1;
        if (engine::Text* t = coin.get())
            t->SetText(Lib::UtilString::MoneyFormat(static_cast<std::int64_t>(info->coin) * factor));
        break;
    }
    default: return;
    }
    if (engine::Text* t = price.get()) t->SetText(info->price);
    if (engine::Text* t = bonus.get())
        t->SetText(Lib::TextFormat::Format("{0}%", Lib::UtilString::MoneyFormat(static_cast<int>(info->bonusRatio))));
}

} // namespace Tarvo::Top
