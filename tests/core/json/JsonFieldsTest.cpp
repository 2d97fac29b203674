#include "core/json/JsonFields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/json/JsonText.h"
#include "core/json/RecordJson.h"
#include "core/records/user/User.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/CommonSetting.h"
#include "engine/base/Log.h"

using namespace Tarvo::Lib;
using Json = nlohmann::ordered_json;

namespace {

// Written by the game before its two JSON helpers became one.
const char* kNewUserText =
    R"({"ver":0,"appver":0,"pf":-1,"uInfo":{"uid":0,"coin":300000,"lev":1,"exp":0,"spinCnt":0,"nExp":0,"boPoint)"
    R"(":0},"uExt":{"name":"","sPack":null,"dwDay":0,"ownItem":{},"vLev":1,"vExp":0,"vNExp":0,"sNoBuy":[],"coll)"
    R"(ectStTi":0,"collectCnt":0,"portrait":0,"vCoinDay":0,"vChipDay":0,"miDay":0,"miCom":null,"miComCnt":0,"mi)"
    R"(Set":{},"miGet":{},"boCnt":0,"chip":0,"chipDay":0,"chipDayCnt":-1,"boLevGap":0},"uRef":{"giftId":0,"dwSe)"
    R"(lCnt":null,"bwSelCnt":null,"gwSelCnt":null,"lbCnt":0,"lbDay":0,"lbSelCnt":null,"connDay":"0001-01-01T00:)"
    R"(00:00","connCnt":0,"firBuy":[0,0,0,0,0,0,0],"firBuyDay":[null,null]},"uLoc":{"bhc":0,"bsc":0,"bgc":0,"bo)"
    R"(c":0,"brc":0,"boMaxCoin":0,"boMaxPoint":0,"boStep":0,"boIdx":0,"boIsFirst":0,"boSpinMax":0,"boStepSpinPo)"
    R"(int":0,"boStamp":0,"boPointFirst":0,"nextBoPoint":0,"downBoCnt":0,"currentgcoin":0,"hbm":0,"boItem":-1,")"
    R"(lastBoMulti":1,"useBagFirst":0,"useBagUp":0,"useBagDown":0,"tUseBagFirst":0,"tUseBagUp":0,"tUseBagDown":)"
    R"(0,"selLevFirst":0,"selLevUp":0,"selLevDown":0,"adDay":0,"adCnt":0,"buyNowDay":0,"buyNowCnt":-1,"gift":[])"
    R"(,"gid":0,"dGiftDayCnt":0,"dGiftConnCnt":0,"dGiftDay":0,"lottoState":null,"lastRClass":0,"lastBClass":nul)"
    R"(l,"rateDay":0,"rateGet":false,"boChanceCnt":0,"boChanceDay":0,"timeOfferTime":0,"timeOfferBuyTime":0,"no)"
    R"(ti":true,"tutorial":1,"udpCoData":null,"udpBoData":null},"reward":0,"nextReward":0})";

const char* kBigwinText =
    R"({"rate":[10,25,50],"coinRate":[],"coinCnt":[],"coinStartPosition":0.1,"coinEndPosition":0.0,"bigParticle)"
    R"(Rate":0.0,"bigParticleSpeed":0.0,"bigParticleAngle":0.0,"megaParticleRate":0.0,"megaParticleSpeed":0.0,")"
    R"(megaParticleAngle":0.0,"ultraParticleRate":0.0,"ultraParticleSpeed":0.0,"ultraParticleAngle":-33.3,"auto)"
    R"(Close":true,"autoCloseTi":5.0,"shareTi":5.0,"coinAniWait":0,"changeTime":[1.1,2.7,1e-07],"skipTime":[]})";

const char* kBuyText =
    R"({"pay":{"coin":{"buy":[{"code":"coin_1","price":"$ 0.99","coin":100000,"gCoin":0,"boCnt":0,"boCntOrg":0,)"
    R"("boPoint":0,"boMulti":0,"boStep":[],"boSubStep":[],"bonusRatio":0.15,"getPerUnit":0.0,"chip":0,"vExp":0})"
    R"(],"first":[]},"boCnt":null,"goldWheel":null,"goldLotto":null,"timeOffer":null,"buyNow":null,"luckyBox":n)"
    R"(ull},"url":{"terms":"https://terms","support":"https://support"}})";

const char* kCommonText =
    R"({"baseLevel":0,"lineSpacing":0.0,"topPlay":[[[1,2],[3]],[]],"topTime":[],"iconPlay":[],"iconTime":[[0.5,)"
    R"(0.25]],"bottomPlay":[],"bottomTime":[],"fadeout":0.0})";

struct Slot {
    int id = 0;
    std::vector<int> picks{7};

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("id", s.id), v("picks", s.picks);
    }
};

struct Shelf {
    std::vector<int> counts{1, 2};
    std::optional<std::string> label;
    bool open = false;
    Slot slot;
    RecordMap<int, std::int64_t> pots;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("counts", s.counts), v("label", s.label), v("open", s.open), v("slot", s.slot), v("pots", s.pots);
    }
};

// A kind written as a bare number: shows that a codec is used wherever its type sits in a record.
struct Tier {
    int level = 0;
};
struct Rack {
    std::vector<Tier> tiers;
    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("tiers", s.tiers);
    }
};

} // namespace

namespace Tarvo::Lib {
template <>
struct JsonCodec<Tier> {
    static bool Read(const Json& j, Tier& out, std::string& error) {
        if (!j.is_number_integer()) {
            error = ": not a tier";
            return false;
        }
        out.level = j.get<int>();
        return true;
    }
    static Json Write(const Tier& v, JsonNulls) { return v.level; }
};
} // namespace Tarvo::Lib

// The settings and the player records have always differed here; each keeps its own way.
TEST(JsonFields, EachFamilyKeepsItsOwnReadRules) {
    struct Case {
        const char* name;
        const JsonReadRules& rules;
        const char* json;
        std::vector<int> counts; // after the read
        const char* error;       // "" when the read succeeds
    };
    const Case cases[] = {
        {"settings: a null list empties it", kSettingsJson, R"({"counts":null})", {}, ""},
        {"records: a null list keeps its value", kRecordJson, R"({"counts":null})", {1, 2}, ""},
        {"settings: a list of the wrong kind fails",
         kSettingsJson,
         R"({"counts":5})",
         {1, 2},
         "counts: expected an array, got an integer"},
        {"records: a list of the wrong kind fails",
         kRecordJson,
         R"({"counts":5})",
         {1, 2},
         "counts: expected an array, got an integer"},
        {"settings name a flag", kSettingsJson, R"({"open":"yes"})", {1, 2}, "open: expected a flag, got text"},
        {"records name a bool", kRecordJson, R"({"open":"yes"})", {1, 2}, "open: expected a bool, got text"},
        {"settings: a flag where a count goes",
         kSettingsJson,
         R"({"slot":{"id":true}})",
         {1, 2},
         "slot.id: expected a 32-bit integer, got a flag"},
        {"records: a bool where a count goes",
         kRecordJson,
         R"({"slot":{"id":true}})",
         {1, 2},
         "slot.id: expected a 32-bit integer, got a bool"},
    };
    for (const auto& c : cases) {
        Shelf shelf;
        const auto read = JsonFields::Read(JsonText::Parse(c.json), shelf, c.rules);
        EXPECT_EQ(read.ok(), c.error[0] == '\0') << c.name;
        EXPECT_EQ(read ? std::string() : read.error(), c.error) << c.name;
        EXPECT_EQ(shelf.counts, c.counts) << c.name;
    }
}

TEST(JsonFields, NullListInsideANestedRecordFollowsTheRulesToo) {
    const Json j = JsonText::Parse(R"({"slot":{"id":3,"picks":null}})");
    Shelf settings;
    Shelf record;
    const auto readSettings = JsonFields::Read(j, settings, kSettingsJson);
    ASSERT_TRUE(readSettings) << readSettings.error();
    const auto readRecord = JsonFields::Read(j, record, kRecordJson);
    ASSERT_TRUE(readRecord) << readRecord.error();
    EXPECT_TRUE(settings.slot.picks.empty());
    EXPECT_EQ(record.slot.picks, std::vector<int>{7});
    EXPECT_EQ(record.slot.id, 3);

    // The player record reads by the record rules: its seven first-buy marks survive a null.
    const auto usr = User::FromJson(JsonText::Parse(R"({"uRef":{"firBuy":null}})"));
    ASSERT_TRUE(usr);
    EXPECT_EQ(usr->uRef.firBuy.size(), 7u);
}

TEST(JsonFields, AFailedWholeReadLeavesTheRecordAsItWas) {
    Shelf shelf;
    shelf.slot.id = 9;
    const auto read = JsonFields::Read(JsonText::Parse(R"({"slot":{"id":4,"picks":[1,"x"]}})"), shelf, kRecordJson);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "slot.picks[1]: expected a 32-bit integer, got text");
    EXPECT_EQ(shelf.slot.id, 9);
    EXPECT_EQ(shelf.slot.picks, std::vector<int>{7});
}

TEST(JsonFields, NullsAreWrittenOrLeftOut) {
    Shelf shelf;
    shelf.pots[5] = 6000000000LL;
    EXPECT_EQ(JsonFields::ToJson(shelf).dump(),
              R"({"counts":[1,2],"label":null,"open":false,"slot":{"id":0,"picks":[7]},"pots":{"5":6000000000}})");
    EXPECT_EQ(JsonFields::ToJson(shelf, JsonNulls::Omit).dump(),
              R"({"counts":[1,2],"open":false,"slot":{"id":0,"picks":[7]},"pots":{"5":6000000000}})");
    shelf.label = "top";
    EXPECT_EQ(JsonFields::ToJson(shelf, JsonNulls::Omit)["label"], "top");
}

TEST(JsonFields, MapKeysMustReadAsTheirKind) {
    Shelf shelf;
    const auto badKey = JsonFields::Read(JsonText::Parse(R"({"pots":{"1":2,"x":3}})"), shelf, kRecordJson);
    ASSERT_FALSE(badKey);
    EXPECT_EQ(badKey.error(), "pots[x]: not a valid key");
    const auto badValue = JsonFields::Read(JsonText::Parse(R"({"pots":{"1":2,"3":"many"}})"), shelf, kRecordJson);
    ASSERT_FALSE(badValue);
    EXPECT_EQ(badValue.error(), "pots[3]: expected a 64-bit integer, got text");
    EXPECT_TRUE(shelf.pots.empty());
}

TEST(JsonFields, ACodecServesItsTypeInsideRecords) {
    Rack rack;
    rack.tiers = {{3}, {5}};
    EXPECT_EQ(JsonFields::ToJson(rack).dump(), R"({"tiers":[3,5]})");
    const auto good = JsonFields::Read(JsonText::Parse(R"({"tiers":[8]})"), rack);
    ASSERT_TRUE(good) << good.error();
    ASSERT_EQ(rack.tiers.size(), 1u);
    EXPECT_EQ(rack.tiers[0].level, 8);
    const auto bad = JsonFields::Read(JsonText::Parse(R"({"tiers":[8,"x"]})"), rack);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "tiers[1]: not a tier");
}

TEST(JsonFields, RecordReadsReportThePathWithoutLogging) {
    engine::LogCapture capture;
    const auto usr = RecordFromJson<User>(JsonText::Parse(R"({"uExt":{"miGet":{"3":"x"}}})"));
    ASSERT_FALSE(usr);
    EXPECT_EQ(usr.error(), "uExt.miGet[3]: expected a 64-bit integer, got text");
    EXPECT_EQ(capture.Count(engine::LogType::Warning), 0);

    const auto shelf = JsonFields::FromJson<Shelf>(JsonText::Parse("[1]"), "shelf");
    ASSERT_FALSE(shelf);
    EXPECT_EQ(shelf.error(), "shelf: expected an object, got an array");
    EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "shelf: expected an object, got an array"));
}

TEST(JsonFields, RecordTextIsCompactAndSurvivesBadText) {
    EXPECT_EQ(RecordText(JsonText::Parse(R"({"a": [1, 2], "b": "x"})")), R"({"a":[1,2],"b":"x"})");
    EXPECT_EQ(RecordText(Json(std::string("ok\xff"))), "\"ok\xEF\xBF\xBD\"");
    const auto bad = ParseRecordText("{\"a\":");
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.error(), "not valid JSON");
    EXPECT_EQ(ParseRecordText(R"({"a":1})")->at("a"), 1);
}

// Texts are written through one buffer per thread: each is what a fresh dump writes, a short text
// after a long one keeps nothing of it, and a thread of its own writes the same.
TEST(JsonFields, EachTextIsWhatAFreshDumpWrites) {
    const std::vector<Json> docs = {
        JsonText::Parse(R"({"tm":"2026-12-28T15:00:32.033Z","uid":1,"mul":1.0,"spcnt":[96,0,0,0],"ls":null,)"
                        R"("lr":[false,true],"fs":{"cnt":18,"max":41},"ps":"a\"b\n","big":12345678901234})"),
        Json(std::string("bad \xff text")),
        JsonText::Parse(R"([0.1, -33.3, 1e-7, 2.5e+30, [], {}])"),
        Json(7),
    };
    const auto fresh = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
    for (int round = 0; round < 2; ++round)
        for (const Json& j : docs) EXPECT_EQ(JsonFields::Text(j), fresh(j)) << fresh(j);
    std::string inThread;
    std::thread([&] { inThread = JsonFields::Text(docs[0]); }).join();
    EXPECT_EQ(inThread, fresh(docs[0]));
}

// A record written as the thread's own objects go (after the kept buffer went) is still written whole.
TEST(JsonFields, ATextWrittenAsTheThreadEndsIsWrittenAfresh) {
    static std::string lastWords;
    struct QuitSave {
        ~QuitSave() { lastWords = JsonFields::Text(JsonText::Parse(R"({"coins":[1,2,3],"name":"end"})")); }
    };
    lastWords.clear();
    std::thread([] {
        thread_local QuitSave save; // made before the buffer, so it goes after it
        (void)save;
        EXPECT_EQ(JsonFields::Text(Json(1)), "1");
    }).join();
    EXPECT_EQ(lastWords, R"({"coins":[1,2,3],"name":"end"})");
}

// The stored and uploaded text of a new player and of settings records, exactly as the game has written it.
TEST(JsonFields, WrittenTextStaysAsStored) {
    EXPECT_EQ(RecordText(User().ToJson()), kNewUserText);

    BigwinSetting b;
    b.rate = {10, 25, 50};
    b.coinStartPosition = 0.1f;
    b.ultraParticleAngle = -33.3f;
    b.changeTime = {1.1f, 2.7f, 1e-7f};
    EXPECT_EQ(JsonFields::ToJson(b).dump(), kBigwinText);

    BuySetting s;
    BuyItemInfo item;
    item.code = "coin_1", item.price = "$ 0.99", item.coin = 100000, item.bonusRatio = 0.15f;
    s.pay.emplace().coin.emplace().buy = {item};
    s.url = UrlSetting{"https://terms", "https://support"};
    EXPECT_EQ(JsonFields::ToJson(s).dump(), kBuyText);

    CommonSetting c;
    c.topPlay = {{{1, 2}, {3}}, {}};
    c.iconTime = {{0.5f, 0.25f}};
    EXPECT_EQ(JsonFields::ToJson(c).dump(), kCommonText);
}
