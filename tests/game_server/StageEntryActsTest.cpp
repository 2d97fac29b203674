#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LocalHandlerFixture.h"
#include "core/json/JsonFields.h"
#include "core/json/RecordJson.h"
#include "core/records/stage/StageListData.h"
#include "core/settings/RoomClassSetting.h"
#include "core/settings/StageSetting.h"
#include "core/util/UtilFile.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"
#include "game_server/lobby_acts/StageEntryActs.h"
#include "platform/net/Reachability.h"

namespace Tarvo::Lib {
namespace {

constexpr const char* kKey = "T3st-Key-Only-For-Tests-32-chars"; // a test key, nothing shipped

StageListData Stage(int sno, int unLockLev, int sNextExp) {
    StageListData s;
    s.sNo = sno;
    s.unLockLev = unLockLev;
    s.sNextExp = sNextExp;
    return s;
}

class StageEntryAct : public testing::LocalHandlerFixture {
protected:
    StageEntryAct() {
        engine::Application::SetPersistentDataPath(dir_.string());
        engine::Settings::Set("crypt_key", kKey);
        platform::Reachability::Force(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        gd().roomClass.openLev = {1, 10, 30};
        gd().stageInfo = {{100, Stage(100, 5, 1000)}, {200, Stage(200, 15, 2000)}, {400, Stage(400, 1, 4000)}};
        gd().stage.unLockBuyCnt = 150;
        gd().usr.uInfo.lev = 8;
        gd().usr.uExt.chip = 500;
        EventBag::AddListening(EnumEvent::EvNet_StageInfo, [this] { ++infoRequests; });
        EventBag::AddListening(EnumEvent::EvLobby_StageIconUpdate, [this] { ++iconUpdates; });
    }
    ~StageEntryAct() override { platform::Reachability::Force(std::nullopt); }
    void Select(int sno) {
        gd().selectedStage = gd().stageInfo.at(sno);
        gd().selectSNo = sno;
    }
    void Mark() { mark_ = reports().size(); }
    [[nodiscard]] std::vector<std::string> Fresh() const {
        const std::vector<std::string> all = reports();
        return {all.begin() + static_cast<std::ptrdiff_t>(mark_), all.end()};
    }
    std::size_t mark_ = 0;
    int infoRequests = 0, iconUpdates = 0;
};

TEST_F(StageEntryAct, OnlineEntryBuildsTheCopyAndAsksForTheStageInfoNextFrame) {
    LocalHandler& h = server();
    Select(100);
    Send(21100);
    EXPECT_TRUE(reports().empty());
    ASSERT_TRUE(h.usrStage.count(100));
    EXPECT_EQ(h.uStage, h.usrStage.at(100));
    EXPECT_EQ(h.uStage->comm.sInfo.nExp, 1000);
    EXPECT_EQ(gd().userStageData.at(100).comm.sInfo.nExp, 1000) << "the record's first level needs it too";
    for (int c = 0; c < 3; ++c) {
        ASSERT_NE(h.uStage->RoomClass(c), nullptr);
        EXPECT_EQ(h.uStage->RoomClass(c)->sExt->bigPickNo, -1);
        EXPECT_FALSE(h.uStage->RoomClass(c)->sAdd.has_value());
    }
    const nlohmann::ordered_json* reply = h.msg.Get<nlohmann::ordered_json>();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->size(), 1u);
    EXPECT_EQ(reply->at("sInfo"), RecordToJson(h.uStage->comm.sInfo, JsonNulls::Write));
    EXPECT_EQ(infoRequests, 0);
    e.RunFrames(1);
    EXPECT_EQ(infoRequests, 1);

    // A copy that exists is taken as it is.
    h.usrStage.at(100)->comm.sInfo.lev = 9;
    const auto copy = h.usrStage.at(100);
    h.uStage.reset();
    Send(21100);
    EXPECT_EQ(h.uStage, copy);
    EXPECT_EQ(h.uStage->comm.sInfo.lev, 9);
}

TEST_F(StageEntryAct, ANewCopyTakesTheStagesOwnCounters) {
    UserStageData& r200 = *gd().GetUserStage(200);
    r200.RoomClass(1)->sAdd = StageAdd200{{4, 5, 6}};
    LocalHandler& h = server();
    h.usrStage.clear();
    Select(200);
    Send(21100);
    ASSERT_TRUE(h.uStage->RoomClass(1)->sAdd.has_value());
    EXPECT_EQ(std::get<StageAdd200>(*h.uStage->RoomClass(1)->sAdd).winSelCnt, (std::vector<int>{4, 5, 6}));
    Select(400);
    Send(21100);
    EXPECT_EQ(h.uStage->RoomClass(2)->sExt->step, -1);
    EXPECT_EQ(h.uStage->RoomClass(2)->sExt->bigPickNo, -1);
}

// A stage act handler that draws in the stage copy it was handed, as a plot's act does.
struct DrawingStage : ILocalHandler10000 {
    std::shared_ptr<CSData> copy;
    std::function<void(CSData&)> draw;
    void Init(LocalHandler& handler) override { copy = handler.uStage; }
    void Send(int) override {
        if (draw) draw(*copy);
    }
    void F_11200() override {}
    void R11200() override {}
    void SetExpRate() override {}
    void OnMessage() override {}
};

TEST_F(StageEntryAct, OfflineWhatAStageActDrawsInANewCopyReachesTheRecord) {
    platform::Reachability::Force(platform::NetworkReachability::NotReachable);
    ASSERT_EQ(UtilFile::SaveFile("{}", SdataFileName(200), true), UtilFile::SaveResult::Written);
    UserStageData& live = *gd().GetUserStage(200);
    live.RoomClass(1)->sAdd = StageAdd200{{4, 5, 6}};
    live.comm.sInfo.exp = 20;
    LocalHandler& h = server();
    h.usrStage.clear();
    Select(200);
    Send(21100);
    auto stage = std::make_shared<DrawingStage>();
    h.StageIn(stage, 200);
    stage->draw = [](CSData& c) {
        c.comm.sInfo.exp = 70;
        std::get<StageAdd200>(*c.RoomClass(1)->sAdd).winSelCnt = {0, 5, 6};
    };
    Send(16002);
    EXPECT_EQ(live.comm.sInfo.exp, 70);
    EXPECT_EQ(std::get<StageAdd200>(*live.RoomClass(1)->sAdd).winSelCnt, (std::vector<int>{0, 5, 6}));

    // And the other way: what the game writes in the record is what the next act finds in the copy.
    live.comm.sInfo.umb = 3;
    std::get<StageAdd200>(*live.RoomClass(1)->sAdd).winSelCnt = {7, 7, 7};
    int umb = -1;
    std::vector<int> bag;
    stage->draw = [&](CSData& c) {
        umb = c.comm.sInfo.umb;
        bag = std::get<StageAdd200>(*c.RoomClass(1)->sAdd).winSelCnt;
    };
    Send(16002);
    EXPECT_EQ(umb, 3);
    EXPECT_EQ(bag, (std::vector<int>{7, 7, 7}));
    EXPECT_EQ(live.comm.sInfo.exp, 70);
}

// The stage info reply rebuilds the entered stage's copy from the record it merged: the rebuilt copy
// shares with the record too, so what the stage's acts keep in it is saved with the stage. A copy made
// for every stage at start-up shares nothing until its stage is entered, and then does.
TEST_F(StageEntryAct, ACopyRebuiltFromTheRecordKeepsSharingWithIt) {
    LocalHandler& h = server();
    Select(100);
    Send(21100);
    UserStageData& live = gd().userStageData.at(100);
    live.comm.sInfo.exp = 20;
    std::shared_ptr<CSData> startUp = h.SetUsrStage(100);
    EXPECT_FALSE(startUp->shared.has_value());
    Send(21100);
    ASSERT_EQ(h.uStage, startUp);
    ASSERT_TRUE(h.uStage->shared.has_value());
    h.SetNewUStage(100);
    ASSERT_TRUE(h.uStage->shared.has_value());
    EXPECT_EQ(h.uStage->comm.sInfo.exp, 20) << "the rebuilt copy starts from the record";
    auto stage = std::make_shared<DrawingStage>();
    h.StageIn(stage, 100);
    stage->draw = [](CSData& c) { c.comm.sInfo.exp = 70; };
    Send(16002);
    EXPECT_EQ(live.comm.sInfo.exp, 70);
}

TEST_F(StageEntryAct, OfflineEntryReadsTheStoredStageInfo) {
    platform::Reachability::Force(platform::NetworkReachability::NotReachable);
    LocalHandler& h = server();
    Select(100);
    Mark();
    Send(21100);
    const std::string m = "no sdata file. sno 100";
    EXPECT_EQ(Fresh(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 21100"}));
    EXPECT_EQ(SdataFileName(100), "Games\\tarvo\\stage\\100\\sdata");

    ASSERT_EQ(UtilFile::SaveFile(R"({"plot":[1,2]})", SdataFileName(100), true), UtilFile::SaveResult::Written);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "Games" / "tarvo" / "stage" / "100" / "sdata"));
    Mark();
    Send(21100);
    EXPECT_TRUE(Fresh().empty());
    const nlohmann::ordered_json* reply = h.msg.Get<nlohmann::ordered_json>();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->at("sData"), R"({"plot":[1,2]})");
    EXPECT_TRUE(reply->contains("sInfo"));
    e.RunFrames(1);
    EXPECT_EQ(infoRequests, 0);
}

TEST_F(StageEntryAct, EntryWithoutAStageFailsOnTheMissingEntry) {
    server();
    gd().selectedStage.reset();
    for (const int act : {21100, 21200, 21300}) {
        Mark();
        Send(act);
        EXPECT_EQ(Fresh(), (std::vector<std::string>{"local msg false : , actid " + std::to_string(act)}));
    }
    gd().selectedStage = Stage(900, 1, 1);
    Mark();
    Send(21100);
    EXPECT_EQ(Fresh(), (std::vector<std::string>{"local msg false : , actid 21100"})) << "not in the stage list";
}

struct UnlockCase {
    const char* name;
    int sno, lev, chip;
    std::vector<int> bought;
    std::vector<int> wantBought;
    int wantChip;
    const char* message;
};

TEST_F(StageEntryAct, AChipUnlockChargesOnlyBelowTheStagesLevel) {
    const UnlockCase cases[] = {
        {"below the unlock level", 200, 8, 500, {100}, {100, 200}, 350, nullptr},
        {"exactly the cost", 200, 8, 150, {}, {200}, 0, nullptr},
        {"level already reached", 100, 8, 500, {}, {}, 500, nullptr},
        {"already unlocked", 200, 8, 500, {200}, {200}, 500, nullptr},
        {"one chip short", 200, 8, 149, {}, {}, 149, "not enough chip. own 149, needs 150"},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHandler& h = server();
        h.usr.uInfo.lev = c.lev;
        h.usr.uExt.chip = c.chip;
        h.usr.uExt.sNoBuy = c.bought;
        gd().usr.uExt.chip = c.chip;
        gd().usr.uExt.sNoBuy = {300};
        gd().downloadStage = 0;
        Select(c.sno);
        Mark();
        Send(21200);
        EXPECT_EQ(h.usr.uExt.sNoBuy, c.wantBought);
        EXPECT_EQ(h.usr.uExt.chip, c.wantChip);
        if (c.message) {
            const std::string m = c.message;
            EXPECT_EQ(Fresh(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 21200"}));
            EXPECT_EQ(gd().usr.uExt.sNoBuy, (std::vector<int>{300}));
            EXPECT_EQ(gd().downloadStage, 0);
        } else {
            EXPECT_TRUE(Fresh().empty());
            EXPECT_EQ(gd().usr.uExt.sNoBuy, c.wantBought);
            EXPECT_EQ(gd().usr.uExt.chip, c.wantChip);
            EXPECT_EQ(gd().evTop_ChipChange, c.wantChip - c.chip);
            EXPECT_EQ(gd().downloadStage, c.sno) << "the download starts even when nothing was charged";
        }
    }
}

TEST_F(StageEntryAct, DroppingAnUnlockNeedsOne) {
    LocalHandler& h = server();
    h.usr.uExt.sNoBuy = {100, 200};
    gd().usr.uExt.sNoBuy = {100, 200};
    Select(100);
    Send(21300);
    EXPECT_EQ(h.usr.uExt.sNoBuy, (std::vector<int>{200}));
    EXPECT_EQ(gd().usr.uExt.sNoBuy, (std::vector<int>{200}));
    Mark();
    Send(21300);
    const std::string m = "not unlocked stage. stage no 100";
    EXPECT_EQ(Fresh(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 21300"}));
    EXPECT_EQ(gd().usr.uExt.sNoBuy, (std::vector<int>{200}));
}

TEST_F(StageEntryAct, ResetLobbyIconKeepsTheOrderAndAppendsTheNew) {
    gd().usr.uExt.sNoBuy = {100, 200};
    ResetLobbyIcon(gd(), {300, 100});
    EXPECT_EQ(gd().usr.uExt.sNoBuy, (std::vector<int>{100, 300}));
    EXPECT_EQ(iconUpdates, 1);
}

TEST_F(StageEntryAct, PortraitAndNameReachTheCopy) {
    LocalHandler& h = server();
    int uploads = 0;
    EventBag::AddListening(EnumEvent::EvNet_Usr, [&uploads] { ++uploads; });
    gd().usr.uExt.portrait = 7;
    Send(22000);
    EXPECT_EQ(h.usr.uExt.portrait, 7);
    EXPECT_EQ(uploads, 1) << "uploaded inside the act";
    gd().usr.uExt.name = "Mina";
    Send(22200);
    EXPECT_EQ(h.usr.uExt.name, "Mina");
    EXPECT_EQ(uploads, 1);
    EXPECT_TRUE(reports().empty());
}

} // namespace
} // namespace Tarvo::Lib
