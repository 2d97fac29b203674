#include <gtest/gtest.h>

#include "core/json/JsonText.h"
#include "stage_v1/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

using Json = Plot_Common::Json;

class PlotStateTest : public PlotFixture {
protected:
    PlotStateTest() { Hear(EnumEvent::EvNg_ActionBonus, "actionBonus"); }
    // A marker row, a gauge row and a row with neither; three letters; a script that starts the plot.
    void ThreeRows() {
        Script();
        plot->st1 = true;
        plot->plotData.push_back(MoveRow({7}, Mover("hero"), 0, 1, 4));
        plot->plotData.push_back(GaugeRow({8}, 100, 2));
        PlotData social;
        social.plotCheck = EnumPlotCheck::Social;
        plot->plotData.push_back(social);
        Letters(3);
    }
    void Import(const std::string& text) {
        sd->plotString = text;
        EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    }
};

TEST_F(PlotStateTest, ExportWritesEveryRowAndZerosWhereARowHasNoMarkerOrGauge) {
    ThreeRows();
    Up();
    RowAt(0).moveTrans->SetLocalPosition({0.25f, 1.5f, 0});
    RowAt(1).gauge->SetSize({0.4f, 0.5f});
    RowAt(1).currentCoin = 7;
    RowAt(2).bonusPlay = true;
    plot->bonusLevel = 2;
    script->custom = Json{{"a", 1}};
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const Json j = Lib::JsonText::Parse(sd->plotString);
    const Json want = Lib::JsonText::Parse(R"({"plotData":[
        {"currentpos":{"x":0.25,"y":1.5,"z":0.0},"currentcoin":0,"gaugeval":{"x":0.0,"y":0.0},"isbonus":false},
        {"currentpos":{"x":0.0,"y":0.0,"z":0.0},"currentcoin":7,"gaugeval":{"x":0.4,"y":0.5},"isbonus":false},
        {"currentpos":{"x":0.0,"y":0.0,"z":0.0},"currentcoin":0,"gaugeval":{"x":0.0,"y":0.0},"isbonus":true}],
        "bonusLevel":2,"isBonus":false,"custom":{"a":1}})");
    EXPECT_EQ(j, want) << j.dump();
    script->custom = nullptr;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    EXPECT_FALSE(Lib::JsonText::Parse(sd->plotString).contains("custom"));
}

TEST_F(PlotStateTest, AnExportedStateComesBackWhole) {
    ThreeRows();
    Up();
    RowAt(0).moveTrans->SetLocalPosition({0.25f, 1.5f, 0});
    RowAt(1).gauge->SetSize({0.4f, 0.5f});
    RowAt(1).currentCoin = 7;
    plot->bonusLevel = 2;
    script->custom = Json{{"a", 1}};
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const std::string saved = sd->plotString;

    RowAt(0).moveTrans->SetLocalPosition({0.9f, 0, 0});
    RowAt(1).gauge->SetSize({0.9f, 0.1f});
    RowAt(1).currentCoin = 3;
    plot->bonusLevel = 0;
    script->calls.clear();
    Import(saved);
    EXPECT_EQ(RowAt(0).moveTrans->localPosition().x, 0.25f);
    EXPECT_EQ(RowAt(0).moveTrans->localPosition().y, 1.5f);
    EXPECT_NEAR(RowAt(1).gauge->size().x, 0.4f, 1e-6f);
    EXPECT_EQ(RowAt(1).gauge->size().y, 0.5f);
    EXPECT_EQ(RowAt(1).currentCoin, 7);
    EXPECT_EQ(plot->bonusLevel, 2);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(script->imported, (Json{{"a", 1}}));
    EXPECT_EQ(script->Count("start"), 0) << "not at its start";
    EXPECT_FLOAT_EQ(progress, 0.2f);
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    EXPECT_EQ(sd->plotString, saved);
}

// A text that cannot be taken is reported with the stage and the text, changes nothing and still moves
// the loading on.
TEST_F(PlotStateTest, AMalformedPlotStringIsReportedAndChangesNothing) {
    const std::string good =
        R"({"plotData":[{"currentpos":{"x":0.5,"y":0,"z":0},"currentcoin":1,"gaugeval":{"x":0.5,"y":0.5},"isbonus":false}],"bonusLevel":1,"isBonus":false)";
    const std::pair<std::string, std::string> cases[] = {
        {"not json", "parse"},
        {"[1,2]", "not an object"},
        {R"({"plotData":5,"bonusLevel":1,"isBonus":false})", "plotData"},
        {R"({"plotData":[],"bonusLevel":1})", "isBonus"},
        {R"({"plotData":[{"currentpos":{"y":0,"z":0},"currentcoin":1,"gaugeval":{"x":0,"y":0},"isbonus":false}],"bonusLevel":1,"isBonus":false})",
         "\"x\""},
        {R"({"plotData":[7],"bonusLevel":1,"isBonus":false})", "entry 0"},
        {good + R"(,"custom":"refuse"})", "custom refused"},
    };
    ThreeRows();
    Up();
    RowAt(0).moveTrans->SetLocalPosition({0.1f, 1.5f, 0});
    plot->bonusLevel = 2;
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        reports.clear();
        progress = 0;
        Import(text);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].rfind("stage 400 plot import error : ", 0), 0u) << reports[0];
        EXPECT_NE(reports[0].find(reason), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find("\r\nplotstring : " + text), std::string::npos);
        EXPECT_FLOAT_EQ(progress, 0.2f);
        EXPECT_EQ(RowAt(0).moveTrans->localPosition().x, 0.1f);
        EXPECT_EQ(plot->bonusLevel, 2);
    }
    reports.clear();
    Import(good + "}");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(RowAt(0).moveTrans->localPosition().x, 0.5f);
}

TEST_F(PlotStateTest, SavedRowsAndLettersBeyondTheScenesAreDropped) {
    ThreeRows();
    Up();
    std::string rows;
    for (int i = 0; i < 5; ++i)
        rows += std::string(i ? "," : "") +
                R"({"currentpos":{"x":0.3,"y":0,"z":0},"currentcoin":2,"gaugeval":{"x":0.2,"y":0.5},"isbonus":false})";
    Import(R"({"plotData":[)" + rows + R"(],"bonusLevel":9,"isBonus":false})");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(plot->bonusLevel, 3);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(RowAt(2).currentCoin, 2);
}

// The start presentation on restore: only with every row at its start, no letter lit and the script
// agreeing.
TEST_F(PlotStateTest, ARestoredPlotStartsItsPresentationOnlyAtItsStart) {
    struct Case {
        float x;
        int coin, level;
        bool scriptAgrees;
        int starts;
    };
    const Case cases[] = {
        {0, 0, 0, true, 1}, {0.01f, 0, 0, true, 0}, {0, 1, 0, true, 0}, {0, 0, 1, true, 0}, {0, 0, 0, false, 0},
    };
    ThreeRows();
    Up();
    for (const Case& c : cases) {
        script->calls.clear();
        script->initState = c.scriptAgrees;
        Import(R"({"plotData":[{"currentpos":{"x":)" + std::to_string(c.x) + R"(,"y":1.5,"z":0},"currentcoin":)" +
               std::to_string(c.coin) + R"(,"gaugeval":{"x":0,"y":0},"isbonus":false}],"bonusLevel":)" +
               std::to_string(c.level) + R"(,"isBonus":false})");
        e.RunFrames(1);
        EXPECT_EQ(script->Count("start"), c.starts) << c.x << " " << c.coin << " " << c.level;
    }
}

TEST_F(PlotStateTest, AFreshPlotStartsItsPresentationWhenItComesUp) {
    ThreeRows();
    Up();
    e.RunFrames(1);
    EXPECT_EQ(script->Count("start"), 1);
}

TEST_F(PlotStateTest, ABonusPlayingAtTheSaveComesBackPendingThroughTheEngine) {
    ThreeRows();
    Up();
    RowAt(1).bonusPlay = true;
    plot->isBonus = true;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const std::string saved = sd->plotString;
    RowAt(1).bonusPlay = plot->isBonus = false;

    sd->stageState = SS::Es_Play | SS::Es_BonusReady;
    Import(saved);
    EXPECT_TRUE(RowAt(1).isBonus);
    EXPECT_TRUE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_TRUE(HasFlag(sd->stageState, SS::Es_BonusNext));
    EXPECT_FALSE(HasFlag(sd->stageState, SS::Es_Play));
    EXPECT_TRUE(HasFlag(sd->stageState, SS::Es_BonusReady));
    e.RunFor(0.9);
    EXPECT_EQ(Heard("actionBonus"), 0);
    e.RunFor(0.2);
    EXPECT_FALSE(HasFlag(sd->stageState, SS::Es_BonusReady));
    e.RunFrames(2);
    EXPECT_EQ(Heard("actionBonus"), 1);
    EXPECT_FLOAT_EQ(progress, 0.2f);
}

TEST_F(PlotStateTest, APendingBonusInsideTheBonusGameTakesItsRowsGameBackWithoutTheStartEvent) {
    Hear(EnumEvent::Ev_StartBonus, "startBonus");
    ThreeRows();
    RowAt(0).targetBonusGame = Game("game");
    RowAt(0).selPer = {0.4f};
    Up();
    sd->stageState = SS::Es_BonusGame;
    Import(
        R"({"plotData":[{"currentpos":{"x":0.3,"y":1.5,"z":0},"currentcoin":0,"gaugeval":{"x":0,"y":0},"isbonus":true}],"bonusLevel":0,"isBonus":true})");
    e.RunFor(1.5);
    EXPECT_TRUE(RowAt(0).targetBonusGame->enabled());
    EXPECT_EQ(sd->currentPayRate, 0.5f);
    EXPECT_EQ(sd->currentSelPer, std::vector<float>{0.4f});
    EXPECT_TRUE(RowAt(0).bonusPlay);
    EXPECT_FALSE(RowAt(0).isBonus);
    EXPECT_FALSE(RowAt(0).moveObject->gameObject()->activeSelf());
    EXPECT_EQ(Heard("startBonus"), 0);
    EXPECT_EQ(Heard("actionBonus"), 0);
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
