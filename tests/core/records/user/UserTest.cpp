#include "core/records/user/User.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/errors/ErrorCapture.h"
#include "core/json/JsonText.h"
#include "core/records/user/User20210120.h"
#include "platform/storage/Preferences.h"

using namespace Tarvo::Lib;
using nlohmann::ordered_json;

namespace {

// A stored player in the current form, every field present with its own value, money beyond 2^31 and the
// pending items in an order that is not sorted.
const char* kStoredUser =
    R"({"ver":2026122700001,"appver":202109160,"pf":2,"uInfo":{"uid":101,"coin":5000000000,"lev":102,)"
    R"("exp":3000000001,"spinCnt":103,"nExp":104,"boPoint":105},"uExt":{"name":"Mina","sPack":"al_en",)"
    R"("dwDay":20261227,"ownItem":{"lo":1,"dw":3},"vLev":106,"vExp":107,"vNExp":108,"sNoBuy":[100,500],)"
    R"("collectStTi":1798300,"collectCnt":109,"portrait":110,"vCoinDay":20261226,"vChipDay":20261225,)"
    R"("miDay":20261224,"miCom":[1,0,1],"miComCnt":111,"miSet":{"0":7,"100":9},"miGet":{"100":2,"0":1},)"
    R"("boCnt":112,"chip":113,"chipDay":20261223,"chipDayCnt":114,"boLevGap":115},"uRef":{"giftId":116,)"
    R"("dwSelCnt":[2,0,1],"bwSelCnt":null,"gwSelCnt":[1],"lbCnt":117,"lbDay":20261222,"lbSelCnt":null,)"
    R"("connDay":"2026-12-27T09:15:00","connCnt":118,"firBuy":[0,1,0,0,0,0,1],"firBuyDay":[[20261201],null]},)"
    R"("uLoc":{"bhc":119,"bsc":120,"bgc":121,"boc":122,"brc":123,"boMaxCoin":4000000000,"boMaxPoint":124,)"
    R"("boStep":125,"boIdx":126,"boIsFirst":127,"boSpinMax":128,"boStepSpinPoint":129,"boStamp":130,)"
    R"("boPointFirst":131,"nextBoPoint":132,"downBoCnt":133,"currentgcoin":134,"hbm":135,"boItem":136,)"
    R"("lastBoMulti":137,"useBagFirst":138,"useBagUp":139,"useBagDown":140,"tUseBagFirst":141,"tUseBagUp":142,)"
    R"("tUseBagDown":143,"selLevFirst":144,"selLevUp":145,"selLevDown":146,"adDay":20261221,"adCnt":147,)"
    R"("buyNowDay":20261220,"buyNowCnt":148,"gift":[{"gid":9000000001,"json":{"fbId":"fb77","type":1,)"
    R"("amount":500}}],"gid":9000000001,"dGiftDayCnt":149,"dGiftConnCnt":150,"dGiftDay":20261219,)"
    R"("lottoState":null,"lastRClass":151,"lastBClass":[0,2,1],"rateDay":20261218,"rateGet":true,)"
    R"("boChanceCnt":152,"boChanceDay":20261217,"timeOfferTime":1798000000,"timeOfferBuyTime":0,"noti":false,)"
    R"("tutorial":0,"udpCoData":"{\"spin\":3}","udpBoData":null},"reward":153,"nextReward":154})";

ordered_json Parse(const std::string& text) { return JsonText::Parse(text); }

std::string Keys(const ordered_json& obj) {
    std::string keys;
    for (auto it = obj.begin(); it != obj.end(); ++it) keys += (keys.empty() ? "" : ",") + it.key();
    return keys;
}

} // namespace

TEST(User, NewRecordSerialisesItsDefaults) {
    const ordered_json j = User().ToJson();
    EXPECT_EQ(Keys(j), "ver,appver,pf,uInfo,uExt,uRef,uLoc,reward,nextReward");
    EXPECT_EQ(Keys(j["uInfo"]), "uid,coin,lev,exp,spinCnt,nExp,boPoint");
    EXPECT_EQ(j["pf"], -1);
    EXPECT_EQ(j["uInfo"]["coin"], 300000);
    EXPECT_EQ(j["uInfo"]["lev"], 1);
    EXPECT_EQ(j["uExt"]["vLev"], 1);
    EXPECT_EQ(j["uExt"]["chipDayCnt"], -1);
    EXPECT_TRUE(j["uExt"]["sPack"].is_null());
    EXPECT_EQ(j["uLoc"]["boItem"], -1);
    EXPECT_EQ(j["uLoc"]["buyNowCnt"], -1);
    EXPECT_EQ(j["uLoc"]["noti"], true);
    EXPECT_EQ(j["uLoc"]["tutorial"], 1);
    EXPECT_EQ(j["uLoc"]["lastBoMulti"], 1);
    EXPECT_EQ(j["uRef"]["firBuy"], JsonText::Parse("[0,0,0,0,0,0,0]"));
    EXPECT_EQ(j["uRef"]["firBuyDay"], JsonText::Parse("[null,null]"));
    EXPECT_EQ(j["uRef"]["connDay"], "0001-01-01T00:00:00");
}

TEST(User, StoredTextRoundTripsKeyForKeyAndValueForValue) {
    auto usr = User::FromJson(Parse(kStoredUser));
    ASSERT_TRUE(usr);
    EXPECT_EQ(usr->uInfo.coin, 5000000000LL);
    EXPECT_EQ(usr->uInfo.exp, 3000000001LL);
    EXPECT_EQ(usr->uLoc.boMaxCoin, 4000000000LL);
    EXPECT_EQ(usr->uExt.ownItem.Get("dw", 0), 3);
    EXPECT_EQ(usr->uExt.miGet.Get(100, 0), 2);
    ASSERT_EQ(usr->uLoc.gift.size(), 1u);
    EXPECT_EQ(usr->uLoc.gift[0].json.amount, 500);
    EXPECT_EQ(RecordText(usr->ToJson()), kStoredUser);
}

TEST(User, MissingKeysKeepTheirDefaults) {
    auto usr = User::FromJson(Parse(R"({"pf":0,"uInfo":{"coin":12},"uLoc":{}})"));
    ASSERT_TRUE(usr);
    EXPECT_EQ(usr->pf, 0);
    EXPECT_EQ(usr->uInfo.coin, 12);
    EXPECT_EQ(usr->uInfo.lev, 1);
    EXPECT_EQ(usr->uLoc.tutorial, 1);
    EXPECT_EQ(usr->uRef.firBuy.size(), 7u);
}

TEST(User, ValuesOfTheWrongKindFailTheReadAndNameTheField) {
    struct Case {
        const char* json;
        const char* path;
    };
    const Case cases[] = {
        {R"({"uInfo":{"coin":"lots"}})", "uInfo.coin"},
        {R"({"uInfo":{"coin":1.5}})", "uInfo.coin"},
        {R"({"uInfo":{"coin":9223372036854775808}})", "uInfo.coin"}, // 2^63 does not fit 64 bits
        {R"({"uInfo":{"lev":2147483648}})", "uInfo.lev"},            // an int field never narrows
        {R"({"uInfo":{"uid":null}})", "uInfo.uid"},
        {R"({"uExt":[]})", "uExt"},
        {R"({"uExt":{"sNoBuy":[1,"x"]}})", "uExt.sNoBuy[1]"},
        {R"({"uLoc":{"gift":[{"gid":{}}]}})", "uLoc.gift[0].gid"},
        {R"({"uExt":{"miSet":{"slot":1}}})", "uExt.miSet[slot]"},
        {R"([1,2])", ""},
    };
    for (const auto& c : cases) {
        const auto usr = User::FromJson(Parse(c.json));
        ASSERT_FALSE(usr) << c.json;
        EXPECT_EQ(usr.error().rfind(c.path, 0), 0u) << c.json << " -> " << usr.error();
    }
}

TEST(User, LenientValuesThatStillMeanTheSame) {
    struct Case {
        const char* json;
        std::int64_t coin;
    };
    const Case cases[] = {
        {R"({"uInfo":{"coin":"4000000000"}})", 4000000000LL}, // numbers sent as text
        {R"({"uInfo":{"coin":300.0}})", 300},                 // a whole fraction
        {R"({"uInfo":{"coin":-9223372036854775808}})", INT64_MIN},
    };
    for (const auto& c : cases) {
        auto usr = User::FromJson(Parse(c.json));
        ASSERT_TRUE(usr) << c.json;
        EXPECT_EQ(usr->uInfo.coin, c.coin) << c.json;
    }
}

TEST(User, OldFormWithMissionArraysIsConvertedToSlotMaps) {
    const char* old = R"({"ver":2021012000001,"pf":1,"uInfo":{"uid":7,"coin":3000000000,"lev":9},)"
                      R"("uExt":{"name":"Old","ownItem":{"dw":2},"vNExp":50,"miSet":[3,4,5],"miGet":[5,7],)"
                      R"("chipDayCnt":2},"uRef":{"dwSelCnt":[1,1],"firBuy":[1,0,0,0,0,0,0]},)"
                      R"("uLoc":{"boMaxCoin":5000000000,"tutorial":0},"reward":40,"nextReward":50})";
    const ordered_json j = Parse(old);
    EXPECT_FALSE(User::FromJson(j));

    auto read = ReadUserAnyForm(j);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->fromOldForm);
    const User& usr = read->usr;
    EXPECT_EQ(usr.uExt.miGet, (RecordMap<int, std::int64_t>{{0, 5}, {100, 7}}));
    EXPECT_EQ(usr.uExt.miSet, (RecordMap<int, std::int64_t>{{0, 3}, {100, 4}, {200, 5}}));
    EXPECT_EQ(usr.uInfo.coin, 3000000000LL);
    EXPECT_EQ(usr.uLoc.boMaxCoin, 5000000000LL);
    EXPECT_EQ(usr.uLoc.tutorial, 0);
    EXPECT_EQ(usr.uRef.dwSelCnt, (std::vector<int>{1, 1}));
    EXPECT_EQ(usr.uExt.name, "Old");
    EXPECT_EQ(usr.uExt.chipDayCnt, 2);
    EXPECT_TRUE(usr.uExt.ownItem.empty());
    EXPECT_EQ(usr.uExt.vNExp, 0);
    EXPECT_EQ(usr.ver, 2021012000001LL);
    EXPECT_EQ(usr.pf, 1);
    EXPECT_EQ(usr.appver, 0);
    EXPECT_EQ(usr.reward, 0);
    EXPECT_EQ(usr.nextReward, 0);
}

TEST(User, CurrentFormIsNotTakenForTheOldOne) {
    auto read = ReadUserAnyForm(Parse(kStoredUser));
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->fromOldForm);
    EXPECT_EQ(read->usr.appver, 202109160);
}

TEST(User, NeitherFormReportsBothReasons) {
    const auto read = ReadUserAnyForm(Parse(R"({"uInfo":{"coin":"x"}})"));
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find("uInfo.coin"), std::string::npos);
    EXPECT_NE(read.error().find("older form"), std::string::npos);
}

TEST(User, CopyIsIndependent) {
    User a = *User::FromJson(Parse(kStoredUser));
    User b = a;
    b.uExt.ownItem["dw"] = 9;
    b.uLoc.gift.clear();
    EXPECT_EQ(a.uExt.ownItem.Get("dw", 0), 3);
    EXPECT_EQ(a.uLoc.gift.size(), 1u);
    EXPECT_NE(a, b);
}

class UserPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tarvo-user-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string DbPath() const { return (dir_ / "prefs.db").string(); }

    std::filesystem::path dir_;
};

TEST_F(UserPrefsTest, StoredRecordIsReadBackAfterReopening) {
    User usr = *User::FromJson(Parse(kStoredUser));
    {
        platform::Preferences prefs(DbPath());
        ASSERT_TRUE(usr.Store(prefs));
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(prefs.GetString("localuserdata2"), kStoredUser);
    }
    platform::Preferences reopened(DbPath());
    auto back = User::Load(2, reopened);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, usr);
    EXPECT_FALSE(User::Load(0, reopened));
}

TEST_F(UserPrefsTest, NoRecordLoadedWritesNothing) {
    platform::Preferences prefs(DbPath());
    User usr; // pf -1
    EXPECT_FALSE(usr.Store(prefs));
    EXPECT_FALSE(prefs.HasKey("localuserdata-1"));
}

TEST_F(UserPrefsTest, UnreadableStoredRecordIsReported) {
    platform::Preferences prefs(DbPath());
    prefs.SetString(User::PrefsKey(1), "{\"uInfo\":");
    std::string reported;
    {
        Tarvo::Lib::testing::ErrorCapture capture([&](const std::string& text) { reported = text; });
        EXPECT_FALSE(User::Load(1, prefs));
    }
    EXPECT_NE(reported.find("localuserdata1"), std::string::npos);
}
