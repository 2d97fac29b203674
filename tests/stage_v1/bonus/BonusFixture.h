#pragma once
// A stage-500 hub in room class 0 with one pick game on its own object: levels of pick objects built in
// code, a result popup whose close button closes the game (the scene's binding), and the in-app server and
// the coin count-up stood in for by listeners that record each act with the amounts it carries. The room's
// bonus money is 100,000 and its pool 50,000 (coins at the player's level 10: 50,000), the player's level
// 10, the line count 10 (an average total bet of 10 with no spins counted).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/bonus/GameLevel.h"
#include "stage_v1/bonus/MiniJackpotLevel.h"
#include "stage_v1/bonus/SelectObject.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Bonus::testing {

using Lib::EnumEvent;
using Lib::EventBag;
using R = EnumBonusSelectReward;

struct SentAct {
    int act = 0;
    std::int64_t lastWin = 0;
    std::int64_t coinAniMoney = 0;
    friend bool operator==(const SentAct&, const SentAct&) = default;
};

inline Lib::FloatArray2D Row(std::vector<float> values) {
    Lib::FloatArray2D r;
    r.col = std::move(values);
    return r;
}

class BonusFixture : public Lib::testing::GlobalDataFixture {
protected:
    static constexpr int kStage = 500;

    BonusFixture() {
        gd().selectRClass = 0;
        gd().usr.uInfo.uid = 5;
        gd().usr.uInfo.lev = 10;
        gd().bonus.autoClose = false;
        auto& record = gd().userStageData[kStage];
        record.rClass.resize(3);
        for (auto& part : record.rClass) part.emplace();
        record.rClass[0]->sExt.emplace();
        record.rClass[0]->sExt->bm = 100000;
        record.rClass[0]->sInfo.tbm = 50000;
        engine::GameObject* go = engine::GameObject::Create("StageSceneData");
        go->SetActive(false);
        sd = go->AddComponent<StageSceneData>();
        sd->gameId = kStage;
        go->SetActive(true);
        sd->lineCount = 10;
        sd->nStep = -1;
        sd->stageSceneState = EnumStageSceneState::Es_Play;
        EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
            acts.push_back({gd().actID, gd().lastWin, gd().coinAniMoney});
        });
        EventBag::AddListening(EnumEvent::EvBnNg_PlayBonusEn, [this] { ++bonusEnds; });
        EventBag::AddListening(EnumEvent::EvCa_PlaySt, [this] { ++countUps; });
        EventBag::AddListening(EnumEvent::Ev_BonusEn, [this] { ++multiEnds; });
        EventBag::AddListening(EnumEvent::Ev_BonusLevelNext, [this] { ++levelNexts; });
        EventBag::AddListening(EnumEvent::EvPop_ErrorLobby, [this] { ++errorLobby; });
    }

    Lib::StageExt& Ext() { return *gd().userStageData[kStage].rClass[0]->sExt; }
    Lib::StageInfo& Pool() { return gd().userStageData[kStage].rClass[0]->sInfo; }

    static engine::Animator* MakeAnimator(engine::GameObject* go, const std::string& json) {
        auto* a = go->AddComponent<engine::Animator>();
        auto parsed = engine::AnimatorController::Parse(json, go->name());
        EXPECT_TRUE(parsed.controller) << parsed.error;
        a->SetController(parsed.controller);
        return a;
    }

    template <class L = GameLevel>
    L* MakeLevel(const std::string& name, int n, std::vector<R> kinds, std::vector<Lib::FloatArray2D> rows,
                 EnumBonusLevelType type = EnumBonusLevelType::Select, int maxCount = 1) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        L* l = go->AddComponent<L>();
        l->rewardType = std::move(kinds);
        l->rewardValue = std::move(rows);
        l->selectType = type;
        l->maxCount = maxCount;
        for (int i = 0; i < n; ++i) {
            engine::GameObject* o = engine::GameObject::Create(name + "obj" + std::to_string(i), go);
            SelectObject* so = o->AddComponent<SelectObject>();
            so->rewardText = engine::GameObject::Create("text", o)->AddComponent<engine::Text>();
            l->selectObjects.push_back(so);
        }
        // Awake runs once the level's object is first switched on, as in a scene; it starts hidden.
        go->SetActive(true);
        go->SetActive(false);
        return l;
    }

    BonusGame* MakeGame(std::vector<GameLevel*> levels, EnumBonusNextType kind, MiniJackpotLevel* mini = nullptr,
                        const std::function<void(BonusGame&)>& setUp = {}) {
        engine::GameObject* go = engine::GameObject::Create("BonusGame" + std::to_string(games++));
        go->SetActive(false);
        BonusGame* g = go->AddComponent<BonusGame>();
        g->pageChangeType = kind;
        for (GameLevel* l : levels) {
            l->bonusRoot = g;
            g->gameLevels.push_back(l);
        }
        if (mini) {
            mini->bonusRoot = g;
            g->miniJackpotLevel = mini;
        }
        engine::GameObject* popup = engine::GameObject::Create("result" + std::to_string(games));
        engine::Button* close = engine::GameObject::Create("close", popup)->AddComponent<engine::Button>();
        engine::Ref<BonusGame> ref = g;
        close->onClick.AddListener([ref] {
            if (BonusGame* bg = ref.get()) bg->ClosePopup();
        });
        g->resultText = engine::GameObject::Create("resultText", popup)->AddComponent<engine::Text>();
        popup->SetActive(false);
        g->resultPopup = popup;
        if (setUp) setUp(*g);
        go->SetActive(true);
        game = g;
        closeButton = close;
        return g;
    }

    void Tap(GameLevel* l, int i, double seconds = 0.5) {
        l->selectObjects[static_cast<std::size_t>(i)]->Tap();
        e.RunFor(seconds);
    }
    void Start(double seconds = 1.0) {
        game->Init();
        e.RunFor(seconds);
    }
    [[nodiscard]] bool ResultShown() const { return game->resultPopup && game->resultPopup->activeSelf(); }
    void CloseResult(double seconds = 3.0) {
        closeButton->onClick.Invoke();
        e.RunFor(seconds);
    }
    [[nodiscard]] std::vector<int> ActIds() const {
        std::vector<int> out;
        for (const SentAct& a : acts) out.push_back(a.act);
        return out;
    }
    // Lays the board out with the hidden slots in order, so a test can name slots by object.
    static void InOrder(GameLevel& l) {
        for (std::size_t i = 0; i < l.indexPosition.size(); ++i) l.indexPosition[i] = static_cast<int>(i);
    }

    StageSceneData* sd = nullptr;
    engine::Ref<BonusGame> game;
    engine::Ref<engine::Button> closeButton;
    std::vector<SentAct> acts;
    int bonusEnds = 0, countUps = 0, multiEnds = 0, levelNexts = 0, errorLobby = 0, games = 0;
};

} // namespace Tarvo::StageScene::Bonus::testing
