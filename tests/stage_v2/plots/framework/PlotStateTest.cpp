/*
 * Drives the plot's save and restore through the event bag and checks the JSON text, the restored
 * state and the follow-up actions. Ev_ExportPlot turns rows, plot and script part into text in the
 * shared sd->plotString, and Ev_ImportPlot reads that same field back, so a test can save, disturb
 * the live objects and restore. The tests start from the two-row plot that TwoRows builds. They
 * judge the outcome by the live fields, the script's recorded calls, the events heard and the
 * summed progress share. Some effects of an import come only after time has passed, so those tests
 * also run frames before they look.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/json/JsonText.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "stage_v2/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Json = Plot_Common::Json;

class PlotStateTest : public PlotFixture {
protected:
    PlotStateTest() {
        // Shares are summed, not overwritten: an import that reported its 0.2 twice would show as
        // 0.4.
        sd->stateSeams.progressAdd = [this](float share) { progress += share; };
        // Count looks these names up in the recorded events, so the strings here and in the tests
        // must match exactly.
        Hear(EnumEvent::EvNg_ActionBonus, "actionBonus");
        Hear(EnumEvent::EvUI_SpinbarOff, "spinbarOff");
    }
    // Row 0 a mover, row 1 a gauge with its coins, with two letters and the script.
    void TwoRows(EnumPlotComplete kind0 = EnumPlotComplete::Bonus) {
        Script();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* l = engine::GameObject::Create("letter" + std::to_string(i));
            // Letters start dark, so one found lit after a restore was lit by the restore or by
            // the test itself.
            l->SetActive(false);
            plot->bonusLetters.push_back(l);
        }
        plot->plotData.push_back(MoveRow({7}, Mover("wolf", 0), 0, 10, 5));
        RowAt(0).plotComplete = kind0;
        RowAt(0).targetBonusGame = Game("game");
        // A value of its own, so the pick game test can tell the row's list from the one already
        // in sd.
        RowAt(0).selPer = {0.4f};
        plot->plotData.push_back(GaugeRow({8}, 200, 4));
        RowAt(1).saveCoinText = engine::GameObject::Create("coins")->AddComponent<engine::Text>();
        // The row's list of steps; what gets saved under the key "midAction" is midActionIdx, the
        // index, not this list.
        RowAt(1).midAction = {50, 80};
        Up();
        // The hub's own restore of a stage without saved state reports its share first.
        e.RunFrames(3);
        // From here on progress holds only what the test's own import reports.
        progress = 0;
    }
    // The event carries no text, so plotString has to be set before it is raised. Invoke has run
    // the handler by the time it returns, which is why tests can check restored fields straight
    // after this call.
    void Import(const std::string& text) {
        sd->plotString = text;
        EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    }
    // Gives the keys in the object's own iteration order, so comparing the list checks the order
    // of writing as well as the presence of each key.
    [[nodiscard]] static std::vector<std::string> Keys(const Json& o) {
        std::vector<std::string> out;
        for (auto it = o.begin(); it != o.end(); ++it) out.push_back(it.key());
        return out;
    }
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    float progress = 0;
};

TEST_F(PlotStateTest, ExportWritesItsKeysInOrderWithTheVectorsDerivedValues) {
    TwoRows();
    // A 3-4-5 triangle: magnitude 5, squared 25, and a normal of 3/5 and 4/5, which makes the
    // derived values easy to check by hand.
    RowAt(0).moveTrans->SetLocalPosition({3, 4, 0});
    RowAt(1).gauge->SetSize({0.6f, 0.8f});
    RowAt(1).currentCoin = 1200;
    RowAt(1).gaugeCurrent = 3;
    RowAt(1).midActionIdx = 1;
    // Only bonusPlay is set, not isBonus, so a true "isbonus" below shows that a played row is
    // saved under that key too.
    RowAt(0).bonusPlay = true;
    plot->bonusLevel = 1;
    plot->spinCount = 7;
    const Json j = plot->ExportJson();
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"plotData", "bonusLevel", "isBonus", "spincount"}));
    ASSERT_EQ(j["plotData"].size(), 2u);
    const Json& row0 = j["plotData"][0];
    EXPECT_EQ(Keys(row0), (std::vector<std::string>{"currentpos", "currentcoin", "gaugeval", "gaugecurrent",
                                                    "midAction", "isbonus", "waiting"}));
    // The nested normal has its own magnitudes but no further "normalized", so the nesting ends
    // after one level.
    EXPECT_EQ(row0["currentpos"].dump(),
              "{\"x\":3.0,\"y\":4.0,\"z\":0.0,\"normalized\":{\"x\":0.6,\"y\":0.8,\"z\":0.0,\"magnitude\":1.0,"
              "\"sqrMagnitude\":1.0},\"magnitude\":5.0,\"sqrMagnitude\":25.0}");
    // A mover has no gauge, yet the key is still written, with a zero vector; the gauge row does
    // the same with its position below.
    EXPECT_EQ(row0["gaugeval"].dump(), "{\"x\":0.0,\"y\":0.0,\"magnitude\":0.0,\"sqrMagnitude\":0.0}");
    EXPECT_TRUE(row0["isbonus"].get<bool>()); // played, not yet reset
    const Json& row1 = j["plotData"][1];
    EXPECT_EQ(row1["currentpos"].dump(), "{\"x\":0.0,\"y\":0.0,\"z\":0.0,\"magnitude\":0.0,\"sqrMagnitude\":0.0}");
    EXPECT_EQ(Keys(row1["gaugeval"]), (std::vector<std::string>{"x", "y", "magnitude", "sqrMagnitude"}));
    EXPECT_EQ(row1["currentcoin"], 1200);
    EXPECT_EQ(row1["gaugecurrent"], 3);
    EXPECT_EQ(row1["midAction"], 1);
    EXPECT_EQ(j["bonusLevel"], 1);
    EXPECT_EQ(j["spincount"], 7);
    // The script's part goes last, and only when it has one.
    script->custom = Json{{"failcount", 2}};
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const Json saved = Lib::JsonText::Parse(sd->plotString);
    EXPECT_EQ(Keys(saved).back(), "custom");
    EXPECT_EQ(saved["custom"]["failcount"], 2);
}

TEST_F(PlotStateTest, TheSavedTextIsTheExportsCompactText) {
    TwoRows();
    struct Case {
        engine::Vector3 pos;
        engine::Vector2 gauge;
        int coin;
        bool played;
        Json custom;
    };
    // The cases cover a position with a normal, a unit one and a zero one, a null against an empty
    // script part, a negative and the largest 32-bit coin value, characters that need escaping,
    // and very small and very large floats. NaN and infinity have no JSON number form, so the text
    // must hold whatever dump puts in their place.
    const std::vector<Case> cases = {
        {{3, 4, 0}, {0.6f, 0.8f}, 1200, true, nullptr},
        {{0, 1, 0}, {1, 0}, 0, false, Json{{"failcount", 2}, {"isRewind", false}}},
        {{0, 0, 0}, {0, 0}, -5, false, Json::object()},
        {{-2.5f, 0.1f, 7.3f}, {1.25f, 0.33f}, 2147483647, true, Json{{"food", Json::array({1, 2.5, "x"})}}},
        {{1e-7f, 0, 0}, {3.0e7f, 1e-3f}, 1, false, Json{{"name", "wolf \"b\"\n"}}},
        {{std::numeric_limits<float>::quiet_NaN(), 2, 0},
         {std::numeric_limits<float>::infinity(), 1},
         3,
         true,
         nullptr},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        RowAt(0).moveTrans->SetLocalPosition(c.pos);
        RowAt(1).gauge->SetSize(c.gauge);
        RowAt(1).currentCoin = c.coin;
        RowAt(0).bonusPlay = c.played;
        // The opposite of bonusPlay on row 0, so over the cases both flags are written as true and
        // as false.
        RowAt(1).waiting = !c.played;
        plot->bonusLevel = static_cast<int>(i);
        plot->isBonus = c.played;
        plot->spinCount = 100 + static_cast<int>(i);
        script->custom = c.custom;
        // The tree's dump is the reference: ExportText has to agree with it byte for byte, and so
        // has the text the event stores.
        EXPECT_EQ(plot->ExportText(), plot->ExportJson().dump());
        EventBag::Invoke(EnumEvent::Ev_ExportPlot);
        EXPECT_EQ(sd->plotString, plot->ExportJson().dump());
    }
}

// A script part that cannot be written (no UTF-8) fails the save as the tree's dump does, and the last
// saved text stays whole; the next save that can be written replaces it.
TEST_F(PlotStateTest, ASaveThatCannotBeWrittenKeepsTheLastText) {
    TwoRows();
    script->custom = Json{{"failcount", 2}};
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const std::string kept = sd->plotString;
    // Makes sure the kept text really holds the script part, so the comparison after the failed
    // save means something.
    ASSERT_NE(kept.find(R"("custom":{"failcount":2})"), std::string::npos);
    // The byte 0xff never occurs in valid UTF-8, so dump throws on this string.
    script->custom = Json{{"name", "\xff"}};
    // Changed along with the script part, so a text written in part before the failure would
    // differ from the kept one.
    plot->spinCount = 40;
    // The exception passes through Invoke to whoever raised the event; the caller of a save has to
    // expect it.
    EXPECT_THROW(EventBag::Invoke(EnumEvent::Ev_ExportPlot), Json::exception);
    EXPECT_EQ(sd->plotString, kept);
    script->custom = Json{{"failcount", 3}};
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    EXPECT_EQ(sd->plotString, plot->ExportJson().dump());
    EXPECT_NE(sd->plotString, kept);
}

// A save that leaves the text to be written when read (the simulator's) reads back the text each save
// would have written then, whatever changed after it; saves never read are written only once.
TEST_F(PlotStateTest, ATextLeftOwedReadsAsItsSaveWouldHaveWrittenIt) {
    TwoRows();
    // A marker that no export produces, to show that the first save leaves the field alone.
    sd->plotString = "before";
    sd->plotTextOnRead = true;
    struct Case {
        engine::Vector3 pos;
        int coin;
        bool played;
        Json custom;
    };
    const std::vector<Case> cases = {
        {{3, 4, 0}, 1200, true, nullptr},
        {{-2.5f, 0.1f, 7.3f}, 0, false, Json{{"failcount", 2}, {"isRewind", false}}},
        {{0, 1, 0}, -5, true, Json::object()},
    };
    std::string last;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        RowAt(0).moveTrans->SetLocalPosition(c.pos);
        RowAt(1).currentCoin = c.coin;
        RowAt(0).bonusPlay = c.played;
        plot->isBonus = c.played;
        plot->spinCount = 100 + static_cast<int>(i);
        script->custom = c.custom;
        // Taken before the save, while the live state is still the one the save will see.
        const std::string expected = plot->ExportJson().dump();
        EventBag::Invoke(EnumEvent::Ev_ExportPlot);
        // Nothing is written at the save itself.
        EXPECT_TRUE(sd->plotTextOwed);
        // From the second pass on the field holds the previous pass's text, because PlotText
        // stores what it writes in plotString.
        EXPECT_EQ(sd->plotString, i == 0 ? "before" : last);
        // Changes the save did not see.
        RowAt(0).moveTrans->SetLocalPosition({9, 9, 9});
        RowAt(1).currentCoin = 77;
        plot->spinCount = 5000;
        script->custom = Json{{"later", true}};
        // The read must give the state at the save: coins from the case, say 1200, not the 77 set
        // since.
        EXPECT_EQ(sd->PlotText(), expected);
        EXPECT_FALSE(sd->plotTextOwed);
        last = expected;
    }
    // Several saves unread: the read is the last one's text.
    for (int n = 1; n <= 3; ++n) {
        plot->spinCount = n;
        EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    }
    // Taken while spinCount is still 3, then the count moves to 4, so a read that used the live
    // state would not match.
    const std::string third = plot->ExportJson().dump();
    plot->spinCount = 4;
    // Three saves have gone by without a read, and the field still holds the text of the loop's
    // last read.
    EXPECT_EQ(sd->plotString, last);
    EXPECT_EQ(sd->PlotText(), third);
}

// A script part that cannot be written fails a save left owed too: what the last save said stays owed.
TEST_F(PlotStateTest, AnOwedSaveThatCannotBeWrittenKeepsTheLastSave) {
    TwoRows();
    sd->plotTextOnRead = true;
    script->custom = Json{{"failcount", 2}};
    plot->spinCount = 8;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    // Nothing has changed since the save, so this dump equals the text that is owed.
    const std::string kept = plot->ExportJson().dump();
    script->custom = Json{{"name", "\xff"}};
    plot->spinCount = 40;
    // The failure shows at the save, not later at the read, even though the text itself is written
    // late.
    EXPECT_THROW(EventBag::Invoke(EnumEvent::Ev_ExportPlot), Json::exception);
    // The read gives spin count 8 from the good save, not the 40 set before the failed one.
    EXPECT_EQ(sd->PlotText(), kept);
}

TEST_F(PlotStateTest, AUnitVectorIsWrittenWithoutItsNormal) {
    TwoRows();
    RowAt(0).moveTrans->SetLocalPosition({0, 1, 0});
    // The key is left out for length 1 as it is for length 0, so anything reading the text cannot
    // count on it.
    EXPECT_FALSE(plot->ExportJson()["plotData"][0]["currentpos"].contains("normalized"));
}

TEST_F(PlotStateTest, APlotSavedMidMoveComesBackWhereItWas) {
    TwoRows();
    // 3.5 and 1.5 are exact in binary, so the trip through text can be compared with plain
    // equality.
    RowAt(0).moveTrans->SetLocalPosition({3.5f, 1.5f, 0});
    RowAt(1).gauge->SetSize({1.25f, 0.5f});
    RowAt(1).currentCoin = 4800;
    RowAt(1).gaugeCurrent = 2;
    RowAt(1).midActionIdx = 1;
    plot->bonusLevel = 1;
    // Lit letters are not among the saved keys. The restore works them out from bonusLevel: level
    // 1 lights letter 0, leaves letter 1 dark and sets bonusIdx to 1.
    plot->bonusLetters[0]->SetActive(true);
    plot->spinCount = 9;
    script->custom = Json{{"k", 1}};
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const std::string text = sd->plotString;

    // Everything elsewhere, as in a fresh scene, then the restore.
    RowAt(0).moveTrans->SetLocalPosition({0, 0, 0});
    RowAt(1).gauge->SetSize({0, 0.5f});
    RowAt(1).currentCoin = RowAt(1).gaugeCurrent = RowAt(1).midActionIdx = 0;
    plot->bonusLevel = plot->bonusIdx = plot->spinCount = 0;
    plot->bonusLetters[0]->SetActive(false);
    // Set in both the current and the next state, since the import has to clear the stop flag in
    // each of them.
    sd->enumStageState |= SS::Es_PlotStop;
    sd->nextState |= SS::Es_PlotStop;
    script->calls.clear();
    Import(text);

    EXPECT_EQ(RowAt(0).moveTrans->localPosition().x, 3.5f);
    EXPECT_EQ(RowAt(0).moveTrans->localPosition().y, 1.5f);
    EXPECT_FLOAT_EQ(RowAt(1).gauge->size().x, 1.25f);
    EXPECT_EQ(RowAt(1).currentCoin, 4800);
    EXPECT_EQ(RowAt(1).saveCoinText->text(), Lib::UtilString::MoneyFormat(4800));
    EXPECT_EQ(RowAt(1).gaugeCurrent, 2);
    EXPECT_EQ(RowAt(1).midActionIdx, 1);
    EXPECT_EQ(plot->bonusLevel, 1);
    EXPECT_EQ(plot->bonusIdx, 1);
    EXPECT_EQ(plot->SpinCount(), 9);
    EXPECT_TRUE(plot->bonusLetters[0]->activeSelf());
    EXPECT_FALSE(plot->bonusLetters[1]->activeSelf());
    EXPECT_EQ(script->imported, (Json{{"k", 1}}));
    // Not the initial state: the plot goes on from there.
    EXPECT_EQ(script->calls, (std::vector<std::string>{"import", "importCor"}));
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
    EXPECT_FALSE(HasFlag(sd->nextState, SS::Es_PlotStop));
    EXPECT_FLOAT_EQ(progress, 0.2f);
    EXPECT_FALSE(plot->isBonus);
}

TEST_F(PlotStateTest, AFreshPlotRestoredIsInItsInitialStateAndPlaysTheIntro) {
    TwoRows();
    plot->st1 = true;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    script->calls.clear();
    Import(sd->plotString);
    EXPECT_EQ(script->calls, (std::vector<std::string>{"import", "start"}));
    EXPECT_FLOAT_EQ(progress, 0.2f);
    // The script has the last word.
    script->calls.clear();
    // The same saved text now takes the other path, so the script's answer alone can rule out the
    // intro.
    script->initState = false;
    Import(sd->plotString);
    EXPECT_EQ(script->calls, (std::vector<std::string>{"import", "importCor"}));
}

TEST_F(PlotStateTest, LitLettersOrSavedFreeSpinsAreNotTheInitialState) {
    TwoRows();
    plot->st1 = true;
    plot->bonusLevel = 1;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    script->calls.clear();
    Import(sd->plotString);
    EXPECT_EQ(script->calls.back(), "importCor");
    // With this set a lit letter no longer counts against the initial state, so the same text
    // leads to "start".
    plot->levelInitState = true;
    script->calls.clear();
    Import(sd->plotString);
    EXPECT_EQ(script->calls.back(), "start");
    // The mere presence of saved free spins is enough to continue instead, even with
    // levelInitState still set.
    sd->fsSaveState.emplace();
    script->calls.clear();
    Import(sd->plotString);
    EXPECT_EQ(script->calls.back(), "importCor");
}

TEST_F(PlotStateTest, APendingBonusRowResumesOneSecondAfterTheImport) {
    TwoRows();
    RowAt(0).isBonus = true;
    plot->isBonus = true;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const std::string text = sd->plotString;
    // Cleared so that the flags seen after the import can only come from the text.
    RowAt(0).isBonus = plot->isBonus = false;
    sd->enumStageState = SS::Es_Play | SS::Es_BonusReady;
    Import(text);
    EXPECT_TRUE(plot->isBonus);
    EXPECT_TRUE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_BonusNext));
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_Play));
    EXPECT_FLOAT_EQ(progress, 0.2f);
    // 0.9 s and then 0.2 s more bracket the one-second delay: nothing has happened at 0.9, the
    // bonus has appeared by 1.1.
    e.RunFor(0.9);
    EXPECT_FALSE(HasFlag(sd->bonusAction, EnumBonusAction::Es_Appear));
    EXPECT_EQ(Count("actionBonus"), 0);
    e.RunFor(0.2);
    EXPECT_TRUE(HasFlag(sd->bonusAction, EnumBonusAction::Es_Appear));
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_BonusReady));
    // The bonus event follows the Appear flag by up to two frames, so it is counted only after
    // these.
    e.RunFrames(2);
    EXPECT_EQ(Count("actionBonus"), 1);
    // The resume adds no second share; the import already reported its own.
    EXPECT_FLOAT_EQ(progress, 0.2f);
}

TEST_F(PlotStateTest, APlayedRowNotYetResetComesBackPending) {
    TwoRows();
    RowAt(0).bonusPlay = true;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const std::string text = sd->plotString;
    RowAt(0).bonusPlay = false;
    Import(text);
    // The text does not tell played from pending, so the row comes back as pending and its bonus
    // is offered again.
    EXPECT_TRUE(RowAt(0).isBonus);
    EXPECT_TRUE(plot->isBonus); // the row has its game
    e.RunFor(1.1);
    EXPECT_TRUE(HasFlag(sd->bonusAction, EnumBonusAction::Es_Appear));
}

TEST_F(PlotStateTest, APendingRestartRowDoesNotResume) {
    TwoRows(EnumPlotComplete::Restart);
    RowAt(0).isBonus = plot->isBonus = true;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    Import(sd->plotString);
    // Well past the one-second delay, so a resume would have shown by now.
    e.RunFor(1.5);
    EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_FALSE(HasFlag(sd->bonusAction, EnumBonusAction::Es_Appear));
    EXPECT_EQ(Count("actionBonus"), 0);
    EXPECT_FLOAT_EQ(progress, 0.2f);
}

TEST_F(PlotStateTest, APendingBonusAfterTheLastFreeSpinWaitsWithTheSpinBarOff) {
    TwoRows();
    RowAt(0).isBonus = plot->isBonus = true;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    sd->enumStageState = SS::Es_FS;
    // No free spins are left while the stage is still in them. The import then turns the spin bar
    // off once and holds the bonus event back.
    sd->fsCnt = 0;
    Import(sd->plotString);
    e.RunFor(1.5);
    EXPECT_EQ(Count("spinbarOff"), 1);
    EXPECT_EQ(Count("actionBonus"), 0);
    EXPECT_FLOAT_EQ(progress, 0.2f);
}

TEST_F(PlotStateTest, APlotSavedDuringItsPickGameRestoresTheRowAsPlayed) {
    TwoRows();
    RowAt(0).isBonus = plot->isBonus = true;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    sd->enumStageState = SS::Es_BonusGame;
    // The saved pick game is what turns the pending row into a played one here, so no second bonus
    // is started after the delay.
    sd->bonusSaveState.emplace();
    // A different value from the row's 0.4, so the check below proves that the row's list replaced
    // it.
    sd->currentSelPer = {0.1f};
    Import(sd->plotString);
    EXPECT_TRUE(RowAt(0).bonusPlay);
    EXPECT_FALSE(RowAt(0).isBonus);
    EXPECT_TRUE(RowAt(0).targetBonusGame->enabled());
    EXPECT_TRUE(RowAt(0).targetBonusGame->gameObject()->activeSelf());
    EXPECT_EQ(sd->currentSelPer, std::vector<float>{0.4f});
    EXPECT_FLOAT_EQ(sd->currentPayRate, 0.5f);
    EXPECT_FALSE(RowAt(0).moveObject->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(progress, 0.2f);
    e.RunFor(1.5);
    EXPECT_EQ(Count("actionBonus"), 0);
}

TEST_F(PlotStateTest, ABadPlotStringIsReportedAndChangesNothing) {
    TwoRows();
    // A marker: a text rejected halfway must not have touched this row.
    RowAt(1).currentCoin = 77;
    // In order: no JSON at all, no plotData, no bonusLevel, a mover row without its position,
    // three rows for a plot of two, and a coin count given as a string.
    const std::vector<std::string> bad = {
        "{not json",
        R"({"bonusLevel":0,"isBonus":false})",
        R"({"plotData":[],"isBonus":false})",
        R"({"plotData":[{"currentcoin":5,"isbonus":false,"gaugeval":{"x":0,"y":0}}],"bonusLevel":0,"isBonus":false})",
        R"({"plotData":[{},{},{}],"bonusLevel":0,"isBonus":false})",
        R"({"plotData":[{"currentpos":{"x":1,"y":0,"z":0},"currentcoin":"5","isbonus":false}],"bonusLevel":0,"isBonus":false})",
    };
    for (const std::string& text : bad) {
        watch_->reports.clear();
        progress = 0;
        Import(text);
        // An assert, because the lines below index the first report.
        ASSERT_EQ(watch_->reports.size(), 1u) << text;
        // rfind with position 0 matches only at the start, so this is a prefix test; the full text
        // must follow in the same report.
        EXPECT_EQ(watch_->reports[0].rfind("stage 100 plot import error : ", 0), 0u) << watch_->reports[0];
        EXPECT_NE(watch_->reports[0].find("\r\nplotstring : " + text), std::string::npos) << watch_->reports[0];
        // The share is reported for a bad text as well, so the progress total does not fall short.
        EXPECT_FLOAT_EQ(progress, 0.2f) << text;
        EXPECT_EQ(RowAt(1).currentCoin, 77) << text;
    }
}

TEST_F(PlotStateTest, OptionalKeysMayBeAbsent) {
    TwoRows();
    RowAt(1).gaugeCurrent = 3;
    plot->spinCount = 4;
    // Row 0 has no gaugeval and row 1 no currentpos: each kind of row needs only its own vector.
    // Absent gaugecurrent and spincount leave the live 3 and 4 as they are instead of resetting
    // them to zero.
    Import(R"({"plotData":[{"currentpos":{"x":2,"y":0,"z":0},"currentcoin":0,"isbonus":false},)"
           R"({"currentcoin":9,"gaugeval":{"x":0.5,"y":0.5},"isbonus":false}],"bonusLevel":0,"isBonus":false})");
    EXPECT_TRUE(watch_->reports.empty());
    EXPECT_EQ(RowAt(0).moveTrans->localPosition().x, 2.0f);
    EXPECT_EQ(RowAt(1).currentCoin, 9);
    EXPECT_EQ(RowAt(1).gaugeCurrent, 3);
    EXPECT_EQ(plot->SpinCount(), 4);
}

TEST_F(PlotStateTest, TheTuningReachesTheScript) {
    TwoRows();
    script->calls.clear();
    EventBag::Invoke(EnumEvent::EvPl_ExternalData);
    EXPECT_EQ(script->calls, std::vector<std::string>{"external"});
}

TEST_F(PlotStateTest, WithoutASavedStringTheImportOnlyReportsProgress) {
    TwoRows();
    script->calls.clear();
    Import("");
    // Not even "start" is called, unlike for a restored fresh plot, though the share reported is
    // the same.
    EXPECT_TRUE(script->calls.empty());
    EXPECT_FLOAT_EQ(progress, 0.2f);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
