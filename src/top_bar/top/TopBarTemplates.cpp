#include "top_bar/top/TopBarTemplates.h"

#include "core/base/SingleTon.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/Transform.h"
#include "top_bar/account/LoginSelect.h"
#include "top_bar/missions/MissionNew.h"
#include "top_bar/offers/BoostChance.h"
#include "top_bar/offers/Popup_CoinNow.h"
#include "top_bar/offers/TimeOffer.h"
#include "top_bar/profile/Profile.h"
#include "top_bar/rateus/RateUs.h"
#include "top_bar/settings/Settings.h"
#include "top_bar/shop/BuyPopup.h"
#include "top_bar/top/UITop.h"

namespace Tarvo::Top {

namespace {

template <class T>
T* Make(const std::string& path, engine::GameObject* canvas) {
    auto made = engine::SceneLoader::InstantiateResource(path, canvas);
    if (made) {
        if (T* c = made.value()->GetComponentInChildren<T>(true)) return c;
        engine::Engine::Get().Destroy(made.value());
        Lib::GlobalData::SendError("top bar template " + path + " holds no " + Lib::ShortTypeName(typeid(T)));
    } else {
        Lib::GlobalData::SendError("top bar template " + path + " not made: " + made.error());
    }
    engine::Log::Warning(Lib::ShortTypeName(typeid(T)) + " made without its look");
    engine::GameObject* bare = engine::GameObject::Create(Lib::ShortTypeName(typeid(T)), canvas);
    return bare->AddComponent<T>();
}

} // namespace

UITop* TopBarTemplates::MakeTopBar(engine::GameObject* canvas, const std::string& path) {
    UITop* bar = Make<UITop>(path, canvas);
    if (Lib::GlobalData* g = Lib::GlobalData::Instance()) {
        g->topObject = bar->gameObject();
        if (engine::GameObject* root = bar->gameObject()->FindChild("ChipFrameRoot"))
            g->chipTopFrameRoot = root->transform();
    }
    return bar;
}

BuyPopup* TopBarTemplates::MakeShop(engine::GameObject* canvas, const std::string& path) {
    BuyPopup* shop = Make<BuyPopup>(path, canvas);
    if (Lib::GlobalData* g = Lib::GlobalData::Instance(); g && g->darkBack) shop->darkBack = g->darkBack;
    return shop;
}

Profile* TopBarTemplates::MakeProfile(engine::GameObject* canvas, const std::string& path) {
    Profile* p = Make<Profile>(path, canvas);
    if (Lib::GlobalData* g = Lib::GlobalData::Instance(); g && g->darkBack) p->darkBack = g->darkBack;
    return p;
}

TopBarTemplates::Popups TopBarTemplates::MakePopups(engine::GameObject* canvas) {
    Popups p;
    p.mission = Make<MissionNew>(kMission, canvas);
    p.rateUs = Make<RateUs>(kRateUs, canvas);
    p.settings = Make<Settings>(kSettings, canvas);
    p.coinNow = Make<Popup_CoinNow>(kCoinNow, canvas);
    p.timeOffer = Make<LobbyScene::TimeOffer>(kTimeOffer, canvas);
    p.loginSelect = Make<Lib::LoginSelect>(kLoginSelect, canvas);
    return p;
}

TopBarTemplates::BoosterPopups TopBarTemplates::MakeBoosterPopups(engine::GameObject* canvas) {
    return {Make<BoostChance>(kBoostChance, canvas), Make<boostNoti>(kBoostNoti, canvas)};
}

} // namespace Tarvo::Top
