#include <gtest/gtest.h>

#include "core/json/JsonFields.h"
#include "core/json/JsonText.h"
#include "core/records/notice/UltraNoti.h"
#include "core/records/notice/WinData.h"
#include "core/records/stage/JackpotTimeData.h"
#include "core/records/stage/SpinData.h"
#include "core/records/stage/StageClass.h"
#include "core/records/stage/StageListData.h"
#include "core/records/stage/StageRef.h"
#include "core/settings/BoostSetting.h"
#include "engine/base/Log.h"

using namespace Tarvo::Lib;
using Json = nlohmann::ordered_json;

TEST(GameDataRecords, SpinDataResetClearsAllFourCounters) {
    SpinData s{1000, 9'000'000'000LL, 5, 20};
    s.Reset();
    EXPECT_EQ(s, SpinData{});
    EXPECT_EQ(s.gCoin, 0);
}

TEST(GameDataRecords, UltraNotiClearKeepsTheNames) {
    UltraNoti n{7, "room", "player", 30, 123456789};
    n.Clear();
    EXPECT_EQ(n.tbm, 0);
    EXPECT_EQ(n.rname, "room");
    EXPECT_EQ(n.uname, "player");
    EXPECT_EQ(n.lev, 30);
}

TEST(GameDataRecords, RecordsCreatedWithTheirParts) {
    const StageRef ref;
    EXPECT_EQ(ref.plot, StageRefPlot{});
    EXPECT_FALSE(ref.plotFervo.nBonus.has_value());
    const StageClass c;
    EXPECT_EQ(c.jackpotMoney.size(), 4u);
    EXPECT_EQ(c.betTable, (std::vector<int>{0, 0, 0, 0}));
}

TEST(GameDataRecords, StageListReadsWholeWithWideAndUnsignedNumbers) {
    engine::LogCapture capture;
    const auto j = JsonText::Parse(R"({"sNo": 100, "unLockLev": 5, "sNextExp": 300, "jpCoin": [5000000000, 1],
        "bundle": {"sNo": 100, "base": 2, "ver": 7, "url": "https://cdn/100", "crc": 4294967295}})");
    const auto s = JsonFields::FromJson<StageListData>(j, "stageInfo[0]");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->jpCoin, (std::vector<std::int64_t>{5000000000LL, 1}));
    ASSERT_TRUE(s->bundle);
    EXPECT_EQ(s->bundle->crc, 4294967295u);
    EXPECT_EQ(JsonFields::ToJson(*s).dump(),
              R"({"sNo":100,"line":0,"unLockLev":5,"sNextExp":300,"capacity":0,"maxLev":0,"jpCoin":[5000000000,1],)"
              R"("state":0,"bundle":{"sNo":100,"base":2,"ver":7,"url":"https://cdn/100","crc":4294967295}})");

    const auto bad = JsonFields::FromJson<StageListData>(JsonText::Parse(R"({"bundle": {"crc": -1}})"), "stageInfo[3]");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "stageInfo[3]: bundle.crc: -1 does not fit an unsigned 32-bit integer");
    JackpotTimeData jt;
    jt.jackpotCoin = 18446744073709551615ULL;
    const auto back = JsonFields::FromJson<JackpotTimeData>(JsonText::Parse(JsonFields::ToJson(jt).dump()), "jp");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->jackpotCoin, 18446744073709551615ULL);
}

TEST(GameDataRecords, NoticeTypeTravelsAsItsNumber) {
    WinData w;
    w.type = EnumNoticeType::UltraWin;
    EXPECT_EQ(JsonFields::ToJson(w)["type"], 2);
    const auto back = JsonFields::FromJson<WinData>(JsonText::Parse(R"({"type": 1})"), "notice");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, EnumNoticeType::JackpotTime);
}

TEST(GameDataRecords, StageTuningFromTheStageInfoDocument) {
    const auto j = JsonText::Parse(R"({"plot": {"lineCoinReward": [0.5, 1.25], "loseRate": 0.3},
        "bonus": {"tbmFirst": [10, 20], "winSelTable": [[1, 2], [3]], "appearPer": 0.05}})");
    const auto ref = JsonFields::FromJson<StageRef>(j, "sInfo");
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->plot.lineCoinReward, (std::vector<float>{0.5f, 1.25f}));
    EXPECT_EQ(ref->bonus.winSelTable, (std::vector<std::vector<int>>{{1, 2}, {3}}));
    EXPECT_EQ(ref->bonus.appearPer, 0.05f);
    const std::string text = JsonFields::ToJson(*ref).dump();
    EXPECT_NE(text.find(R"("loseRate":0.3)"), std::string::npos);
    EXPECT_NE(text.find(R"("appearPer":0.05)"), std::string::npos);
}
