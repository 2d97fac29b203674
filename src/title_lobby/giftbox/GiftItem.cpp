#include "title_lobby/giftbox/GiftItem.h"

#include <cctype>

#include "core/events/EventBag.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/services/FacebookService.h"
#include "server_link/signin/Facebook.h"

namespace Tarvo::LobbyScene {

namespace {

// Removing a gift without collecting it; no act handler takes it.
constexpr int kActGiftRemove = 21801;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::string GiftItem::RewardText(int type, std::int64_t value) {
    const int sprite = type > 1 ? type - 1 : type;
    return "<sprite index=\"" + std::to_string(sprite) + "\">" + Lib::UtilString::MoneyFormat(value);
}

std::string GiftItem::GameMessage(const std::string& language) {
    const std::string lang = Lower(language);
    if (lang == "ko") return "루모라게임즈의 선물입니다.";
    if (lang == "ja") return " ルモラゲームズの贈り物です。";
    return "Lumora Games sent you a Gift.";
}

std::string GiftItem::FriendMessage(const std::string& language, const std::string& name) {
    return Lib::TextFormat::Format(Lower(language) == "ko" ? "{0} 님의 선물입니다." : "{0} sent you a Gift.", name);
}

void GiftItem::Init(const Lib::Gift& gift) {
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    index = gift.gid;
    amount = gift.json.amount;
    if (gd && gift.json.type == 0)
        amount *= Lib::UtilNumber::GetLevelFactor(-1, gd->usr.uInfo.lev, gd->common.baseLevel);
    if (engine::Text* t = reward.get()) t->SetText(RewardText(gift.json.type, amount));
    const std::string language = gd ? gd->language : std::string();
    engine::Transform* frame = portlait ? portlait->transform()->parent() : nullptr;
    const std::string fbId = gift.json.fbId.value_or(std::string());
    if (fbId.empty() || fbId == "0") {
        if (engine::GameObject* icon = giftIcon.get()) icon->SetActive(true);
        if (frame) frame->gameObject()->SetActive(false);
        if (engine::Text* t = content.get()) t->SetText(GameMessage(language));
        return;
    }
    if (engine::GameObject* icon = giftIcon.get()) icon->SetActive(false);
    if (frame) frame->gameObject()->SetActive(true);
    engine::Ref<GiftItem> self(this);
    Lib::Facebook::GetPicture(fbId, [self, language](const platform::FacebookResult* result) {
        GiftItem* item = self.get();
        if (!item || !result || !result->error.empty()) return;
        const auto name = result->dictionary.find("name");
        if (name != result->dictionary.end() && name->is_string())
            if (engine::Text* t = item->content.get()) t->SetText(FriendMessage(language, name->get<std::string>()));
    });
}

void GiftItem::Collect() {
    if (Lib::GlobalData* gd = Lib::GlobalData::Instance()) gd->selectedGiftId = index;
    Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_GiftCollect);
}

void GiftItem::RemoveGift() {
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!gd) return;
    gd->selectedGiftId = index;
    Lib::SendAct(gd, kActGiftRemove, {.raise = Lib::ActRaise::NextFrame});
}

void RegisterGiftItem(engine::ComponentRegistry& registry) {
    registry.Register<GiftItem>("GiftItem", [](engine::ComponentBuilder<GiftItem>& b) {
        b.Field("portlait", &GiftItem::portlait)
            .Field("giftIcon", &GiftItem::giftIcon)
            .Field("content", &GiftItem::content)
            .Field("reward", &GiftItem::reward);
        b.Method("Collect", &GiftItem::Collect);
    });
}

} // namespace Tarvo::LobbyScene
