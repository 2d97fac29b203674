#pragma once
// A stage hub with one pick-bonus game on its own object: levels of pickable objects built in code (no
// animators), a result popup whose close button settles the game, the real win presenter for the
// settlement's count-up, and the in-app server stood in for by a listener of EvNet_Send that records
// each act with the amount it would credit. The room class's bonus money is 100,000, the player's level
// 12 and the average total bet 1,000.

#include <string>
#include <vector>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/settings/BigwinSetting.h"
#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/bonus/GameLevel.h"
#include "stage_v2/bonus/SelectObject.h"
#include "stage_v2/data/StageHubFixture.h"
#include "stage_v2/reels/win/CoinAni_Std.h"

namespace Tarvo::StageScene_v2::Bonus::testing {

using Lib::EnumBonusLevelType;
using Lib::EnumBonusNextType;
using Lib::EnumBonusSelectReward;
using Lib::EnumEvent;
using Lib::EventBag;

struct SentAct {
    int act = 0;
    std::int64_t lastWin = 0;
    friend bool operator==(const SentAct&, const SentAct&) = default;
};

inline Lib::FloatArray2D Row(std::vector<float> values) {
    Lib::FloatArray2D r;
    r.col = std::move(values);
    return r;
}

class BonusFixture : public StageScene_v2::testing::StageHubFixture {
protected:
    BonusFixture() {
        gd().usr.uInfo.lev = 12;
        gd().usr.uInfo.coin = 1000;
        gd().usr.pf = 0;
        gd().bigWin.rate = {10, 25, 50};
        gd().bigWin.coinCnt = {2, 3};
        gd().bigWin.coinRate = {0, 5};
        gd().bigWin.changeTime = {2, 1, 1};
        gd().bigWin.skipTime = {1, 2, 3};
        gd().enumSceneState = Lib::EnumSceneState::Es_StageScene;
        sd->lineCount = 1000; // with no spins made, the average total bet is the line count at bet level 0
        // A bet large enough that every bonus total counts up as a normal win (no big-win screen to close).
        sd->betMoney = 1000000;
        gd().betMoney = 1000000;
        sd->uLocClass = &locClass;
        sd->enumStageState = EnumStageSceneState::Es_Play;
        sd->nStep = -1;
        Ext().bm = 100000;
        // The stage's other parts hand their codes to the sound manager through the hub.
        sd->features.setSoundType = [](int code) { Lib::SoundManager::type() = static_cast<Lib::PlayType>(code); };
        EventBag::AddListening(EnumEvent::EvSn_Play,
                               [this] { sounds.push_back(static_cast<int>(Lib::SoundManager::type())); });
        EventBag::AddListening(EnumEvent::EvNet_Send, [this] { acts.push_back({gd().actID, gd().lastWin}); });
        EventBag::AddListening(EnumEvent::EvBnNg_PlayBonusEn, [this] { ++bonusEnds; });
        MakeCoinAni();
    }

    Lib::StageExt& Ext() {
        if (!sd->userStage->rClass[0]) sd->userStage->rClass[0].emplace();
        Lib::UserStageClass* rc = sd->userStage->RoomClass(0);
        if (!rc->sExt) rc->sExt.emplace();
        return *rc->sExt;
    }

    // The real win presenter: in a running bonus its count-up end ends the bonus.
    void MakeCoinAni() {
        engine::GameObject* go = engine::GameObject::Create("CoinAni");
        go->SetActive(false);
        Play::CoinAni_Std* ca = go->AddComponent<Play::CoinAni_Std>();
        ca->normalMoneyText = engine::GameObject::Create("normalMoney", go)->AddComponent<engine::Text>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* c = engine::GameObject::Create("coin" + std::to_string(i), go);
            c->SetActive(false);
            ca->coins.push_back(c->AddComponent<engine::Animator>());
        }
        ca->getCoinAction = engine::GameObject::Create("getCoin", go)->AddComponent<engine::Animator>();
        ca->bigwinAnimator = engine::GameObject::Create("banner", go)->AddComponent<engine::Animator>();
        ca->coinParticle = engine::GameObject::Create("shower", go)->AddComponent<engine::ParticleSystem>();
        engine::GameObject* icon = engine::GameObject::Create("topCoin");
        gd().topCoinTrans = icon->transform();
        go->SetActive(true);
    }

    // A level of `n` objects with the board rows; the level's object starts inactive, as in a scene.
    GameLevel* MakeLevel(const std::string& name, int n, std::vector<EnumBonusSelectReward> kinds,
                         std::vector<Lib::FloatArray2D> rows, EnumBonusLevelType type = EnumBonusLevelType::Select) {
        engine::GameObject* go = engine::GameObject::Create(name);
        GameLevel* l = go->AddComponent<GameLevel>();
        Fill(*l, go, n, std::move(kinds), std::move(rows), type);
        go->SetActive(false);
        return l;
    }
    BigBonusLevel* MakeBigLevel(int n, std::vector<Lib::FloatArray2D> rows) {
        engine::GameObject* go = engine::GameObject::Create("big");
        go->SetActive(false);
        BigBonusLevel* l = go->AddComponent<BigBonusLevel>();
        Fill(*l, go, n, {EnumBonusSelectReward::BigBonus}, std::move(rows), EnumBonusLevelType::Select);
        go->SetActive(true);
        go->SetActive(false);
        return l;
    }
    void Fill(GameLevel& l, engine::GameObject* go, int n, std::vector<EnumBonusSelectReward> kinds,
              std::vector<Lib::FloatArray2D> rows, EnumBonusLevelType type) {
        l.rewardType = std::move(kinds);
        l.rewardValue = std::move(rows);
        l.selectType = type;
        for (int i = 0; i < n; ++i) {
            engine::GameObject* o = engine::GameObject::Create("obj" + std::to_string(i), go);
            SelectObject* so = o->AddComponent<SelectObject>();
            so->rewardText = engine::GameObject::Create("text", o)->AddComponent<engine::Text>();
            so->rewardObj = engine::GameObject::Create("reward", o);
            l.selectObjects.push_back(so);
        }
    }

    // The game on its own object, with a result popup whose button closes it (the scene's binding).
    BonusGame* MakeGame(std::vector<GameLevel*> levels, EnumBonusNextType kind, BigBonusLevel* big = nullptr) {
        engine::GameObject* go = engine::GameObject::Create("BonusGame");
        go->SetActive(false);
        game = go->AddComponent<BonusGame>();
        game->pageChangeType = kind;
        for (GameLevel* l : levels) {
            l->bonusRoot = game;
            game->gameLevels.push_back(l);
        }
        if (big) {
            big->bonusRoot = game;
            game->bigBonusLevel = big;
        }
        engine::GameObject* popup = engine::GameObject::Create("result");
        popup->AddComponent<engine::Animator>();
        closeButton = engine::GameObject::Create("close", popup)->AddComponent<engine::Button>();
        closeButton->onClick.AddListener([this] {
            if (BonusGame* g = game.get()) g->ClosePopup();
        });
        game->resultText = engine::GameObject::Create("resultText", popup)->AddComponent<engine::Text>();
        popup->SetActive(false);
        game->resultPopup = popup;
        go->SetActive(true);
        return game.get();
    }

    // The engine's bonus action hands over, then the plot or the bonus root starts the game.
    void Start() {
        sd->bonusAction |= EnumBonusAction::Es_Appear;
        EventBag::Invoke(EnumEvent::Ev_StartBonus);
        e.RunFor(0.5);
    }
    // Taps object i of the level and lets the pick play out.
    void Tap(GameLevel* l, int i, double seconds = 0.3) {
        l->selectObjects[static_cast<std::size_t>(i)]->Tap();
        e.RunFor(seconds);
    }
    [[nodiscard]] bool ResultShown() const { return game->resultPopup && game->resultPopup->activeSelf(); }
    void CloseResult() {
        closeButton->onClick.Invoke();
        e.RunFor(5.0);
    }
    [[nodiscard]] std::vector<SentAct> BonusActs() const {
        std::vector<SentAct> out;
        for (const SentAct& a : acts)
            if (a.act == Lib::kActBonusCoin || a.act == Lib::kActBigBonusEnd) out.push_back(a);
        return out;
    }

    Lib::StageLocClass locClass;
    engine::Ref<BonusGame> game;
    engine::Ref<engine::Button> closeButton;
    std::vector<SentAct> acts;
    std::vector<int> sounds; // the codes played, in order
    int bonusEnds = 0;
};

} // namespace Tarvo::StageScene_v2::Bonus::testing
