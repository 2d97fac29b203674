#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shared_ui/widgets/AnimationEvent.h"
#include "stage_v2/StageV2Components.h"
#include "stage_v2/generation/gen/Gen_Std.h"
#include "stage_v2/plots/framework/PlotFixture.h"
#include "stage_v2/plots/stage1800/Plot1800.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Json = Plot_Base::Json;
using Lib::UtilString;

// The archery game in a plain space of world units: the aim line at y = -240 (the quiver's parent sits at
// the origin), a board 200 high whose rings are counted in 1/72 of a unit around its point (0, -1), five
// arrows, one hit mark each, the result popup with its close button, and the plot's own bonus game. At
// level 10 with a second pool of 1005 a ring point is worth 1000 coins.
class ArcheryFixture : public PlotFixture {
protected:
    static constexpr float kAim = -240;
    static constexpr int kArrows = 5;

    ArcheryFixture() {
        engine::RegisterAnimatorComponent();
        sd->nStep = -1;
        gd().usr.uInfo.lev = 10;
        gd().fs.autoClose = false;
        sd->ClassInfo().tbm2 = 1005;
        Hear(EnumEvent::EvCa_PlaySt, "countUp");
        Hear(EnumEvent::Ev_EndBonusLevel, "endLevel");
        Hear(EnumEvent::EvBnNg_PlayBonusEnNoReset, "bonusEnd");
        Hear(EnumEvent::Ev_SaveStateLocal, "save");
        EventBag::AddListening(EnumEvent::EvNet_Send, [this] { events.push_back("act" + std::to_string(gd().actID)); });
    }

    Plot1800* Build() {
        PlotData row = GaugeRow({2, 3, 4}, 100, 10);
        row.plotAction = EnumPlotAction::GaugeEx;
        plot->plotData = {row};
        game = Game("archeryGame");
        plot->customBonusGame = game.get();
        s = plotObject->AddComponent<Plot1800>();
        s->parent = engine::GameObject::Create("strip", plotObject);
        ui = engine::GameObject::Create("ui");
        for (int i = 0; i < kArrows; ++i) {
            engine::GameObject* a = engine::GameObject::Create("arrow" + std::to_string(i), ui);
            engine::EnsureRectTransform(a);
            s->arrows.emplace_back(a);
            s->arrowPos.push_back(static_cast<float>(i * 10));
            engine::GameObject* m = engine::GameObject::Create("mark" + std::to_string(i), ui);
            s->hitMarks.emplace_back(m->AddComponent<engine::Image>());
        }
        s->arrowEnd = {890, kAim};
        engine::GameObject* board = engine::GameObject::Create("target", ui);
        engine::EnsureRectTransform(board)->SetSizeDelta({100, 200});
        s->target = board;
        s->hitRed.name = "red";
        s->hitBlack.name = "black";
        s->shoot = engine::GameObject::Create("shoot", ui)->AddComponent<engine::Button>();
        s->pointText = engine::GameObject::Create("point", ui)->AddComponent<engine::Text>();
        s->hitText = engine::GameObject::Create("hit", ui)->AddComponent<engine::Text>();
        s->resultText = engine::GameObject::Create("result", ui)->AddComponent<engine::Text>();
        s->robinArrow = engine::GameObject::Create("robinArrow", ui);
        s->Robin = engine::GameObject::Create("robin", ui)->AddComponent<engine::Animator>();
        s->perfectMent = engine::GameObject::Create("perfect", ui)->AddComponent<engine::Animator>();
        s->perfectMent->gameObject()->SetActive(false);
        engine::GameObject* popup = engine::GameObject::Create("resultPopup", ui);
        popup->AddComponent<engine::Animator>();
        close = engine::GameObject::Create("close", popup)->AddComponent<engine::Button>();
        close->onClick.AddListener([this] {
            if (s) s->CloseArrowResult();
        });
        popup->SetActive(false);
        s->resultPopup = popup;
        Up();
        Json t = {{"point", {{"a", {10, 20, 30, 40, 50}}}}, {"pointUp", 10}, {"pointDown", 50}};
        sd->plotExternalString = t.dump();
        plot->EvPl_ExternalData();
        return s.get();
    }

    // The framework's part of a bonus start: the plot's own game is switched on and shown.
    void StartGame() {
        game->SetEnabled(true);
        game->gameObject()->SetActive(true);
        s->InitBonus();
        s->BonusAppear();
    }
    // Holds the board where the aim line meets it `offset` above its centre point.
    void Board(float offset) {
        s->targetStart = s->targetEnd = kAim - offset + 1;
        dynamic_cast<engine::RectTransform*>(s->target->transform())->SetAnchoredY(s->targetStart);
    }
    // Waits for the loaded arrow, shoots it at a board `offset` from the aim, and waits for the shot's end.
    void ShootAt(float offset, double after = 2.1) {
        Board(offset);
        ASSERT_TRUE(e.RunUntil([&] { return s->shoot->interactable(); }, 600)) << "arrow " << s->bonusState.lv;
        const int lv = s->bonusState.lv;
        s->Shoot();
        ASSERT_TRUE(e.RunUntil([&] { return s->bonusState.lv > lv; }, 600));
        e.RunFor(after);
    }
    // The stage goes and a new one is built.
    void Restart() {
        e.Destroy(plotObject);
        e.Destroy(ui);
        e.Destroy(game->gameObject());
        e.RunFrames(1);
        plotObject = engine::GameObject::Create("Plot");
        plotObject->SetActive(false);
        plot = plotObject->AddComponent<Plot_Common>();
        acts.clear();
        events.clear();
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    long Index(const std::string& name) const { return std::find(events.begin(), events.end(), name) - events.begin(); }

    engine::Ref<Plot1800> s;
    engine::Ref<Bonus::BonusGame> game;
    engine::Ref<engine::Button> close;
    engine::GameObject* ui = nullptr;
};

TEST_F(ArcheryFixture, AGameIsScoredRingByRingAndPaidAsAFreeSpinTotalOnClose) {
    Build();
    sd->hitState = HS::Es_BonusHit;
    EventBag::Invoke(EnumEvent::EvNgPl_Check);
    ASSERT_TRUE(s->hitBonus);
    s->bonusState.co = 777; // a stale total from an earlier game
    StartGame();
    EXPECT_EQ(acts, std::vector<int>{Lib::kActSpinBatch});
    EXPECT_EQ(s->bonusState.co, 0);
    EXPECT_FALSE(s->hitBonus);
    EXPECT_TRUE(s->isArrowBonus);
    EXPECT_FALSE(s->nobleMove);
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
    EXPECT_TRUE(HasFlag(sd->bonusState, EnumBonusState::Es_CustomResult));
    EXPECT_FALSE(s->shoot->interactable());
    EXPECT_EQ(s->arrows[3]->transform()->localPosition().y, 30);

    struct Shot {
        float offset;
        int total; // coins so far
        bool perfect;
    };
    // Rings 4, 3, a miss below the board, 1 and 0 (on the board, outside the rings).
    const std::vector<Shot> shots{
        {0.1f, 50000, true}, {-0.25f, 90000, false}, {150, 90000, false}, {0.9f, 110000, false}, {2, 120000, false}};
    for (std::size_t i = 0; i < shots.size(); ++i) {
        bool sawPerfect = false;
        const int hook = e.AddFrameHook(engine::FramePhase::LateUpdate, [&](float, float) {
            if (s->perfectMent->gameObject()->activeSelf()) sawPerfect = true;
        });
        ShootAt(shots[i].offset);
        e.RemoveFrameHook(hook);
        EXPECT_EQ(s->bonusState.co, shots[i].total) << i;
        EXPECT_EQ(s->pointText->text(), UtilString::MoneyFormat(shots[i].total)) << i;
        EXPECT_EQ(sawPerfect, shots[i].perfect) << i;
    }
    // The newest mark is red, the earlier ones black; the missed arrow left none.
    EXPECT_EQ(s->hitMarks[4]->sprite().name, "red");
    EXPECT_EQ(s->hitMarks[0]->sprite().name, "black");
    EXPECT_FALSE(s->hitMarks[2]->gameObject()->activeSelf());
    EXPECT_TRUE(s->bonusState.end);
    // The second pool pays the total and the factors drop (120000 is above 1000 x 20).
    EXPECT_EQ(sd->ClassInfo().tbm2, 0); // 1005 - 120000, raised to the floor
    EXPECT_EQ(s->points, (std::vector<float>{5, 10, 15, 20, 25}));

    e.RunFor(0.6);
    EXPECT_EQ(Count("endLevel"), 1);
    EXPECT_TRUE(s->resultPopup->activeSelf());
    EXPECT_EQ(s->resultText->text(), UtilString::MoneyFormat(120000));
    EXPECT_TRUE(s->hitPositions.empty());
    ASSERT_TRUE(s->arrowResultPopup);
    EXPECT_EQ(gd().PeekPopup(), &*s->arrowResultPopup);
    EXPECT_TRUE(HasFlag(gd().topState, Lib::EnumTopState::Es_Popup));
    // Without the automatic close the result waits for the player.
    e.RunFor(5);
    EXPECT_TRUE(s->resultPopup->activeSelf());
    EXPECT_EQ(Count("act" + std::to_string(Lib::kActFreeSpinTotal)), 0);

    close->onClick.Invoke();
    close->onClick.Invoke();
    EXPECT_FALSE(s->resultPopup->activeSelf());
    EXPECT_EQ(gd().PeekPopup(), nullptr);
    EXPECT_EQ(gd().lastWin, 120000);
    EXPECT_EQ(gd().coinAniMoney, 120000);
    EXPECT_EQ(sd->fsTotalMoney, 120000);
    EXPECT_EQ(Count("act" + std::to_string(Lib::kActFreeSpinTotal)), 1);
    EXPECT_LT(Index("countUp"), Index("act" + std::to_string(Lib::kActFreeSpinTotal)));
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_Play));
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_BonusGame));
    EXPECT_FALSE(s->Robin->gameObject()->activeSelf());
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_PlotStop)); // until the count-up is over

    EventBag::Invoke(EnumEvent::EvCa_PlayEn);
    EXPECT_EQ(Count("bonusEnd"), 0); // one frame later
    e.RunFrames(2);
    EXPECT_EQ(Count("bonusEnd"), 1);
    EXPECT_FALSE(s->isArrowBonus);
    EXPECT_TRUE(s->nobleMove);
    EXPECT_FALSE(game->enabled());
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
    // Another count-up is not this game's.
    EventBag::Invoke(EnumEvent::EvCa_PlayEn);
    e.RunFrames(2);
    EXPECT_EQ(Count("bonusEnd"), 1);
}

TEST_F(ArcheryFixture, TheBoardsEdgesBoundTheHits) {
    Build();
    StartGame();
    // The aim at the board's top edge (h/2 - 6 above its middle), just above it, at its bottom edge
    // (h/2 - 4 below), just below it.
    struct Case {
        float middle;
        bool hit;
    };
    const std::vector<Case> cases{{kAim - 94, true}, {kAim - 94.5f, false}, {kAim + 96, true}, {kAim + 96.5f, false}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int before = s->bonusState.co;
        ShootAt(kAim + 1 - cases[i].middle);
        EXPECT_EQ(s->bonusState.co > before, cases[i].hit) << i;
        EXPECT_EQ(s->bonusState.lv, static_cast<int>(i) + 1);
    }
}

TEST_F(ArcheryFixture, ABigWinHoldsTheArrowInFlight) {
    Build();
    StartGame();
    Board(0);
    ASSERT_TRUE(e.RunUntil([&] { return s->shoot->interactable(); }, 600));
    s->Shoot();
    EXPECT_FALSE(s->shoot->interactable());
    e.RunFor(0.5);
    sd->enumStageState = sd->enumStageState | SS::Es_Bigwin;
    const float x = s->arrows[0]->transform()->localPosition().x;
    e.RunFor(3);
    EXPECT_EQ(s->arrows[0]->transform()->localPosition().x, x);
    EXPECT_EQ(s->bonusState.lv, 0);
    sd->enumStageState = sd->enumStageState & ~SS::Es_Bigwin;
    e.RunFor(1);
    EXPECT_EQ(s->bonusState.lv, 1);
    EXPECT_EQ(s->bonusState.co, 50000);
}

TEST_F(ArcheryFixture, TheBoardMovesUpAndDownInTwoSecondLegs) {
    Build();
    s->targetStart = -300;
    s->targetEnd = -100;
    StartGame();
    auto y = [&] { return dynamic_cast<engine::RectTransform*>(s->target->transform())->anchoredPosition().y; };
    EXPECT_NEAR(y(), -300, 2);
    e.RunFor(1);
    EXPECT_NEAR(y(), -200, 3);
    e.RunFor(1);
    EXPECT_NEAR(y(), -100, 3);
    e.RunFor(1);
    EXPECT_NEAR(y(), -200, 3);
}

TEST_F(ArcheryFixture, AGameInProgressIsSavedAndGoesOnAfterARestart) {
    Build();
    StartGame();
    ShootAt(0.1f);
    ShootAt(150);
    const Json saved = s->Export();
    ASSERT_TRUE(saved.contains("bonusState"));
    EXPECT_EQ(saved["bonusState"]["lv"], 2);
    EXPECT_EQ(saved["bonusState"]["co"], 50000);
    ASSERT_EQ(saved["hitpos"].size(), 1u);
    EXPECT_EQ(saved["point"], Json({10, 20, 30, 40, 50}));

    // A fresh stage: the plot comes up again and reads the saved state.
    Restart();
    Build();
    sd->afterSpinState = EnumAfterSpinState::Es_None;
    sd->bonusAction = EnumBonusAction::Es_None;
    s->Import(saved);
    EXPECT_TRUE(s->isArrowBonus);
    EXPECT_TRUE(s->isimport);
    EXPECT_EQ(sd->afterSpinState, EnumAfterSpinState::Es_Bonus);
    EXPECT_TRUE(HasFlag(sd->bonusAction, EnumBonusAction::Es_Appear));
    EXPECT_TRUE(game->enabled());
    EXPECT_TRUE(game->gameObject()->activeSelf());
    EXPECT_EQ(s->pointText->text(), UtilString::MoneyFormat(50000));

    s->InitBonus();
    s->BonusAppear();
    EXPECT_TRUE(acts.empty()); // the batch was settled before the restart
    EXPECT_FALSE(s->arrows[0]->activeSelf());
    EXPECT_FALSE(s->arrows[1]->activeSelf());
    EXPECT_TRUE(s->arrows[2]->activeSelf());
    EXPECT_TRUE(s->hitMarks[0]->gameObject()->activeSelf());
    EXPECT_EQ(s->hitMarks[0]->sprite().name, "black");
    EXPECT_FALSE(s->hitMarks[1]->gameObject()->activeSelf());
    ShootAt(-0.25f);
    EXPECT_EQ(s->bonusState.lv, 3);
    EXPECT_EQ(s->bonusState.co, 90000);
    EXPECT_EQ(s->Export()["hitpos"].size(), 2u);
}

// A hit mark of the wrong type costs only the marks: the game is armed again with its total, and the log
// names the stage and the key.
TEST_F(ArcheryFixture, AWrongTypedHitMarkIsSkippedAndTheRestOfTheGameIsRestored) {
    Build();
    StartGame();
    ShootAt(0.1f);
    ShootAt(150);
    Json saved = s->Export();
    ASSERT_EQ(saved["hitpos"].size(), 1u);
    saved["hitpos"][0]["x"] = "left";

    Restart();
    Build();
    sd->afterSpinState = EnumAfterSpinState::Es_None;
    sd->bonusAction = EnumBonusAction::Es_None;
    engine::LogCapture log;
    s->Import(saved);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "stage 1800 plot custom.hitpos"));
    EXPECT_TRUE(s->isArrowBonus);
    EXPECT_EQ(sd->afterSpinState, EnumAfterSpinState::Es_Bonus);
    EXPECT_TRUE(game->enabled());
    EXPECT_EQ(s->pointText->text(), UtilString::MoneyFormat(50000));
    EXPECT_TRUE(s->Export()["hitpos"].empty());
}

// Each arrow is saved as it is counted, hit or miss, and the payout too: what a restart finds is never
// behind what was shot or paid.
TEST_F(ArcheryFixture, EachArrowAndThePayoutAreSavedAsTheyHappen) {
    Build();
    StartGame();
    std::vector<std::pair<int, bool>> saves; // arrows counted and the result flag, at each save
    // Heard only while the test's locals live, even when an assertion ends it early.
    struct Heard {
        EventBag::ListenerId id;
        ~Heard() { EventBag::RemoveListening(EnumEvent::Ev_SaveStateLocal, id); }
    } heard{EventBag::AddListening(EnumEvent::Ev_SaveStateLocal,
                                   [this, &saves] { saves.emplace_back(s->bonusState.lv, s->bonusState.end); })};
    for (float offset : {0.1f, 150.0f, -0.25f, 0.9f, 2.0f}) {
        const auto seen = saves.size();
        ShootAt(offset);
        ASSERT_GT(saves.size(), seen) << "arrow " << s->bonusState.lv;
        EXPECT_EQ(saves[seen].first, s->bonusState.lv) << "the first save after the shot holds it";
    }
    EXPECT_EQ(saves.back(), std::make_pair(kArrows, true));
    e.RunFor(0.6);
    const auto beforeClose = saves.size();
    close->onClick.Invoke();
    ASSERT_GT(saves.size(), beforeClose);
    EXPECT_FALSE(saves.back().second) << "saved once paid, the result gone";
    EXPECT_LT(Index("act" + std::to_string(Lib::kActFreeSpinTotal)), static_cast<long>(events.size()));
}

TEST_F(ArcheryFixture, ARestartWhileTheResultShowsBringsThePopupBackAndTheBackKeyPays) {
    Build();
    BonusState b;
    b.lv = kArrows;
    b.co = 64000;
    b.end = true;
    s->Import(Json{{"bonusState", Lib::JsonFields::ToJson(b)}, {"hitpos", Json::array()}});
    EXPECT_TRUE(s->isArrowBonus);
    EXPECT_TRUE(s->resultPopup->activeSelf());
    EXPECT_EQ(s->resultText->text(), UtilString::MoneyFormat(64000));
    EXPECT_EQ(Lib::AnimationEvent::param(), 0);
    ASSERT_EQ(gd().PeekPopup(), &*s->arrowResultPopup);
    gd().PeekPopup()->ClosePopup();
    EXPECT_EQ(sd->fsTotalMoney, 64000);
    EXPECT_EQ(acts, std::vector<int>{Lib::kActFreeSpinTotal});
    EXPECT_EQ(gd().PeekPopup(), nullptr);
}

TEST_F(ArcheryFixture, ARestartAfterTheBonusHitArmsTheBonusAgain) {
    Build();
    s->Import(Json{{"hitBonus", true}});
    EXPECT_FALSE(s->hitBonus);
    EXPECT_TRUE(s->isArrowBonus);
    EXPECT_EQ(sd->afterSpinState, EnumAfterSpinState::Es_Bonus);
    EXPECT_TRUE(HasFlag(sd->bonusAction, EnumBonusAction::Es_Appear));
    EXPECT_TRUE(game->enabled());
    // Before the game begins nothing of it is saved.
    game->SetEnabled(false);
    EXPECT_FALSE(s->Export().contains("bonusState"));
}

TEST_F(ArcheryFixture, TheAutomaticCloseSettlesTheResultAfterItsTime) {
    Build();
    gd().fs.autoClose = true;
    gd().fs.autoCloseTi = 2;
    StartGame();
    for (int i = 0; i < kArrows; ++i) ShootAt(150, i + 1 < kArrows ? 2.1 : 0);
    EXPECT_EQ(s->bonusState.co, 0);
    e.RunFor(0.6);
    ASSERT_TRUE(s->resultPopup->activeSelf());
    e.RunFor(1.5);
    EXPECT_TRUE(s->resultPopup->activeSelf());
    e.RunFor(0.6);
    EXPECT_FALSE(s->resultPopup->activeSelf());
    EXPECT_EQ(Count("act" + std::to_string(Lib::kActFreeSpinTotal)), 1);
    // A game that paid nothing raises the factors.
    EXPECT_EQ(s->points, (std::vector<float>{11, 22, 33, 44, 55}));
}

TEST_F(ArcheryFixture, TheInitMessageMasksTheStripAndHandsTheGeneratorTheForcingHook) {
    Tarvo::StageScene_v2::RegisterStageV2Components();
    Build();
    sd->gen = std::make_unique<Gen_Std>(*sd);
    plotObject->SendMessage("Init");
    auto* gen = dynamic_cast<Gen_Std*>(sd->gen.get());
    ASSERT_NE(gen, nullptr);
    ASSERT_TRUE(gen->ForceCheck);
    s->checkCnt = 4;
    EXPECT_EQ(gen->ForceCheck(), -1);
    s->checkCnt = 5;
    EXPECT_EQ(gen->ForceCheck(), 2);
    sd->gen.reset();
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

TEST_F(ArcheryFixture, AHitsScoreFliesFromTheArrowToTheTotalAndTheTotalCountsUpAfter) {
    Build();
    StartGame();
    s->pointText->transform()->SetPosition({-300, 400, 0});
    Board(0.1f);
    ASSERT_TRUE(e.RunUntil([&] { return s->shoot->interactable(); }, 600));
    s->Shoot();
    ASSERT_TRUE(e.RunUntil([&] { return s->bonusState.lv == 1; }, 600));
    EXPECT_TRUE(s->hitText->gameObject()->activeSelf());
    EXPECT_EQ(s->hitText->text(), "50000");
    EXPECT_EQ(s->pointText->text(), UtilString::MoneyFormat(0)); // the total waits for the flying score
    e.RunFor(0.55);
    EXPECT_NEAR(s->hitText->transform()->position().y, 400, 1);
    e.RunFor(0.5);
    EXPECT_FALSE(s->hitText->gameObject()->activeSelf());
    e.RunFor(0.5);
    const std::string mid = s->pointText->text();
    EXPECT_NE(mid, UtilString::MoneyFormat(0));
    EXPECT_NE(mid, UtilString::MoneyFormat(50000));
    e.RunFor(0.6);
    EXPECT_EQ(s->pointText->text(), UtilString::MoneyFormat(50000));
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

TEST_F(ArcheryFixture, AStageLeftWhileTheResultShowsTakesItsPopupOffTheStack) {
    Build();
    BonusState b;
    b.lv = kArrows;
    b.co = 10;
    b.end = true;
    s->Import(Json{{"bonusState", Lib::JsonFields::ToJson(b)}});
    ASSERT_EQ(gd().PeekPopup(), &*s->arrowResultPopup);
    e.Destroy(plotObject);
    e.RunFrames(1);
    EXPECT_EQ(gd().PeekPopup(), nullptr);
    plotObject = engine::GameObject::Create("Plot"); // for the fixture's own teardown
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

TEST_F(ArcheryFixture, TheGamesAnimationEventsLayTheGameOutAndThenBringTheArcherIn) {
    Build();
    EXPECT_EQ(Lib::AnimationEvent::param(), 0);
    // The custom game's relay: its first event lays the game out, its second brings the archer in.
    auto* relay = game->gameObject()->AddComponent<Lib::AnimationEvent>();
    relay->otherEvents.resize(2);
    std::vector<std::string> order;
    relay->otherEvents[0].AddListener([&] {
        order.push_back("init");
        s->InitBonus();
    });
    relay->otherEvents[1].AddListener([&] {
        order.push_back("appear");
        s->BonusAppear();
    });
    relay->PlayEventOther();
    EXPECT_EQ(Lib::AnimationEvent::param(), 1);
    EXPECT_FALSE(s->isArrowBonus);
    relay->PlayEventOther();
    EXPECT_EQ(order, (std::vector<std::string>{"init", "appear"}));
    EXPECT_EQ(Lib::AnimationEvent::param(), 0);
    EXPECT_TRUE(s->isArrowBonus);
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
