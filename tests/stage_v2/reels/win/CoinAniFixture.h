#pragma once
// A stage hub with the win presenter on its own object: a pool of three coins, the top bar's coin icon,
// the normal win text and the big-win screen's parts. The in-app server is stood in for by a listener
// of EvNet_Send that records the act and empties the batch, as the server does.

#include <cstdint>
#include <string>
#include <vector>

#include "core/events/EventBag.h"
#include "core/settings/BigwinSetting.h"
#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "stage_v2/data/StageHubFixture.h"
#include "stage_v2/reels/win/CoinAni_Std.h"

namespace Tarvo::StageScene_v2::testing {

class CoinAniFixture : public StageHubFixture {
protected:
    CoinAniFixture() {
        gd().usr.pf = 0;
        gd().usr.uInfo.coin = 1000;
        gd().bigWin.rate = {10, 25, 50};
        gd().bigWin.coinCnt = {2, 3};
        gd().bigWin.coinRate = {0, 5};
        gd().bigWin.coinStartPosition = -1.5f;
        gd().bigWin.coinEndPosition = -2.5f;
        gd().bigWin.changeTime = {2, 1, 1};
        gd().bigWin.skipTime = {1, 2, 3};
        gd().enumSceneState = Lib::EnumSceneState::Es_StageScene;
        sd->betMoney = 100;
        gd().betMoney = 100;
        sd->uLocClass = &locClass;
        sd->enumStageState = EnumStageSceneState::Es_Play;
        engine::GameObject* icon = engine::GameObject::Create("topCoin");
        icon->transform()->SetPosition({3, 4, 0});
        gd().topCoinTrans = icon->transform();
        Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send, [this] {
            events.push_back("EvNet_Send");
            acts.push_back(gd().actID);
            usrstrAtSend = gd().syncHandler.usrstr;
            sd->spinData.Reset();
        });
        for (auto [e, name] : std::vector<std::pair<Lib::EnumEvent, std::string>>{
                 {Lib::EnumEvent::EvUI_SpinEnd, "EvUI_SpinEnd"},
                 {Lib::EnumEvent::EvCaUI_SpinEnd, "EvCaUI_SpinEnd"},
                 {Lib::EnumEvent::EvUI_SpinbarOn, "EvUI_SpinbarOn"},
                 {Lib::EnumEvent::EvUI_SpinbarOff, "EvUI_SpinbarOff"},
                 {Lib::EnumEvent::EvUI_TotalWin, "EvUI_TotalWin"},
                 {Lib::EnumEvent::EvCaNg_PlayEn, "EvCaNg_PlayEn"},
                 {Lib::EnumEvent::EvCaNg_PlayFSEn, "EvCaNg_PlayFSEn"},
                 {Lib::EnumEvent::EvCa_PlayEn, "EvCa_PlayEn"},
                 {Lib::EnumEvent::EvBnNg_PlayBonusEn, "EvBnNg_PlayBonusEn"},
                 {Lib::EnumEvent::EvTop_CoinChange, "EvTop_CoinChange"},
                 {Lib::EnumEvent::EvSn_SkipBigwin, "EvSn_SkipBigwin"},
                 {Lib::EnumEvent::EvSn_Stop, "EvSn_Stop"},
                 {Lib::EnumEvent::EvTop_OptionOff, "EvTop_OptionOff"},
                 {Lib::EnumEvent::EvTop_OptionOn, "EvTop_OptionOn"},
             })
            Hear(e, name);
    }

    // Builds the presenter; `configure` sets scene values before it comes up.
    Play::CoinAni_Std& Make(bool noBigWin = false) {
        engine::GameObject* go = engine::GameObject::Create("CoinAni");
        go->SetActive(false);
        ca = go->AddComponent<Play::CoinAni_Std>();
        ca->noBigWin = noBigWin;
        ca->normalMoneyText = engine::GameObject::Create("normalMoney", go)->AddComponent<engine::Text>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* c = engine::GameObject::Create("coin" + std::to_string(i), go);
            c->SetActive(false);
            ca->coins.push_back(c->AddComponent<engine::Animator>());
        }
        ca->getCoinAction = engine::GameObject::Create("getCoin", go)->AddComponent<engine::Animator>();
        ca->bigwinAnimator = engine::GameObject::Create("banner", go)->AddComponent<engine::Animator>();
        ca->coinParticle = engine::GameObject::Create("shower", go)->AddComponent<engine::ParticleSystem>();
        ca->resetParticles.push_back(engine::GameObject::Create("levelFx", go)->AddComponent<engine::ParticleSystem>());
        ca->bigwinMoneyText = engine::GameObject::Create("bigMoney", go)->AddComponent<engine::Text>();
        ca->moneyBack = engine::GameObject::Create("plate", go)->AddComponent<engine::SpriteRenderer>();
        ca->closeButton = engine::GameObject::Create("close", go)->AddComponent<engine::Button>();
        ca->closeButton->gameObject()->SetActive(false);
        if (withShare) {
            engine::GameObject* panel = engine::GameObject::Create("sharePanel", go);
            panel->SetActive(false);
            engine::GameObject* row = engine::GameObject::Create("row", panel);
            ca->shareToggle = engine::GameObject::Create("toggle", row);
            engine::GameObject* ment = engine::GameObject::Create("mentPanel", go);
            ca->shareMentText = engine::GameObject::Create("ment", ment)->AddComponent<engine::Text>();
        }
        ca->setSoundType = [this](int t) { sounds.push_back(t); };
        ca->setSkipTime = [this](float t) { skipTimes.push_back(t); };
        ca->shareUltra = [this] { ++shares; };
        go->SetActive(true);
        return *ca;
    }

    // The engine's spin end and coin action for a spin that won `win`: the batch books the spin, the
    // count-up fixes the level, then the coin action starts the count-up.
    void SpinEnd(std::int64_t win) {
        gd().lastWin = win;
        ++sd->spinData.spinCnt;
        sd->spinData.gCoin += win;
        Lib::EventBag::Invoke(Lib::EnumEvent::EvNgCa_Check);
        Lib::EventBag::Invoke(Lib::EnumEvent::EvNgCa_PlaySt);
        Lib::EventBag::Invoke(Lib::EnumEvent::EvCa_Bigwin);
    }

    [[nodiscard]] int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e == name ? 1 : 0;
        return n;
    }
    [[nodiscard]] int IndexOf(const std::string& name) const {
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i] == name) return static_cast<int>(i);
        return -1;
    }

    Lib::StageLocClass locClass;
    Play::CoinAni_Std* ca = nullptr;
    bool withShare = true;
    std::vector<int> acts;
    std::vector<int> sounds;
    std::vector<float> skipTimes;
    int shares = 0;
    std::string usrstrAtSend = "unset";
};

} // namespace Tarvo::StageScene_v2::testing
