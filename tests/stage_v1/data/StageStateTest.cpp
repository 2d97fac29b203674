#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/store/GlobalDataFixture.h"
#include "core/util/UtilPrefs.h"
#include "engine/object/GameObject.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {
namespace {

using S = EnumStageSceneState;
using Lib::EnumEvent;
using Lib::EventBag;

// A player's stage-400 record in room class 0, and hubs that come up over it.
class HubState : public Lib::testing::GlobalDataFixture {
protected:
    HubState() {
        gd().selectRClass = 0;
        gd().usr.uInfo.uid = 77;
        gd().usr.uInfo.lev = 10;
        auto& record = gd().userStageData[400];
        record.rClass.resize(3);
        for (auto& part : record.rClass) part.emplace();
        EventBag::AddListening(EnumEvent::EvNet_UsrAll, [this] { ++uploads; });
    }
    StageSceneData* NewHub() {
        engine::GameObject* go = engine::GameObject::Create("StageSceneData");
        go->SetActive(false);
        auto* hub = go->AddComponent<StageSceneData>();
        hub->gameId = 400;
        go->SetActive(true);
        return hub;
    }
    std::optional<std::string>& Saved() { return gd().userStageData[400].rClass[0]->sState; }

    int uploads = 0;
};

TEST_F(HubState, FreeSpinsSavedAndRestoredInTheKeysEveryStageKeeps) {
    StageSceneData* a = NewHub();
    a->stageSceneState = S::Es_Play | S::Es_Spin;
    a->nextState = S::Es_FS;
    a->fsCnt = 4, a->fsMax = 10, a->fsTotalMoney = 250, a->nStep = 3;
    a->plotString = "{\"p\":1}";
    a->Ev_SaveStateLocal();
    ASSERT_TRUE(Saved());
    EXPECT_EQ(uploads, 0); // the local save uploads nothing
    const auto json = Lib::JsonText::Parse(*Saved());
    std::vector<std::string> keys;
    for (const auto& [k, v] : json.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"tm", "uid", "nstep", "tbm",      "gtlv", "hcnt",    "scnt", "spcnt",
                                              "ls", "lc",  "lr",    "bonusPay", "ga",   "fc",      "zcw",  "zcu",
                                              "ps", "pre", "cur",   "fs",       "bs",   "gaugestr"}));
    EXPECT_EQ(json["uid"], 77);
    EXPECT_EQ(json["fs"], Lib::JsonText::Parse(R"({"cnt":4,"max":10,"co":250})"));

    int resumed = 0;
    EventBag::AddListening(EnumEvent::EvPlay_ImportFS, [&resumed] { ++resumed; });
    StageSceneData* b = NewHub();
    EXPECT_EQ(b->nStep, 3);
    EXPECT_EQ(b->plotString, "{\"p\":1}");
    EXPECT_TRUE(Lib::HasFlag(b->nextState, S::Es_FS));
    EXPECT_EQ(b->enumGen, EnumGenState::Es_FS);
    b->ChangeState();
    EXPECT_EQ((std::vector<int>{b->fsCnt, b->fsMax, b->fsTotalMoney}), (std::vector<int>{4, 10, 250}));
    EXPECT_EQ(b->stageSceneState, S::Es_Play | S::Es_FS); // the spin bit dropped, play added
    EXPECT_EQ(resumed, 0);                                // the run resumes a frame later
}

// The stage record's N-step tells whether the run is over: a record whose run ended (-1) opens the hub
// with it ended, with a saved state that still says 2 or with none; a record whose run goes on leaves the
// saved step (or 0 without a saved state).
TEST_F(HubState, AnNStepRunEndedOnTheStageRecordStaysEnded) {
    struct Case {
        int recordStep;
        bool saved;
        int expected;
    };
    for (const Case& c : {Case{-1, true, -1}, Case{-1, false, -1}, Case{0, true, 2}, Case{0, false, 0}}) {
        gd().userStageData[400].comm.sExt.nStep = c.recordStep;
        Saved().reset();
        if (c.saved) {
            StageSceneData* a = NewHub();
            a->nStep = 2;
            a->Ev_SaveStateLocal();
            ASSERT_TRUE(Saved());
        }
        StageSceneData* b = NewHub();
        EXPECT_EQ(b->nStep, c.expected) << "record " << c.recordStep << (c.saved ? ", saved 2" : ", nothing saved");
    }
}

// A state saved in a bonus game that ended on a big win comes back without the bonus game.
TEST_F(HubState, BonusGameEndedOnABigWinIsNotRestored) {
    StageSceneData* a = NewHub();
    a->stageSceneState = S::Es_BonusGame | S::Es_Bigwin;
    a->Ev_SaveStateLocal();
    StageSceneData* b = NewHub();
    b->ChangeState();
    EXPECT_FALSE(Lib::HasFlag(b->stageSceneState, S::Es_BonusGame));
    EXPECT_FALSE(Lib::HasFlag(b->stageSceneState, S::Es_Bigwin));
    EXPECT_TRUE(Lib::HasFlag(b->stageSceneState, S::Es_Play));
}

// Another player's state, and a text that does not read, are dropped with the stored jackpot state: the
// stage opens fresh and nothing throws.
TEST_F(HubState, ForeignOrUnreadableStatesAreDropped) {
    for (const std::string text : {R"({"uid":5,"nstep":4,"ps":"x","cur":256})", "{not json", "[1,2]"}) {
        Saved() = text;
        Lib::UtilPrefs::SetString("400_0_jackpot", "kept");
        StageSceneData* hub = nullptr;
        EXPECT_NO_THROW(hub = NewHub()) << text;
        ASSERT_NE(hub, nullptr);
        EXPECT_FALSE(hub->currentLevel.has_value()) << text;
        EXPECT_EQ(hub->nStep, 0);
        EXPECT_TRUE(hub->plotString.empty());
        EXPECT_EQ(hub->stageSceneState, S::Es_None);
        EXPECT_FALSE(Lib::UtilPrefs::HasKey("400_0_jackpot")) << text;
        EXPECT_FALSE(Saved().has_value()) << text;
    }
}

// A state a peer hands over goes through the checks of the device's own: this player's is taken (and its
// N-step outside room class 0), another player's or one that does not read is dropped and changes nothing.
TEST_F(HubState, APeersStateIsTakenOnlyWhenItIsThisPlayers) {
    struct Case {
        std::string text;
        bool taken;
    };
    const Case cases[] = {{R"({"uid":77,"nstep":4,"cur":1})", true},
                          {R"({"uid":5,"nstep":4,"cur":1})", false},
                          {"{not json", false},
                          {"[1,2]", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        gd().selectRClass = 1;
        Saved().reset();
        StageSceneData* hub = NewHub();
        hub->stageClassLevel = 1;
        hub->nStep = 2;
        hub->currentLevel.reset();
        gd().uDataString = c.text;
        gd().stageStateString.clear();
        ASSERT_FALSE(hub->InitExternal().has_value());
        ASSERT_EQ(hub->currentLevel.has_value(), c.taken);
        if (c.taken) EXPECT_EQ(hub->currentLevel->uid, 77);
        EXPECT_EQ(hub->nStep, c.taken ? 4 : -1); // outside room class 0 there is no N-step run of its own
    }
}

TEST_F(HubState, AFullSaveUnderWayIgnoresTheNextOne) {
    StageSceneData* hub = NewHub();
    hub->isSaving = true;
    hub->Ev_SaveState();
    EXPECT_EQ(uploads, 0);
    EXPECT_FALSE(Saved().has_value());
    hub->isSaving = false;
    hub->Ev_SaveState();
    EXPECT_EQ(uploads, 1);
    EXPECT_FALSE(hub->isSaving);
    EXPECT_TRUE(Saved().has_value());
    hub->Ev_SaveStateNow(); // no guard
    EXPECT_EQ(uploads, 2);
}

TEST_F(HubState, LockedReelsAreSavedWithTheFreeSpins) {
    StageSceneData* hub = NewHub();
    hub->jsonRule_Engine.rule.ns.symbol.flag.locking = 1;
    hub->jsonRule_Engine.rule.ns.reel = ReelOption{1, 1, 0, 0, {2, 2, 2}, {}, {}};
    hub->reelState = EnumReelState::Es_Locking;
    hub->stageSceneState = S::Es_FS;
    hub->lockedReel = {false, false, false};
    // Reel 0 locks a wild (0), reel 1 a hidden cell only, reel 2 is the last and never marked.
    hub->arrReelFixed = {{-1, 0, -1, -1}, {11, -1, -1, -1}, {-1, 11, -1, -1}};
    hub->Ev_SaveStateLocal();
    const auto json = Lib::JsonText::Parse(*Saved());
    EXPECT_EQ(json["lr"], Lib::JsonText::Parse("[true,false,false]"));
    EXPECT_EQ(json["ls"][1][0], 11);
}

// The restore's share of the loading bar: a stage with nothing saved fills its part at once; stage 500
// leaves the last share of a saved state to its multi bonus's import, but fills it itself when nothing is
// saved.
TEST_F(HubState, TheRestoreFillsItsShareOfTheLoadingBar) {
    struct Case {
        int stage;
        bool saved;
        float share; // the restore's own, without the bonus's import
    };
    for (const Case& c :
         {Case{400, false, 0.8f}, Case{400, true, 0.8f}, Case{500, false, 0.8f}, Case{500, true, 0.4f}}) {
        auto& record = gd().userStageData[c.stage];
        record.rClass.resize(3);
        for (auto& part : record.rClass)
            if (!part) part.emplace();
        record.rClass[0]->sState.reset();
        auto hubOf = [](int stage) {
            engine::GameObject* go = engine::GameObject::Create("StageSceneData");
            go->SetActive(false);
            auto* hub = go->AddComponent<StageSceneData>();
            hub->gameId = stage;
            go->SetActive(true);
            return hub;
        };
        if (c.saved) {
            hubOf(c.stage)->Ev_SaveStateLocal();
            ASSERT_TRUE(record.rClass[0]->sState);
        }
        StageSceneData* b = hubOf(c.stage);
        float filled = 0;
        b->seams.progressAdd = [&filled](float amount) { filled += amount; };
        b->ChangeState();
        EXPECT_NEAR(filled, c.share, 1e-6) << "stage " << c.stage << (c.saved ? ", saved" : ", nothing saved");
    }
}

} // namespace
} // namespace Tarvo::StageScene
