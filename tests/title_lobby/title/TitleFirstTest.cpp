#include <algorithm>
#include <string>
#include <vector>

#include "TitleFixture.h"
#include "core/json/JsonText.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/settings/StageSetting.h"
#include "core/text/TextModule.h"
#include "core/util/UtilFile.h"
#include "core/util/UtilTime.h"
#include "engine/base/Settings.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"

namespace Tarvo::LoadScene::StageLoad::testing {
namespace {

using Lib::EnumEvent;

class TitleFirst : public TitleFixture {
protected:
    // The title runs with the guest account until the lobby shows or a few seconds pass.
    bool RunToLobby(int ms = 8000) {
        StartTitle(2);
        return Until([&] { return InLobby(); }, ms);
    }
    // The title runs until `done` holds, then a little longer, so that anything still to come has come.
    void RunUntil(const std::function<bool()>& done, int ms = 6000) {
        StartTitle(2);
        EXPECT_TRUE(Until(done, ms)) << Trace();
        Settle(200);
    }
    // A stored game data copy, enciphered as the device keeps it.
    void StoreGameData(const Json& doc) {
        ASSERT_EQ(Lib::UtilFile::SaveFile(doc.dump(),
                                          engine::Application::PersistentDataPath() + Title::kStoredGameData, true),
                  Lib::UtilFile::SaveResult::Written);
    }
    // The reply of act 20000 marks the new day.
    [[nodiscard]] bool ActTwentyThousandRan() { return gd().attend; }
};

TEST_F(TitleFirst, GuestRunsFromTheTitleToTheLobbyWithTheRepliesGameData) {
    ServeBundles();
    AnswerFirst({Good(GoodData(7))});
    ASSERT_TRUE(RunToLobby()) << Trace();
    ASSERT_EQ(FirstRequests().size(), 1u);
    EXPECT_EQ(gd().usr.uInfo.uid, 7);
    EXPECT_EQ(prefs().GetInt("uid", -1), 7);
    EXPECT_TRUE(ActTwentyThousandRan());
    EXPECT_EQ(Raised(EnumEvent::EvUI_Mission), 1);
    EXPECT_EQ(Raised(EnumEvent::EvNet_GiftList), 1);
    EXPECT_EQ(prefs().GetInt(Title::kLobbyVerKey, 0), 1);
    EXPECT_TRUE(LobbyScene::BundleFile::Exists(LobbyFile(1, "_lobby")));
    EXPECT_TRUE(gd().lobbyBundle && gd().adBundle && gd().iconBundle);
    EXPECT_EQ(Raised(EnumEvent::EvPop_ErrorQuitMsg), 0);
    EXPECT_EQ(gd().usr.uExt.name, "g7");
}

TEST_F(TitleFirst, RequestKeysComeInTheirOrder) {
    StartTitle(9); // no sign-in: the buttons wait
    gd().loginplatform = 0;
    gd().uuid = "1001";
    const Json doc = Lib::JsonText::Parse(title->GetFirstJson());
    std::vector<std::string> keys;
    for (const auto& [k, v] : doc.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"pf", "uuid", "uid", "uniq", "base", "ver", "code", "regid"}));
    EXPECT_EQ(doc["pf"], "fb");
    EXPECT_EQ(doc["uniq"], gd().uniq);
    EXPECT_EQ(doc["code"], Lib::UtilTime::Opt("1001"));
    EXPECT_EQ(gd().optcode, Lib::UtilTime::Opt("1001"));
}

TEST_F(TitleFirst, AnIdentityPastThirtyTwoIsCutInUuidSentWholeInRegidAndHiddenInTheReport) {
    StartTitle(9);
    struct Row {
        int platform;
        std::string identity;
        bool cut;
    };
    const std::string id32(32, 'a');
    const std::string id33 = id32 + "b";
    for (const Row& row : {Row{1, id32, false}, Row{1, id33, true}, Row{2, id32, false}, Row{2, id33, true}}) {
        SCOPED_TRACE(std::to_string(row.platform) + " " + std::to_string(row.identity.size()));
        reports->reports.clear();
        gd().loginplatform = row.platform;
        // The guest's identity is the device's, its dashes dropped.
        gd().uuid = row.identity;
        engine::Settings::Set("device_id", row.identity.substr(0, 4) + "-" + row.identity.substr(4));
        const Json doc = Lib::JsonText::Parse(title->GetFirstJson());
        EXPECT_EQ(doc["uuid"], row.identity.substr(0, 32));
        EXPECT_EQ(gd().uuid, row.identity.substr(0, 32));
        EXPECT_EQ(doc["regid"], row.identity);
        EXPECT_EQ(doc["code"], Lib::UtilTime::Opt(row.identity.substr(0, 32)));
        EXPECT_EQ(reports->Has("uuId length not match, ***"), row.cut);
        EXPECT_FALSE(reports->Has(id32)) << "the sign-in identity goes out in no report";
    }
}

TEST_F(TitleFirst, TheStoredPlayerIdGoesOnlyWithTheSamePlatformsRecord) {
    StartTitle(9);
    prefs().SetInt("uid", 5);
    gd().loginplatform = 2;
    gd().usr.pf = 2;
    EXPECT_EQ(Lib::JsonText::Parse(title->GetFirstJson())["uid"], 5);
    gd().usr.pf = 0;
    EXPECT_EQ(Lib::JsonText::Parse(title->GetFirstJson())["uid"], 0);
    gd().loginplatform = 7;
    const Json doc = Lib::JsonText::Parse(title->GetFirstJson());
    EXPECT_FALSE(doc.contains("pf"));
    EXPECT_TRUE(reports->Has("invalid pf 7"));
}

TEST_F(TitleFirst, AFailedPostShowsTheWaitConnectPopupAndReportsWithoutTheIdentity) {
    server.SetFault(FirstPath(), testsupport::WebFault::Http500);
    RunUntil([&] { return Raised(EnumEvent::EvPop_SrvChange) > 0; });
    EXPECT_EQ(FirstRequests().size(), 1u);
    EXPECT_EQ(title->webConnId, 2);
    EXPECT_EQ(title->failCount, 0);
    ASSERT_TRUE(reports->Has("web connect first failed.\r\nHTTP/1.1 500"));
    for (const auto& r : reports->Reports()) EXPECT_EQ(r.find(gd().uuid), std::string::npos) << r;
    EXPECT_FALSE(InLobby());
}

TEST_F(TitleFirst, AStatusOtherThanTwoHundredIsReportedAndTheReplyStillRead) {
    ServeBundles();
    const std::string body = Good(GoodData(7));
    server.Handle(FirstPath(), [body](const testsupport::WebRequest&) {
        testsupport::WebReply r;
        r.status = 203;
        r.body = body;
        return r;
    });
    ASSERT_TRUE(RunToLobby()) << Trace();
    EXPECT_TRUE(reports->Has("web first response code 203, json "));
}

// Replies that end the title on the quit popup with the title's failure text, one fresh title each.
struct QuitRow {
    const char* name;
    std::function<std::string(const TitleFixture&)> body;
    const char* report; // nullptr: none asked of this row
};

class TitleFirstQuits : public TitleFirst, public ::testing::WithParamInterface<QuitRow> {};

TEST_P(TitleFirstQuits, OnTheQuitPopup) {
    const QuitRow& row = GetParam();
    AnswerFirst({row.body(*this)});
    RunUntil([&] { return Raised(EnumEvent::EvPop_ErrorQuitMsg) > 0; });
    EXPECT_EQ(gd().commonPopupString, Lib::TextModule::KeyString::titlefail);
    if (row.report) EXPECT_TRUE(reports->Has(row.report)) << Trace();
    EXPECT_FALSE(ActTwentyThousandRan());
    EXPECT_FALSE(InLobby());
}

const std::string kNotJson = "this is no json";

INSTANTIATE_TEST_SUITE_P(Replies, TitleFirstQuits,
                         ::testing::Values(QuitRow{"no_separator",
                                                   [](const TitleFixture& f) {
                                                       return Json{{"result", true}, {"data", f.GoodData()}}.dump();
                                                   },
                                                   nullptr},
                                           QuitRow{"not_json",
                                                   [](const TitleFixture&) {
                                                       return kNotJson + "@KQ@" + Lib::Crypt::GetMd5Hash(kNotJson);
                                                   },
                                                   "web connection failed. error "},
                                           QuitRow{"aab_missing",
                                                   [](const TitleFixture& f) {
                                                       Json d = f.GoodData();
                                                       d.erase("aab");
                                                       return TitleFixture::Good(d);
                                                   },
                                                   nullptr},
                                           QuitRow{"aab_number_missing",
                                                   [](const TitleFixture& f) {
                                                       Json d = f.GoodData();
                                                       d["aab"].erase("newVer");
                                                       return TitleFixture::Good(d);
                                                   },
                                                   nullptr},
                                           QuitRow{"gdata_missing",
                                                   [](const TitleFixture& f) {
                                                       Json d = f.GoodData();
                                                       d.erase("gData");
                                                       return TitleFixture::Good(d);
                                                   },
                                                   nullptr},
                                           QuitRow{"usr_unreadable",
                                                   [](const TitleFixture& f) {
                                                       Json d = f.GoodData();
                                                       d["usr"] = Json{{"uInfo", "not a record"}};
                                                       return TitleFixture::Good(d);
                                                   },
                                                   "parsing usr fail, msg "}),
                         [](const ::testing::TestParamInfo<QuitRow>& info) { return std::string(info.param.name); });

TEST_F(TitleFirst, ResultFalseIsPostedAgainAfterThreeSecondsOnceThenQuits) {
    ServeBundles();
    const std::string refused = Reply(Json{{"result", false}, {"act", 1}});
    AnswerFirst({refused, Good(GoodData())});
    StartTitle(2);
    ASSERT_TRUE(Until([&] { return FirstRequests().size() == 1; }));
    const auto firstAt = engine::Time::frameCount();
    ASSERT_TRUE(Until([&] { return FirstRequests().size() == 2; }));
    // Three seconds of frames at the fixed step, not less.
    EXPECT_GE(engine::Time::frameCount() - firstAt, 180);
    ASSERT_TRUE(Until([&] { return InLobby(); })) << Trace();
    EXPECT_EQ(Raised(EnumEvent::EvPop_ErrorQuitMsg), 0);
}

TEST_F(TitleFirst, ResultFalseTwiceReportsAndQuits) {
    AnswerFirst({Reply(Json{{"result", false}})});
    RunUntil([&] { return Raised(EnumEvent::EvPop_ErrorQuitMsg) > 0; }, 10000);
    EXPECT_EQ(FirstRequests().size(), 2u);
    EXPECT_TRUE(reports->Has("first load false, "));
}

TEST_F(TitleFirst, AnotherDevicesLoginStopsOnTheOtherLoginPopup) {
    Json data = GoodData();
    data["reconn"] = 1;
    AnswerFirst({Good(data)});
    RunUntil([&] { return Raised(EnumEvent::EvPop_OtherLogin) > 0; });
    EXPECT_FALSE(ActTwentyThousandRan());
}

TEST_F(TitleFirst, PlayerIdZeroIsAskedAgainWithUidZeroThenTakenWhenGiven) {
    ServeBundles();
    prefs().SetInt("uid", 5);
    gd().usr.pf = 2;
    AnswerFirst({Good(GoodData(0)), Good(GoodData(9))});
    ASSERT_TRUE(RunToLobby()) << Trace();
    const auto sent = FirstRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["uid"], 5);
    EXPECT_EQ(sent[1]["uid"], 0);
    EXPECT_TRUE(reports->Has("first uid 0, spack al_en, json "));
    EXPECT_EQ(prefs().GetInt("uid", -1), 9);
}

TEST_F(TitleFirst, PlayerIdZeroForeverEndsOnTheQuitPopupAfterThreeMorePosts) {
    AnswerFirst({Good(GoodData(0))});
    RunUntil([&] { return Raised(EnumEvent::EvPop_ErrorQuitMsg) > 0; }, 15000);
    EXPECT_EQ(FirstRequests().size(), 1u + Title::kZeroUidRetries);
}

TEST_F(TitleFirst, AStoredIdReplacedByTheRepliesIsStored) {
    ServeBundles();
    prefs().SetInt("uid", 5);
    AnswerFirst({Good(GoodData(7))});
    ASSERT_TRUE(RunToLobby()) << Trace();
    EXPECT_EQ(prefs().GetInt("uid", -1), 7);
}

TEST_F(TitleFirst, AForcedUpdateStopsBeforeThePlayerRecordIsRead) {
    Json data = GoodData();
    data["aab"]["fUpdate"] = 1;
    data["usr"] = Lib::User{}.ToJson();
    data["usr"]["uInfo"]["coin"] = 123456;
    AnswerFirst({Good(data)});
    RunUntil([&] { return Raised(EnumEvent::EvPop_StoreUpdate) > 0; });
    EXPECT_NE(gd().usr.uInfo.coin, 123456);
    EXPECT_FALSE(ActTwentyThousandRan());
}

TEST_F(TitleFirst, ANewerAppOffersTheUpdateAfterThePlayerAndDecliningPlaysTheStoredData) {
    ServeBundles();
    Json data = GoodData();
    data["aab"]["newBase"] = 3;
    data["usr"] = Lib::User{}.ToJson();
    data["usr"]["uInfo"]["coin"] = 123456;
    AnswerFirst({Good(data)});
    StoreGameData(GameData());
    RunUntil([&] { return Raised(EnumEvent::EvPop_StoreUpdateSelect) > 0; });
    EXPECT_EQ(gd().usr.uInfo.coin, 123456);
    EXPECT_FALSE(ActTwentyThousandRan());
    // The player says no: the question closes and the stored game data plays.
    engine::GameObject* no = nullptr;
    std::function<void(engine::GameObject*)> look = [&](engine::GameObject* o) {
        if (o->name() == "NoButton") no = o;
        for (engine::GameObject* c : o->children()) look(c);
    };
    ASSERT_TRUE(gd().commonCanvas);
    look(gd().commonCanvas.get());
    ASSERT_NE(no, nullptr);
    no->GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_TRUE(Until([&] { return InLobby(); })) << Trace();
    EXPECT_TRUE(ActTwentyThousandRan());
}

TEST_F(TitleFirst, ADigestMismatchGoesOnWithTheStoredGameDataAndOpensNoPopup) {
    ServeBundles();
    StoreGameData(GameData());
    server.SetFault(FirstPath(), testsupport::WebFault::BadDigest);
    AnswerFirst({Good(GoodData())});
    ASSERT_TRUE(RunToLobby()) << Trace();
    EXPECT_TRUE(reports->Has("first md5 not match, "));
    EXPECT_FALSE(reports->Has("first load false"));
    EXPECT_EQ(Raised(EnumEvent::EvPop_ErrorQuitMsg), 0);
    EXPECT_TRUE(ActTwentyThousandRan());
}

TEST_F(TitleFirst, AnEmptyGameDataPlaysTheStoredCopy) {
    ServeBundles();
    Json stored = GameData();
    stored["opt"]["stage"]["unLockBuyCnt"] = 321;
    StoreGameData(stored);
    Json data = GoodData();
    data["gData"] = Json::object();
    AnswerFirst({Good(data)});
    ASSERT_TRUE(RunToLobby()) << Trace();
    EXPECT_EQ(gd().stage.unLockBuyCnt, 321);
}

TEST_F(TitleFirst, WithoutAStoredCopyTheBuiltInGameDataServes) {
    // The built-in copy names its bundles relative to a server: kept files serve.
    Json data = GoodData();
    data["gData"] = Json::object();
    AnswerFirst({Good(data)});
    RunUntil([&] { return Raised(EnumEvent::EvUI_Mission) > 0; });
    EXPECT_TRUE(ActTwentyThousandRan());
    EXPECT_EQ(gd().stage.unLockBuyCnt, 150); // data/resources/gData.json
}

TEST_F(TitleFirst, AnAbsentPlayerRecordIsReportedAndTheOneInMemoryUsed) {
    ServeBundles();
    Json data = GoodData(7);
    data.erase("usr");
    gd().usr.uExt.name = "Mina";
    AnswerFirst({Good(data)});
    ASSERT_TRUE(RunToLobby()) << Trace();
    EXPECT_TRUE(reports->Has("gdata usr not exist, spack al_en, json "));
    EXPECT_EQ(gd().usr.uExt.name, "Mina");
}

TEST_F(TitleFirst, TheUpgradeMarkFollowsTheRecordsAppVersion) {
    for (const auto& [appver, upgrade] : {std::pair{202102148, true}, {202102149, true}, {202102150, false}}) {
        SCOPED_TRACE(appver);
        ServeBundles();
        gd().upgradeuser = false;
        Json data = GoodData();
        Lib::User u;
        u.appver = appver;
        u.uExt.name = "Ana";
        data["usr"] = u.ToJson();
        AnswerFirst({Good(data)});
        RunUntil([&] { return InLobby(); }, 8000);
        EXPECT_EQ(gd().upgradeuser, upgrade);
        EXPECT_EQ(gd().usr.uExt.name, "Ana");
        EXPECT_EQ(gd().usr.uExt.sPack, std::optional<std::string>("al_en"));
    }
}

// The device's own record of the player wins over the server's only when it is newer (the game ended
// before its last upload landed) and is the same player's; it is then sent up at once.
TEST_F(TitleFirst, TheDevicesPlayerIsKeptAndSentUpOnlyWhenItIsNewer) {
    constexpr std::int64_t kServerVer = 2026122950000;
    struct Row {
        std::int64_t deviceVer;
        int deviceUid;
        bool kept;
    };
    const std::string usrPage = std::string("/") + kPack + "/release/usr.php";
    // The uploads of the player that carry the device's coins.
    const auto devicesSent = [&] {
        std::size_t n = 0;
        for (const auto& r : server.RequestsTo(usrPage))
            for (const auto& [name, value] : r.fields)
                if (name == "json" && value.find("\"coin\":612345") != std::string::npos) ++n;
        return n;
    };
    for (const Row& row : {Row{kServerVer - 1, 7, false}, Row{kServerVer, 7, false}, Row{kServerVer + 1, 7, true},
                           Row{kServerVer + 1, 8, false}}) {
        SCOPED_TRACE(std::to_string(row.deviceVer) + ", uid " + std::to_string(row.deviceUid));
        ServeBundles();
        Lib::User device;
        device.ver = row.deviceVer;
        device.pf = 2;
        device.uInfo.uid = row.deviceUid;
        device.uInfo.coin = 612345;
        ASSERT_TRUE(device.Store(prefs()));
        Lib::User held;
        held.ver = kServerVer;
        held.appver = 202109160;
        held.uInfo.uid = 7;
        held.uInfo.coin = 500000;
        Json data = GoodData(7);
        data["usr"] = held.ToJson();
        AnswerFirst({Good(data)});
        const std::size_t sentBefore = devicesSent();
        RunUntil([&] { return InLobby(); }, 8000);
        EXPECT_EQ(gd().usr.uInfo.coin, row.kept ? 612345 : 500000);
        if (row.kept) EXPECT_TRUE(Until([&] { return devicesSent() > sentBefore; }));
        else EXPECT_EQ(devicesSent(), sentBefore);
    }
}

TEST_F(TitleFirst, TheCollectorPortDefaultsWhenTheReplyNamesNone) {
    for (const auto& [port, expected] : {std::pair{-1, 41234}, {5555, 5555}}) {
        SCOPED_TRACE(port);
        ServeBundles();
        Json data = GoodData();
        data["aab"]["errUrl"] = "10.1.2.3";
        if (port > 0) data["aab"]["errPort"] = port;
        Lib::GlobalData::SetErrorPort(1);
        AnswerFirst({Good(data)});
        RunUntil([&] { return InLobby(); }, 8000);
        EXPECT_EQ(Lib::GlobalData::errorPort(), expected);
        EXPECT_EQ(Lib::GlobalData::errorUrl(), "10.1.2.3");
    }
}

TEST_F(TitleFirst, AMaintenanceAlreadyBegunStopsTheTitle) {
    ServeBundles();
    Json data = GoodData();
    // The clock stands at 19:30 in Korea; the lock began at 19:00 there.
    data["noti"] = Json{{"gameLock", Json::array({Json{{"stDayHM", "202612271900"}, {"ment", "closed {0}"}}})}};
    AnswerFirst({Good(data)});
    RunUntil([&] { return gd().shutDownWait; });
    Settle(300);
    EXPECT_FALSE(ActTwentyThousandRan());
    EXPECT_FALSE(InLobby());
}

TEST_F(TitleFirst, AMaintenanceAnnouncedForLaterWaitsForItsPopupThenGoesOn) {
    ServeBundles();
    Json data = GoodData();
    data["noti"] = Json{{"gameLock", Json::array({Json{{"stDayHM", "202612271950"}, {"ment", "in {0} min"}}})}};
    AnswerFirst({Good(data)});
    RunUntil([&] { return gd().shutDownWait; });
    ASSERT_TRUE(Lib::HasFlag(gd().topState, Lib::EnumTopState::Es_Popup)) << Trace();
    Settle(300);
    EXPECT_FALSE(ActTwentyThousandRan());
    gd().ClearPopup();
    ASSERT_TRUE(Until([&] { return InLobby(); })) << Trace();
    EXPECT_TRUE(ActTwentyThousandRan());
}

// --- The player record's normalisation ---

TEST_F(TitleFirst, UpdateUserLeavesExperienceOneShortOfALoweredRequirement) {
    StartTitle(9);
    auto& u = gd().usr;
    u.uInfo.lev = 3;
    const std::int64_t n = gd().GetNextExp(3);
    struct Row {
        std::int64_t nExp, exp, expected;
    };
    for (const Row& row : {Row{n + 100, n + 5, n - 1}, Row{n + 100, n, n - 1}, Row{n + 100, n - 1, n - 1},
                           Row{n + 100, n - 2, n - 2}, Row{n, n + 5, n + 5}}) {
        u.uInfo.nExp = row.nExp;
        u.uInfo.exp = row.exp;
        title->UpdateUser();
        EXPECT_EQ(u.uInfo.exp, row.expected) << row.nExp << " " << row.exp;
        EXPECT_EQ(u.uInfo.nExp, n);
    }
}

TEST_F(TitleFirst, UpdateUserMarksTheTutorialAndDropsOtherPlayersStageRecords) {
    StartTitle(9);
    gd().loginplatform = 1;
    gd().usr.uLoc.tutorial = 1;
    gd().isFirst = false;
    Lib::UserStageData mine, theirs;
    mine.uid = 0;
    theirs.uid = 99;
    gd().userStageData[100] = mine;
    gd().userStageData[200] = theirs;
    title->UpdateUser();
    EXPECT_TRUE(gd().isTutorial);
    EXPECT_TRUE(gd().isFirst);
    EXPECT_EQ(gd().usr.pf, 1);
    EXPECT_EQ(gd().userStageData.count(100), 1u);
    EXPECT_EQ(gd().userStageData.count(200), 0u);
}

} // namespace
} // namespace Tarvo::LoadScene::StageLoad::testing
