#include "core/records/user/UserStageData.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/errors/ErrorCapture.h"
#include "core/json/JsonFields.h"
#include "core/json/JsonText.h"
#include "platform/storage/Preferences.h"

using namespace Tarvo::Lib;
using nlohmann::ordered_json;

namespace {

// A stored stage-500 record as the game writes it: compact, nulls left out (but kept inside arrays),
// pools beyond 2^31, one pool still unset at the lowest long.
const char* kStored500 =
    R"({"sNo":500,"uid":77,"comm":{"ver":2026122700042,"sInfo":{"lev":3,"exp":4000000000,"nExp":6000000000,)"
    R"("bEarn":11,"wEarn":12,"umb":2,"forceUmb":[1,0,2]},"sExt":{"spend":5,"nStep":6}},)"
    R"("rClass":[{"ver":2026122700041,"sInfo":{"tbm":-9223372036854775808,"tbm2":8000000000,"jptbm":70,)"
    R"("boStamp":1,"boItem":"st","useBagFirst":2,"useBagUp":3,"useBagDown":4,"tUseBagFirst":5,"tUseBagUp":6,)"
    R"("tUseBagDown":7,"selCntFirst":[3,3],"selCntDown":[]},"sExt":{"bm":900,"step":2,"bigSelCnt":[1,2],)"
    R"("bigPickNo":-1,"bigNowNo":0,"etcStr":{"totalBonusCoin":1234}},"sAdd":{"rtSelCnt":[3,2],)"
    R"("wResult":[{"gty":1,"bm":3000000000}],"wIdx":1,"wStIdx":4,"wBigPos":2},"sState":"{\"lv\":1}"},)"
    R"(null,null],"sLoc":{"lastBetShowDay":20261227,"betNoShowDay":2},"sLocClass":[{"spinCnt":[10,0,3,0],)"
    R"("analyticsData":{"nsBigwinCount":1,"nsHitCount":2,"nsSpinCount":3,"nsHitSpinCount":4,"nsPayAmount":5,)"
    R"("nsUsedCoin":6,"fsSpinCount":7,"fsHitSpinCount":8,"scHitCnt":9,"fsPayAmount":10,"fsUsedCoin":11,)"
    R"("bigbonusspin":12,"bonusWinCoin":13,"bonusPlayCount":14,"winCoin_bonus":15,"gPay":[1,2]}},null]})";

ordered_json Parse(const std::string& text) { return JsonText::Parse(text); }

UserStageClass ReadClass(const std::string& classJson) {
    auto rec = UserStageData::FromJson(Parse(R"({"rClass":[)" + classJson + "]}"));
    EXPECT_TRUE(rec) << classJson;
    if (!rec || !rec->RoomClass(0)) return {};
    return *rec->RoomClass(0);
}

} // namespace

TEST(UserStageData, StoredTextRoundTripsWithNullsLeftOut) {
    auto rec = UserStageData::FromJson(Parse(kStored500));
    ASSERT_TRUE(rec);
    const UserStageClass* rc0 = rec->RoomClass(0);
    ASSERT_NE(rc0, nullptr);
    EXPECT_EQ(rc0->sInfo.tbm, StageInfo::kUnsetPool);
    EXPECT_EQ(rc0->sInfo.tbm2, 8000000000LL);
    EXPECT_EQ(rec->comm.sInfo.exp, 4000000000LL);
    EXPECT_EQ(rec->RoomClass(1), nullptr);
    EXPECT_EQ(RecordText(rec->ToJson(JsonNulls::Omit)), kStored500);
}

TEST(UserStageData, UploadFormWritesEveryNull) {
    UserStageClass part;
    const ordered_json j = RecordToJson(part, JsonNulls::Write);
    EXPECT_EQ(RecordText(j), R"({"ver":0,"sInfo":{"tbm":-9223372036854775808,"tbm2":-9223372036854775808,)"
                             R"("jptbm":0,"boStamp":0,"boItem":"st","useBagFirst":0,"useBagUp":0,"useBagDown":0,)"
                             R"("tUseBagFirst":0,"tUseBagUp":0,"tUseBagDown":0,"selCntFirst":null,"selCntUp":null,)"
                             R"("selCntDown":null},"sExt":null,"sAdd":null,"sState":null})");
}

TEST(UserStageData, AddOnKindIsChosenByTellingKeys) {
    struct Case {
        const char* sAdd;
        int kind; // variant index, -1 none
    };
    const Case cases[] = {
        {R"({"winSelCnt":[1]})", 0},
        {R"({"winSelCnt":[],"aSelCnt":[2]})", 0}, // the first telling key wins
        {R"({"rtSelCnt":[3,2],"wStIdx":4})", 1},
        {R"({"aSelCnt":[1],"aSelNum":3})", 2},
        {R"({})", -1},
        {R"({"wIdx":1})", -1},
        {R"({"rtSelCnt":"broken"})", -1}, // cannot be filled: no add-on, record still reads
        {R"(7)", -1},
    };
    for (const auto& c : cases) {
        const UserStageClass part = ReadClass(R"({"ver":5,"sAdd":)" + std::string(c.sAdd) + "}");
        EXPECT_EQ(part.ver, 5) << c.sAdd;
        EXPECT_EQ(part.sAdd ? static_cast<int>(part.sAdd->index()) : -1, c.kind) << c.sAdd;
    }
}

TEST(UserStageData, Stage500AddOnReadsWithoutItsStepList) {
    const UserStageClass part = ReadClass(R"({"sAdd":{"rtSelCnt":[3,2],"wStIdx":4}})");
    ASSERT_TRUE(part.sAdd);
    const auto* add = std::get_if<StageAdd500>(&*part.sAdd);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->rtSelCnt, (std::vector<int>{3, 2}));
    EXPECT_EQ(add->wStIdx, 4);
    EXPECT_TRUE(add->wResult.empty());
    EXPECT_EQ(add->wIdx, 0);
}

TEST(UserStageData, CounterKindIsChosenByTellingKeys) {
    struct Case {
        const char* etcStr;
        int kind;
    };
    const Case cases[] = {
        {R"({"aBanditCnt":1,"collectedPet":2})", 1},
        {R"({"totalBonusCoin":5,"collectedPet":2})", 0},
        {R"({"collectedPet":2})", 2},
        {R"({"kSesame":1})", -1},
    };
    for (const auto& c : cases) {
        const UserStageClass part = ReadClass(R"({"sExt":{"etcStr":)" + std::string(c.etcStr) + "}}");
        ASSERT_TRUE(part.sExt) << c.etcStr;
        const auto& etc = part.sExt->etcStr;
        EXPECT_EQ(etc ? static_cast<int>(etc->index()) : -1, c.kind) << c.etcStr;
    }
    const UserStageClass part = ReadClass(R"({"sExt":{"etcStr":{"aBanditCnt":1,"collectedPet":2}}})");
    const auto& e800 = std::get<EtcStr800>(*part.sExt->etcStr);
    EXPECT_EQ(e800.aBanditCnt, 1);
    EXPECT_EQ(RecordText(RecordWrite(*part.sExt->etcStr, JsonNulls::Omit)),
              R"({"aBanditCnt":1,"kSesame":0,"kGCoin":0})");
}

TEST(UserStageData, NewRecordTakesTheDefaultsOfItsStage) {
    struct Case {
        int sno;
        int addKind; // -1 none
        int etcKind;
        int step;
    };
    const Case cases[] = {
        {100, -1, -1, 0}, {200, 0, -1, 0}, {400, -1, -1, -1}, {500, 1, 0, 0}, {800, 2, 1, 0}, {1100, -1, 2, 0},
    };
    for (const auto& c : cases) {
        const auto rec = UserStageData::NewRecord(c.sno, 9, 1500, 3, 4);
        EXPECT_EQ(rec.sNo, c.sno);
        EXPECT_EQ(rec.uid, 9);
        EXPECT_EQ(rec.comm.sInfo.nExp, 3000);
        ASSERT_TRUE(rec.sLoc);
        ASSERT_TRUE(rec.sLocClass);
        EXPECT_EQ(rec.sLocClass->size(), 4u);
        ASSERT_EQ(rec.rClass.size(), 3u);
        for (int j = 0; j < 3; ++j) {
            const UserStageClass* part = rec.RoomClass(j);
            ASSERT_NE(part, nullptr) << c.sno;
            EXPECT_EQ(part->sInfo.tbm, StageInfo::kUnsetPool);
            ASSERT_TRUE(part->sExt);
            EXPECT_EQ(part->sExt->bigPickNo, -1);
            EXPECT_EQ(part->sExt->step, c.step) << c.sno;
            EXPECT_EQ(part->sAdd ? static_cast<int>(part->sAdd->index()) : -1, c.addKind) << c.sno;
            EXPECT_EQ(part->sExt->etcStr ? static_cast<int>(part->sExt->etcStr->index()) : -1, c.etcKind) << c.sno;
        }
    }
    const auto rec500 = UserStageData::NewRecord(500, 0, 0, 3, 4);
    EXPECT_EQ(std::get<StageAdd500>(*rec500.RoomClass(0)->sAdd).wStIdx, -1);
}

TEST(UserStageData, RoomClassCountOfTheGameDataSizesTheRecord) {
    struct Case {
        int classes;
        std::size_t size;
        int made;
    };
    const Case cases[] = {{2, 3, 2}, {3, 3, 3}, {4, 4, 4}, {6, 6, 6}, {0, 3, 0}};
    for (const auto& c : cases) {
        const auto rec = UserStageData::NewRecord(100, 0, 0, c.classes, 4);
        EXPECT_EQ(rec.rClass.size(), c.size) << c.classes;
        int made = 0;
        for (int j = 0; j < static_cast<int>(rec.rClass.size()); ++j) made += rec.RoomClass(j) != nullptr;
        EXPECT_EQ(made, c.made) << c.classes;
        EXPECT_EQ(rec.RoomClass(-1), nullptr);
        EXPECT_EQ(rec.RoomClass(static_cast<int>(c.size)), nullptr);
    }
    // A stored record with more room classes reads back whole.
    auto rec = UserStageData::FromJson(Parse(R"({"rClass":[{},{},{},{"ver":4}]})"));
    ASSERT_TRUE(rec);
    ASSERT_NE(rec->RoomClass(3), nullptr);
    EXPECT_EQ(rec->RoomClass(3)->ver, 4);
}

TEST(UserStageData, CopiesAreWholeAndIndependent) {
    const auto original = *UserStageData::FromJson(Parse(kStored500));
    UserStageData copy = original;
    EXPECT_EQ(copy, original);
    std::get<StageAdd500>(*copy.RoomClass(0)->sAdd).rtSelCnt[0] = 0;
    EXPECT_EQ(std::get<StageAdd500>(*original.RoomClass(0)->sAdd).rtSelCnt[0], 3);

    StageInfoComm target;
    target.umb = 7;
    target.forceUmb = {9, 9, 9};
    original.comm.sInfo.CopyTo(target);
    EXPECT_EQ(target.lev, 3);
    EXPECT_EQ(target.nExp, 6000000000LL);
    EXPECT_EQ(target.umb, 7); // not copied
    EXPECT_EQ(target.forceUmb, (std::vector<int>{9, 9, 9}));

    StageInfo pools;
    original.RoomClass(0)->sInfo.CopyTo(pools);
    EXPECT_EQ(pools.tbm2, 8000000000LL);
    EXPECT_EQ(pools.selCntFirst, (std::vector<int>{3, 3}));
    EXPECT_FALSE(pools.selCntUp);
    EXPECT_EQ(pools.boItem, "st");
}

class UserStagePrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tarvo-stage-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string DbPath() const { return (dir_ / "prefs.db").string(); }

    std::filesystem::path dir_;
};

TEST_F(UserStagePrefsTest, StoredRecordsComeBackInListOrderAfterReopening) {
    const auto rec500 = *UserStageData::FromJson(Parse(kStored500));
    const auto rec100 = UserStageData::NewRecord(100, 77, 1000, 3, 4);
    {
        platform::Preferences prefs(DbPath());
        rec500.Store(500, prefs);
        rec100.Store(100, prefs);
        UserStageData::StoreStageList({500, 100}, prefs);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(prefs.GetString("userstages"), "[500,100]");
        EXPECT_EQ(prefs.GetString("500"), kStored500);
    }
    platform::Preferences reopened(DbPath());
    const auto restored = UserStageData::RestoreAll(reopened);
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0].first, 500);
    EXPECT_EQ(restored[0].second, rec500);
    EXPECT_EQ(restored[1].first, 100);
    EXPECT_EQ(restored[1].second, rec100);
}

TEST_F(UserStagePrefsTest, DamagedOrMissingRecordsArePassedOverAndTheRestLoad) {
    platform::Preferences prefs(DbPath());
    prefs.SetString("userstages", R"([100,200,300,"x",100,800])");
    UserStageData::NewRecord(100, 1, 0, 3, 4).Store(100, prefs);
    prefs.SetString("200", R"({"sNo":200,"comm":)");      // cut off
    prefs.SetString("300", "");                           // no text
    prefs.SetString("800", R"({"sNo":800,"uid":"who"})"); // wrong kind
    std::vector<std::string> reports;
    Tarvo::Lib::testing::ErrorCapture capture([&](const std::string& text) { reports.push_back(text); });
    const auto restored = UserStageData::RestoreAll(prefs);
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].first, 100);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_NE(reports[0].find("record 200"), std::string::npos);
    EXPECT_NE(reports[1].find("\"x\""), std::string::npos);
    EXPECT_NE(reports[2].find("record 800 unreadable: uid"), std::string::npos);
}

TEST_F(UserStagePrefsTest, NoListOrABrokenListRestoresNothing) {
    platform::Preferences prefs(DbPath());
    EXPECT_TRUE(UserStageData::RestoreAll(prefs).empty());
    prefs.SetString("userstages", "{oops");
    std::vector<std::string> reports;
    Tarvo::Lib::testing::ErrorCapture capture([&](const std::string& text) { reports.push_back(text); });
    EXPECT_TRUE(UserStageData::RestoreAll(prefs).empty());
    EXPECT_EQ(reports.size(), 1u);
}
