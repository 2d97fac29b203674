#pragma once
// The stages' coin count-up stands in the shipped lobby scene (as "CoinAni_Std"); the lobby's tests, which
// do not link the stages, put this stand-in under that name: it credits what it is asked to count up.

#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "engine/object/Component.h"
#include "engine/object/ComponentRegistry.h"

namespace Tarvo::LobbyScene::testing {

class LobbyCountUp : public engine::Component {
public:
    bool noBigWin = false; // what the scene sets; the stand-in has no big wins either way
    int countUps = 0;

protected:
    void Awake() override { Lib::EventBag::AddListening(Lib::EnumEvent::EvCa_PlaySt, this, &LobbyCountUp::CountUp); }

private:
    void CountUp() {
        Lib::GlobalData* gd = Lib::GlobalData::Instance();
        if (!gd) return;
        ++countUps;
        gd->usr.uInfo.coin += gd->coinAniMoney;
        gd->coinAniMoney = 0;
    }
};

inline void RegisterLobbyCountUp() {
    engine::ComponentRegistry::Global().Register<LobbyCountUp>(
        "CoinAni_Std", [](auto& b) { b.Field("noBigWin", &LobbyCountUp::noBigWin); });
}

} // namespace Tarvo::LobbyScene::testing
