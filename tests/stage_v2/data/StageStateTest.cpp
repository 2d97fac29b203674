/*
 * Checks how a stage's state survives being written to the player's record and read back. A save
 * exports the plot and bonus parts through events and stores one JSON text; after Reenter,
 * StateLoad reads that text into sd and ChangeState applies it by firing the import events. The
 * order therefore matters: StateLoad comes first, ChangeState second, and free spins outside a
 * bonus game need one more engine step. The fixture records fired events, loading progress and
 * reports, and the expectations compare against these. The last test stands apart and checks only
 * the time text.
 */
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StageStateFixture.h"
#include "core/json/JsonText.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilPrefs.h"
#include "core/util/UtilTime.h"
#include "engine/object/Engine.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
using Json = nlohmann::ordered_json;

class StageState : public StageStateFixture {};

TEST_F(StageState, SaveOutsideFreeSpinsWritesNullPartsAndKeepsTheLockFlagsLength) {
    sd->currentLevel.emplace();
    sd->currentLevel->uid = 7;
    // The flags differ on purpose: the save writes three false values, so only the length of the
    // old list survives, not what it held.
    sd->currentLevel->lr = std::vector<bool>{true, true, false};
    sd->enumStageState = SS::Es_Play;
    sd->nStep = 4;
    sd->plotString = "plot";
    sd->Ev_SaveStateLocal();

    const Json j = Lib::JsonText::Parse(SavedText());
    EXPECT_TRUE(j["fs"].is_null());
    EXPECT_TRUE(j["bs"].is_null());
    EXPECT_EQ(j["lr"], Lib::JsonText::Parse("[false, false, false]"));
    // Es_Play is stored as 1. The states are bit flags written as one number, which is why other
    // tests can give a sum as "cur".
    EXPECT_EQ(j["cur"], 1);
    EXPECT_EQ(j["nstep"], 4);
    EXPECT_EQ(j["ps"], "plot");
    EXPECT_EQ(j["tm"], "2026-12-27T10:30:00.000Z");
    // A local save only writes the record; the upload event belongs to the other save calls.
    EXPECT_EQ(Count("UsrAll"), 0);
    // The record's versions carry the save's stamp.
    EXPECT_EQ(sd->userStage->comm.ver, Lib::UtilTime::TimeVer());
    EXPECT_EQ(sd->userStage->RoomClass(0)->ver, Lib::UtilTime::TimeVer());
}

TEST_F(StageState, ASaveTextHandedOverIsNeitherKeptNorSent) {
    gd().uDataString = "earlier";
    gd().actID = 5;
    Hear(Lib::EnumEvent::EvNet_Send, "send");
    // The text carries a different shape from a stage record. The call must leave the earlier text
    // and the action id as they were and fire no send event.
    sd->SendSaveData(R"({"cur":{"lev":3}})");
    EXPECT_EQ(gd().uDataString, "earlier");
    EXPECT_EQ(gd().actID, 5);
    EXPECT_TRUE(events.empty());
}

// currentLevel starts empty here, so the save has to build a record itself. It takes the player's
// uid, 7, leaves the lock flags out and writes an empty gauge text.
TEST_F(StageState, FirstSaveCreatesTheRecordForThePlayer) {
    sd->Ev_SaveStateLocal();
    const auto back = ParseStageState(SavedText());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->uid, 7);
    EXPECT_FALSE(back->lr.has_value());
    EXPECT_EQ(back->gaugestr, "");
}

// One free-spin save and what StateLoad should make of it. nextHasFs tells whether another free
// spin is scheduled; gen is the generation mode expected right after loading, before ChangeState.
struct FsCase {
    int fsCnt;
    int boCnt;
    bool nextHasFs;
    EnumGenState gen;
};

TEST_F(StageState, SaveThenRestoreInFreeSpins) {
    // The cases are a run with spins left, a run whose last spin is used up, and a run with a
    // non-zero boCnt. With fsCnt 0 the current state still carries the free-spin bit while
    // nextState does not, so the final screen returns but no new spin is planned.
    for (const FsCase c : {FsCase{3, 0, true, EnumGenState::Es_FS}, FsCase{0, 0, false, EnumGenState::Es_FS},
                           FsCase{3, 2, true, EnumGenState::Es_BoFS}}) {
        SCOPED_TRACE("fsCnt " + std::to_string(c.fsCnt) + ", boCnt " + std::to_string(c.boCnt));
        gd().usr.uExt.boCnt = c.boCnt;
        // Dropping the record makes this pass build a new one, so nothing from the pass before can
        // leak into the saved text.
        sd->currentLevel.reset();
        sd->enumStageState = SS::Es_Play | SS::Es_FS | SS::Es_Auto | SS::Es_Spin;
        sd->fsCnt = c.fsCnt;
        sd->fsMax = 10;
        sd->fsTotalMoney = 500;
        sd->fsHitCnt = 2;
        sd->fsSpinCnt = c.fsCnt;
        sd->selectedFs = 1;
        sd->multiplier = 2;
        sd->spinCounts = {1, 2, 3};
        sd->Ev_SaveStateLocal();

        Reenter();
        sd->StateLoad();
        ASSERT_TRUE(sd->currentLevel.has_value());
        EXPECT_TRUE(Has(sd->enumStageState, SS::Es_FS));
        EXPECT_EQ(Has(sd->nextState, SS::Es_FS), c.nextHasFs);
        EXPECT_EQ(sd->enumGen, c.gen);
        // StateLoad already sets the count when a spin is to follow, because the next generation
        // depends on it. The other free-spin values are checked only after ChangeState.
        EXPECT_EQ(sd->fsCnt, c.nextHasFs ? c.fsCnt : 0);

        sd->ChangeState();
        EXPECT_EQ(sd->fsCnt, c.fsCnt);
        EXPECT_EQ(sd->fsMax, 10);
        EXPECT_EQ(sd->fsTotalMoney, 500);
        EXPECT_EQ(sd->fsHitCnt, 2);
        EXPECT_EQ(sd->selectedFs, 1);
        EXPECT_FLOAT_EQ(sd->multiplier, 2);
        EXPECT_EQ(sd->spinCounts, (std::vector<int>{1, 2, 3}));
        // Spinning and auto play do not come back; play does.
        EXPECT_EQ(sd->enumStageState, SS::Es_Play | SS::Es_FS);
        EXPECT_FLOAT_EQ(progress, 0.6f);
        // The free spins resume one frame later.
        EXPECT_EQ(events, (std::vector<std::string>{"ImportPlot"}));
        // One engine frame runs the deferred import. Checking the events on both sides of this
        // step pins down that ChangeState itself does not fire ImportFS.
        e.Step();
        EXPECT_EQ(events, (std::vector<std::string>{"ImportPlot", "ImportFS"}));
    }
}

TEST_F(StageState, SaveThenRestoreInABonusGame) {
    // The export listener fills sd while the save is running, so the save must fire the export
    // before it reads bonusSaveState and gaugeString. Were the order reversed, the stored bonus
    // part would be missing.
    EventBag::AddListening(EnumEvent::Ev_ExportBonus, [this] {
        BonusState bs;
        bs.id = 3;
        bs.lv = 2;
        bs.sel = {{1, 2}, {3}};
        sd->bonusSaveState = bs;
        sd->gaugeString = "gauge-4";
    });
    EventBag::AddListening(EnumEvent::Ev_ExportPlot, [this] { sd->plotString = "plot-9"; });
    std::optional<BonusState> imported;
    sd->enumStageState = SS::Es_BonusGame;
    sd->bonusPay = 40;
    sd->genLevIdx = 1;
    sd->Ev_SaveStateLocal();
    EXPECT_EQ(events, (std::vector<std::string>{"ExportBonus", "ExportPlot"}));

    Reenter();
    EventBag::AddListening(EnumEvent::Ev_ImportBonus, [this, &imported] { imported = sd->bonusSaveState; });
    sd->StateLoad();
    EXPECT_EQ(sd->gaugeString, "gauge-4");
    EXPECT_EQ(sd->plotString, "plot-9");
    // The gauge has its own import call and is not part of ChangeState. Leaving this call out
    // would drop ImportGauge from the recorded events.
    sd->ImportGauge();
    sd->ChangeState();
    EXPECT_EQ(events, (std::vector<std::string>{"ImportGauge", "ImportPlot", "ImportBonus"}));
    ASSERT_TRUE(imported.has_value());
    EXPECT_EQ(imported->id, 3);
    EXPECT_EQ(imported->sel, (std::vector<std::vector<int>>{{1, 2}, {3}}));
    EXPECT_EQ(sd->bonusPay, 40);
    // A bonus game does not come back playing the reels.
    EXPECT_EQ(sd->enumStageState, SS::Es_BonusGame);
    EXPECT_FLOAT_EQ(progress, 0.6f);
}

// The simulator's saves (StateSave alone) leave the plot's text owed; a store writes the owed text into
// the stored record, and a restore of that record opens with it.
TEST_F(StageState, ALazySavesPlotTextIsStoredAndRestoredAsSaved) {
    namespace PT = StageKernel::PlotStateText;
    int spins = 0;
    // Stands in for a plot that exports structured parts instead of text. It marks the text as
    // owed, and someone who needs it must build it from plotParts.
    EventBag::AddListening(EnumEvent::Ev_ExportPlot, [this, &spins] {
        sd->plotParts.rows.assign(1, PT::PlotTextParts::Row{});
        sd->plotParts.rows[0].currentpos = {static_cast<float>(spins), 0, 0};
        sd->plotParts.spincount = spins;
        sd->plotTextOwed = true;
    });
    sd->plotTextOnRead = true;
    // A marker value: if a save in the loop wrote the text after all, "old" would be replaced and
    // the checks below would fail.
    sd->plotString = "old";
    sd->enumStageState = SS::Es_Play;
    for (int n = 1; n <= 3; ++n) {
        spins = n;
        sd->StateSave();
    }
    // Unread: neither the hub's text nor the record's was written.
    EXPECT_EQ(sd->plotString, "old");
    ASSERT_TRUE(sd->currentLevel.has_value());
    EXPECT_EQ(sd->currentLevel->ps, "old");
    std::string expected;
    // The expected text is built from the parts as they stand after the third save. The later
    // store runs the export again with spins still 3, so both texts agree.
    PT::PutPlotText(expected, sd->plotParts);
    ASSERT_NE(expected.find("\"spincount\":3"), std::string::npos);
    // The presented game's save stores at once.
    sd->Ev_SaveStateLocal();
    EXPECT_FALSE(sd->plotTextOwed);
    EXPECT_EQ(sd->plotString, expected);
    EXPECT_EQ(sd->currentLevel->ps, expected);

    Reenter();
    sd->plotTextOwed = true; // a restore replaces whatever a save left owed
    sd->StateLoad();
    EXPECT_EQ(sd->plotString, expected);
    EXPECT_FALSE(sd->plotTextOwed);
    EXPECT_EQ(sd->PlotText(), expected);
}

TEST_F(StageState, BonusGameWithFreeSpinsRestoresBoth) {
    // Both bits are set, so the restore must bring back two features in a fixed order: plot, free
    // spins, then bonus. No engine step is needed before ImportFS appears.
    sd->enumStageState = SS::Es_BonusGame | SS::Es_FS;
    sd->fsCnt = 2;
    sd->fsMax = 8;
    sd->bonusSaveState = BonusState{};
    sd->Ev_SaveStateLocal();

    Reenter();
    sd->StateLoad();
    sd->ChangeState();
    // Inside a bonus game the free spins resume at once.
    EXPECT_EQ(events, (std::vector<std::string>{"ImportPlot", "ImportFS", "ImportBonus"}));
    EXPECT_EQ(sd->fsMax, 8);
    EXPECT_EQ(sd->enumStageState, SS::Es_BonusGame | SS::Es_FS);
}

TEST_F(StageState, BonusImportFailureDropsTheBonusGameAndImportsThePlotAgain) {
    sd->enumStageState = SS::Es_BonusGame;
    sd->bonusSaveState = BonusState{};
    sd->Ev_SaveStateLocal();
    Reenter();
    // Only a single import is made to fail. It is set up after Reenter, so that it meets the
    // restore and not the save.
    FailOn(EnumEvent::Ev_ImportBonus, 1);
    sd->StateLoad();
    sd->ChangeState();
    EXPECT_FALSE(Has(sd->enumStageState, SS::Es_BonusGame));
    // Es_Play was not in the saved state; the fallback adds it so that the stage opens on the
    // reels. The second ImportPlot belongs to this fallback.
    EXPECT_TRUE(Has(sd->enumStageState, SS::Es_Play));
    EXPECT_EQ(events, (std::vector<std::string>{"ImportPlot", "ImportBonus", "ImportPlot"}));
    EXPECT_TRUE(Reported("bonus game dropped: listener failed"));
}

TEST_F(StageState, FreeSpinImportFailureDropsTheRunAndOpensInNormalSpins) {
    sd->enumStageState = SS::Es_FS | SS::Es_Play;
    sd->fsCnt = 4;
    sd->fsMax = 10;
    sd->Ev_SaveStateLocal();
    Reenter();
    FailOn(EnumEvent::Ev_ImportPlot, 1);
    sd->StateLoad();
    ASSERT_TRUE(Has(sd->nextState, SS::Es_FS));
    sd->ChangeState();
    // Stepping a frame shows that no delayed free-spin import is still waiting after the run was
    // dropped. ImportFS therefore counts 0, while ImportPlot counts 2: the failed call and the one
    // made for normal spins.
    e.Step();
    EXPECT_FALSE(Has(sd->enumStageState, SS::Es_FS));
    EXPECT_FALSE(Has(sd->nextState, SS::Es_FS));
    EXPECT_EQ(sd->enumGen, EnumGenState::Es_NS);
    EXPECT_EQ(sd->fsCnt, 0);
    // The rule pointer has to move back along with the mode; otherwise normal spins would be
    // generated by the free-spin rules.
    EXPECT_EQ(sd->baseRule, &sd->jsonRule_Engine.rule.ns);
    EXPECT_EQ(Count("ImportFS"), 0);
    EXPECT_EQ(Count("ImportPlot"), 2);
    EXPECT_TRUE(Reported("free spins dropped: listener failed"));
    // The failed pass counted its progress, the normal-spin pass its own.
    EXPECT_FLOAT_EQ(progress, 0.2f + 0.4f + 0.4f);
}

TEST_F(StageState, PlotImportFailureOutsideFeaturesEndsTheRestoreAsAStageError) {
    SetSavedText(R"({"uid": 7, "cur": 1, "scnt": 5})");
    // With no feature to drop there is no fallback pass. The error is logged and kept inside
    // ChangeState, and the spin count of 5 is still applied.
    FailOn(EnumEvent::Ev_ImportPlot, 1);
    sd->StateLoad();
    EXPECT_NO_THROW(sd->ChangeState());
    EXPECT_TRUE(log_.Contains(engine::LogType::Exception, "stage state restore: listener failed"));
    EXPECT_EQ(sd->nsSpinCnt, 5);
    // The loading bar still learns the restore is over.
    EXPECT_FLOAT_EQ(progress, 0.4f + 0.4f);
}

TEST_F(StageState, FreeSpinStateWithoutItsPartIsDropped) {
    // 257 is 256 + 1, the free-spin bit and the play bit. Since "fs" is null, the first bit is
    // dropped and only Es_Play remains.
    SetSavedText(R"({"uid": 7, "cur": 257, "fs": null})");
    sd->StateLoad();
    EXPECT_EQ(sd->enumGen, EnumGenState::Es_NS);
    sd->ChangeState();
    EXPECT_EQ(sd->enumStageState, SS::Es_Play);
    EXPECT_TRUE(Reported("free spins dropped"));
}

TEST_F(StageState, AnotherPlayersRecordIsIgnoredGaugeIncluded) {
    // The keys begin with the stage and room class. Loading a record of uid 8 for player 7 removes
    // the jackpot entry of 100_0 and must leave the one of 100_1 alone.
    Lib::UtilPrefs::SetString("100_0_jackpot", "{}");
    Lib::UtilPrefs::SetString("100_1_jackpot", "{}");
    SetSavedText(R"({"uid": 8, "nstep": 3, "cur": 257, "ps": "theirs", "gaugestr": "their-gauge",
                     "fs": {"cnt": 5, "max": 10, "co": 0, "hcnt": 0, "scnt": 0, "select": 0}})");
    sd->StateLoad();
    EXPECT_FALSE(sd->currentLevel.has_value());
    EXPECT_EQ(sd->plotString, "");
    EXPECT_EQ(sd->gaugeString, "");
    EXPECT_EQ(sd->nStep, 0);
    EXPECT_EQ(sd->fsCnt, 0);
    EXPECT_EQ(sd->enumStageState, SS::Es_None);
    EXPECT_EQ(sd->nextState, SS::Es_None);
    EXPECT_FALSE(Lib::UtilPrefs::HasKey("100_0_jackpot"));
    EXPECT_TRUE(Lib::UtilPrefs::HasKey("100_1_jackpot")); // another room class's
    sd->ImportGauge();
    sd->ChangeState();
    EXPECT_TRUE(events.empty());
    // Nothing was restored, yet the full share of progress is counted, so the loading bar cannot
    // get stuck on a foreign record.
    EXPECT_FLOAT_EQ(progress, 0.6f + 0.4f);

    // The first save makes the record this player's.
    sd->Ev_SaveStateLocal();
    EXPECT_EQ(ParseStageState(SavedText())->uid, 7);
}

TEST_F(StageState, ASkinWithPartsOfItsOwnLeavesTheirShareOfTheLoadingBar) {
    engine::GameObject* skin = engine::GameObject::Create("Skin");
    sd->skinParent = skin;
    sd->ChangeState();
    EXPECT_FLOAT_EQ(progress, 0.6f + 0.4f); // a transform alone
    // Progress adds up over calls, so it is cleared before the second measurement.
    progress = 0;
    // A component besides the transform means the skin has loading of its own to report.
    // ChangeState then counts 0.6 and leaves out the 0.4.
    skin->AddComponent<engine::Button>();
    sd->ChangeState();
    EXPECT_FLOAT_EQ(progress, 0.6f);
}

TEST_F(StageState, TextThatFailsToParseLeavesTheDefaults) {
    // Three ways to fail: text cut off in the middle, a uid of the wrong type, and valid JSON that
    // is an array instead of an object.
    for (const char* text : {"{\"uid\": 7, \"cur\": ", "{\"uid\": \"seven\"}", "[1, 2]"}) {
        SCOPED_TRACE(text);
        reports.clear();
        SetSavedText(text);
        sd->StateLoad();
        EXPECT_FALSE(sd->currentLevel.has_value());
        EXPECT_EQ(sd->enumStageState, SS::Es_None);
        EXPECT_TRUE(Reported("stage state of stage 100 room class 0 is not readable"));
    }
    SetSavedText("");
    reports.clear();
    sd->StateLoad();
    EXPECT_TRUE(reports.empty());
    sd->Ev_SaveStateLocal();
    EXPECT_TRUE(ParseStageState(SavedText()).ok());
}

TEST_F(StageState, SaveStateUploadsOnceAndWritesTheAnalyticsPreference) {
    Lib::StageLocClass loc;
    loc.analyticsData.nsSpinCount = 12;
    sd->uLocClass = &loc;
    int nested = 0;
    // The listener asks for another save from within the upload. isSaving must already be set at
    // that point, or the two events would call each other without end; nested staying at 1 proves
    // it.
    EventBag::AddListening(EnumEvent::EvNet_UsrAll, [&nested] {
        ++nested;
        EventBag::Invoke(EnumEvent::Ev_SaveState); // the guard holds this one off
    });
    sd->AddStateListeners();
    EventBag::Invoke(EnumEvent::Ev_SaveState);
    EXPECT_EQ(nested, 1);
    EXPECT_FALSE(sd->isSaving);
    EXPECT_TRUE(sd->userStage->RoomClass(0)->sState.has_value());
    const auto stored = Lib::UtilPrefs::GetString("ga_100_0");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(Lib::JsonText::Parse(*stored)["nsSpinCount"], 12);
    // Not flushed: a killed process would write it with the next flush.
    OpenPrefs();
    EXPECT_FALSE(Lib::UtilPrefs::HasKey("ga_100_0"));
}

TEST_F(StageState, SaveStateNowFlushesThePreferences) {
    Lib::StageLocClass loc;
    sd->uLocClass = &loc;
    sd->Ev_SaveStateNow();
    // Called twice in a row to show that this path uploads both times.
    sd->Ev_SaveStateNow(); // no guard: both upload
    EXPECT_EQ(Count("UsrAll"), 2);
    // Opening the preferences again discards what was not flushed, so the key is found only
    // because the save flushed it.
    OpenPrefs();
    EXPECT_TRUE(Lib::UtilPrefs::HasKey("ga_100_0"));
}

TEST_F(StageState, SaveStateLocalNeitherUploadsNorWritesPreferences) {
    Lib::StageLocClass loc;
    sd->uLocClass = &loc;
    sd->AddStateListeners();
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    EXPECT_EQ(Count("UsrAll"), 0);
    EXPECT_FALSE(Lib::UtilPrefs::HasKey("ga_100_0"));
    EXPECT_TRUE(sd->userStage->RoomClass(0)->sState.has_value());
}

TEST_F(StageState, FailedUploadOrExportStillSavesTheState) {
    Lib::StageLocClass loc;
    sd->uLocClass = &loc;
    // Upload and plot export both fail within one save. The record must still be written with the
    // last known plot text, and isSaving must be released, or later saves would be blocked.
    FailOn(EnumEvent::EvNet_UsrAll, 1);
    FailOn(EnumEvent::Ev_ExportPlot, 1);
    sd->plotString = "kept";
    sd->Ev_SaveState();
    EXPECT_FALSE(sd->isSaving);
    EXPECT_EQ(ParseStageState(SavedText())->ps, "kept");
    EXPECT_TRUE(Lib::UtilPrefs::HasKey("ga_100_0"));
    EXPECT_TRUE(Reported("upload failed: listener failed"));
    EXPECT_TRUE(Reported("plot export failed: listener failed"));
    // The next save goes through again.
    sd->Ev_SaveState();
    // The failed upload is counted too: one from the first save and one from the second.
    EXPECT_EQ(Count("UsrAll"), 2);
}

TEST_F(StageState, BoostedSaveKeepsTheRestoredZeroCancelCounters) {
    for (int boostIdx : {0, 1}) {
        SCOPED_TRACE(boostIdx);
        sd->currentLevel.emplace();
        sd->currentLevel->uid = 7;
        sd->currentLevel->zcu = 100;
        sd->currentLevel->zcw = 50;
        sd->boostIdx = boostIdx;
        // This value does not fit in 32 bits, so the check also fails if the counter is narrowed
        // on its way into the record.
        sd->zeroCancelUsed = 1ull << 40;
        sd->zeroCancelWin = 7;
        sd->StateSave();
        // With boostIdx 0 the live counters are written. With 1 the record keeps 100 and 50, the
        // values it already had.
        EXPECT_EQ(sd->currentLevel->zcu, boostIdx == 0 ? 1ull << 40 : 100u);
        EXPECT_EQ(sd->currentLevel->zcw, boostIdx == 0 ? 7u : 50u);
    }
}

TEST_F(StageState, BigWinInsideABonusGameSavesWithoutTheBonusBitButWithItsState) {
    sd->enumStageState = SS::Es_BonusGame | SS::Es_Bigwin;
    BonusState bs;
    bs.pay = 9;
    sd->bonusSaveState = bs;
    sd->StateSave();
    // The bonus bit is missing from the stored state, so the bonus part is the only trace of the
    // bonus game in the record.
    EXPECT_EQ(sd->currentLevel->cur, SS::Es_Bigwin);
    ASSERT_TRUE(sd->currentLevel->bs.has_value());
    EXPECT_EQ(sd->currentLevel->bs->pay, 9);

    // Outside a bonus game the bonus part is cleared.
    sd->enumStageState = SS::Es_Play;
    sd->StateSave();
    EXPECT_FALSE(sd->currentLevel->bs.has_value());
    EXPECT_FALSE(sd->bonusSaveState.has_value());
}

TEST_F(StageState, RestoredBigWinComesBackUnpaused) {
    // 1027 is 1024 + 2 + 1. Of these bits only 1, Es_Play, is left after ChangeState, while the
    // previous state 256 returns as Es_FS.
    SetSavedText(R"({"uid": 7, "cur": 1027, "pre": 256})");
    sd->StateLoad();
    sd->ChangeState();
    EXPECT_EQ(sd->enumStageState, SS::Es_Play);
    EXPECT_EQ(sd->preState, SS::Es_FS);
}

TEST_F(StageState, LoadStateTakesTheBetLevelAndApplies) {
    gd().betLevel = 3;
    SetSavedText(R"({"uid": 7, "cur": 0, "scnt": 11})");
    sd->StateLoad();
    sd->AddStateListeners();
    // This one event both takes the bet level from the global data and applies the loaded state,
    // so ChangeState is not called here. StateLoad must have run before.
    EventBag::Invoke(EnumEvent::Ev_LoadState);
    EXPECT_EQ(sd->betLevel, 3);
    EXPECT_EQ(sd->nsSpinCnt, 11);
    EXPECT_EQ(events, (std::vector<std::string>{"ImportPlot"}));
}

TEST(StageStateTime, WritesTheUtcTimeToTheMillisecond) {
    struct Case {
        std::int64_t ms;
        const char* text;
    };
    // The cases sit on boundaries: the last moment of a leap day and the midnight 993 ms later,
    // milliseconds padded to three digits, and a year that grows to five. For -1 the division must
    // round down, giving second -1 and 999 ms; rounding toward zero would leave -1 ms.
    for (const Case c :
         {Case{0, "1970-01-01T00:00:00.000Z"}, Case{1709251199007, "2024-02-29T23:59:59.007Z"},
          Case{1709251200000, "2024-03-01T00:00:00.000Z"}, Case{978307199999, "2000-12-31T23:59:59.999Z"},
          Case{-1, "1969-12-31T23:59:59.999Z"}, Case{253402300799999, "9999-12-31T23:59:59.999Z"},
          Case{253402300800000, "10000-01-01T00:00:00.000Z"}}) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(StageStateTime(c.ms), c.text);
    }
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
