#pragma once
// A stage hub with a spin bar built from a small template: its buttons, texts, images, menus and an
// animator whose slides and changes of look call the bar's animation events. The player is level 7 in
// room class 1 of a 20-line stage. The in-app server, the engine and the top bar are stood in for on the
// event bus: every act sent is recorded, and the engine double makes the next state current on Ev_Spin.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/records/stage/StageListData.h"
#include "core/settings/TutorialSetting.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "platform/services/MainThreadPump.h"
#include "platform/services/PurchaseService.h"
#include "stage_v2/StageV2Components.h"
#include "stage_v2/cycle/spinbar/SpinBar.h"
#include "stage_v2/data/StageFlags.h"
#include "stage_v2/data/StageHubFixture.h"

namespace Tarvo::StageScene_v2::testing {

// The bar slides in and out on "appear" and "disappear" and changes its look on "nsfs" by the bool "ns";
// each calls the bar's animation events at its switching point and its end.
inline constexpr const char* kSpinBarController = R"({"name": "SpinBar", "defaultState": "idle",
  "parameters": [{"name": "appear", "type": "trigger"}, {"name": "disappear", "type": "trigger"},
                 {"name": "nsfs", "type": "trigger"}, {"name": "ns", "type": "bool", "default": true}],
  "states": [{"name": "idle", "length": 1, "loop": true},
             {"name": "appear", "length": 0.5, "events": [{"time": 0.5, "function": "SpinBarMoveFinished"}]},
             {"name": "disappear", "length": 0.5, "events": [{"time": 0.5, "function": "SpinBarMoveFinished"}]},
             {"name": "hidden", "length": 1, "loop": true},
             {"name": "toFS", "length": 0.4, "events": [{"time": 0.2, "function": "ChangeFSAction"},
                                                         {"time": 0.4, "function": "SpinBarMoveFinished"}]},
             {"name": "toNS", "length": 0.4, "events": [{"time": 0.2, "function": "ChangeNSAction"},
                                                         {"time": 0.4, "function": "SpinBarMoveFinished"}]}],
  "transitions": [{"any": true, "to": "appear", "conditions": [{"parameter": "appear", "mode": "trigger"}]},
                  {"from": "appear", "to": "idle", "exitTime": 1},
                  {"any": true, "to": "disappear", "conditions": [{"parameter": "disappear", "mode": "trigger"}]},
                  {"from": "disappear", "to": "hidden", "exitTime": 1},
                  {"any": true, "to": "toFS", "conditions": [{"parameter": "nsfs", "mode": "trigger"},
                                                           {"parameter": "ns", "mode": "equals", "value": false}]},
                  {"any": true, "to": "toNS", "conditions": [{"parameter": "nsfs", "mode": "trigger"},
                                                           {"parameter": "ns", "mode": "equals", "value": true}]},
                  {"from": "toFS", "to": "idle", "exitTime": 1},
                  {"from": "toNS", "to": "idle", "exitTime": 1}]})";

// Menus and panels: one state per name the bar plays, each a quarter second long.
inline constexpr const char* kPanelController = R"({"name": "Panel", "defaultState": "idle",
  "parameters": [{"name": "change", "type": "trigger"}],
  "states": [{"name": "idle", "length": 0.25, "loop": true}, {"name": "Bet_Appear", "length": 0.25},
             {"name": "Bet_AppearRev", "length": 0.25}, {"name": "Auto_Appear", "length": 0.25},
             {"name": "Auto_AppearRev", "length": 0.25}, {"name": "appear", "length": 0.25},
             {"name": "disappear", "length": 0.25}, {"name": "ns", "length": 0.25}, {"name": "nsfs", "length": 0.25},
             {"name": "change", "length": 0.25}],
  "transitions": [{"any": true, "to": "change", "conditions": [{"parameter": "change", "mode": "trigger"}]}]})";

inline std::shared_ptr<const engine::AnimatorController> ParseController(const char* json, const char* name) {
    auto parsed = engine::AnimatorController::Parse(json, name);
    EXPECT_TRUE(parsed.controller) << parsed.error;
    return parsed.controller;
}

class SpinBarFixture : public StageHubFixture {
protected:
    static constexpr float kBet0 = 1400; // level 7 x 20 lines x 10

    SpinBarFixture() {
        Tarvo::StageScene_v2::RegisterStageV2Components();
        Lib::GlobalData& g = gd();
        g.usr.uInfo.lev = 7;
        g.usr.uInfo.coin = 1'000'000;
        g.selectRClass = 1;
        Lib::StageListData stage;
        stage.sNo = 100;
        stage.line = 20;
        g.selectedStage = stage;
        g.currentExpRate = 35;
        g.tutorial.viewSelectMax = 0; // no bet hint unless a test asks for it
        g.userStageData[100].sLoc.emplace().lastBetShowDay = 20261227;
        sd->stageClassLevel = 1;
        sd->lineCount = 20;
        sd->enumStageState = EnumStageSceneState::Es_Play;
        sd->nextState = EnumStageSceneState::Es_Play;
        platform::MainThreadPump::Install();
        platform::PurchaseService::Current().Initialize({});

        Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send, [this] { acts.push_back(gd().actID); });
        // The engine makes the next state current when the spin starts.
        Lib::EventBag::AddListening(Lib::EnumEvent::Ev_Spin, [this] {
            ++spins;
            sd->enumStageState = sd->nextState;
        });
        for (auto [ev, name] : std::vector<std::pair<Lib::EnumEvent, const char*>>{
                 {Lib::EnumEvent::EvTop_CoinChange, "EvTop_CoinChange"},
                 {Lib::EnumEvent::EvTop_ExpChange, "EvTop_ExpChange"},
                 {Lib::EnumEvent::EvPop_CoinShort, "EvPop_CoinShort"},
                 {Lib::EnumEvent::Ev_AutoStop, "Ev_AutoStop"},
                 {Lib::EnumEvent::Ev_BetChange, "Ev_BetChange"},
                 {Lib::EnumEvent::EvNg_Action, "EvNg_Action"},
                 {Lib::EnumEvent::EvGn_Gen, "EvGn_Gen"},
                 {Lib::EnumEvent::EvTop_BoostChange, "EvTop_BoostChange"},
                 {Lib::EnumEvent::EvPop_BoostNoti, "EvPop_BoostNoti"},
                 {Lib::EnumEvent::EvNgRs_PlayRespinEn, "EvNgRs_PlayRespinEn"},
                 {Lib::EnumEvent::EvUI_Display, "EvUI_Display"},
             })
            Hear(ev, name);

        root = engine::GameObject::Create("SpinBar");
        root->SetActive(false);
        barAnim = root->AddComponent<engine::Animator>();
        barAnim->SetController(ParseController(kSpinBarController, "test:SpinBar"));
        bar = root->AddComponent<SpinBar>();
        bar->spinButton = Button("spin");
        bar->stopButton = Button("stop");
        bar->freespinButton = Button("freespin");
        bar->boostButton = Button("boost");
        bar->autoButton = Button("auto");
        bar->autoButton->gameObject()->AddComponent<engine::Image>();
        bar->auto_spin = engine::Ref<engine::Image>(Object("autoSpin")->AddComponent<engine::Image>());
        bar->autoText = Text("autoText");
        bar->betSelectButton = Button("bet");
        bar->payTableButton = Button("payTable");
        bar->totalBet = Text("totalBet");
        bar->totalWin = Text("totalWin");
        bar->freeSpinCount = Text("freeSpinCount");
        bar->freeSpinTotalMoney = Text("freeSpinTotalMoney");
        bar->freeSpinMoney = Text("freeSpinMoney");
        bar->respinCount = engine::Ref<engine::TextMesh>(Object("respinCount")->AddComponent<engine::TextMesh>());

        bar->betMenu = Panel("betMenu");
        for (int k = 0; k < 4; ++k) {
            const std::string name = "betItem" + std::to_string(k);
            auto item = Button(name, bar->betMenu->gameObject());
            engine::GameObject* label = engine::GameObject::Create(name + "Text", item->gameObject());
            label->AddComponent<engine::Text>();
            bar->betItem.push_back(item);
        }
        bar->autoMenu = Panel("autoMenu");
        for (int k = 0; k < 3; ++k) {
            auto item = Button("autoItem" + std::to_string(k), bar->autoMenu->gameObject());
            item->gameObject()->AddComponent<engine::Text>();
            bar->autoItem.push_back(item);
        }
        // The stage opens on the normal look: no stop button, no free-spin badge.
        bar->stopButton->gameObject()->SetActive(false);
        bar->freespinButton->gameObject()->SetActive(false);
        root->SetActive(true);
    }

    // The boost panel, which only some stages have.
    void AddBoostPanel() {
        bar->boostAni = Panel("boostPanel");
        bar->boostCount = Text("boostCount");
        bar->boMultiText = Text("boMulti");
    }

    [[nodiscard]] bool StageHas(EnumStageSceneState s) const { return Lib::UtilEnum::HasState(sd->enumStageState, s); }
    [[nodiscard]] bool NextHas(EnumStageSceneState s) const { return Lib::UtilEnum::HasState(sd->nextState, s); }
    [[nodiscard]] bool BarHas(EnumSpinbarState s) const { return Lib::UtilEnum::HasState(sd->spinbarState, s); }
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    [[nodiscard]] bool Heard(const std::string& name) const { return Count(name) > 0; }
    [[nodiscard]] int SpinStartsFinished() const {
        const auto f = capture_.finished();
        return static_cast<int>(std::count(f.begin(), f.end(), Lib::EnumActionState::Engine_SpinStart));
    }
    [[nodiscard]] static bool Shown(const engine::Ref<engine::Button>& b) { return b->gameObject()->activeSelf(); }
    // The reel group at the stop of the reels: the spin is over, and the next spin starts from here.
    void StopReels() {
        sd->enumStageState &= ~EnumStageSceneState::Es_Spin;
        sd->nextState = sd->enumStageState;
    }
    // The reels stop and the payout flow ends below big-win level, as the win count-up reports it.
    void EndSpin() {
        StopReels();
        Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_SpinEnd);
    }

    engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::Create(name, parent ? parent : root);
    }
    engine::Ref<engine::Button> Button(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine::Ref<engine::Button>(Object(name, parent)->AddComponent<engine::Button>());
    }
    engine::Ref<engine::Text> Text(const std::string& name) {
        return engine::Ref<engine::Text>(Object(name)->AddComponent<engine::Text>());
    }
    engine::Ref<engine::Animator> Panel(const std::string& name) {
        auto* a = Object(name)->AddComponent<engine::Animator>();
        a->SetController(ParseController(kPanelController, "test:Panel"));
        return engine::Ref<engine::Animator>(a);
    }

    engine::GameObject* root = nullptr;
    engine::Animator* barAnim = nullptr;
    SpinBar* bar = nullptr;
    std::vector<int> acts;
    int spins = 0;
};

} // namespace Tarvo::StageScene_v2::testing
