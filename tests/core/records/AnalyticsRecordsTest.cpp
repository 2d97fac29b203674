#include <gtest/gtest.h>

#include <string>

#include "core/json/JsonFields.h"
#include "core/json/RecordJson.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/analytics/CoinAnalyticsData.h"

namespace Tarvo::Lib {
namespace {

template <class T>
std::string Text(const T& record) {
    return RecordText(RecordToJson(record, JsonNulls::Write));
}

TEST(AnalyticsRecords, CoinRecordTextKeepsItsOrderAndMapsKeyedInDecimal) {
    CoinAnalyticsData c;
    c.item = "100co";
    c.spin = 7;
    c.bet[250] = 4;
    c.bet[50] = 3; // kept where it was added
    c.maxTbm = 9'000'000'000'123;
    c.spnew[500] = {2, 0, 5};
    const std::string text = Text(c);
    EXPECT_EQ(text, R"({"item":"100co","spin":7,"bet":{"250":4,"50":3},"maxTbm":9000000000123,"maxlev":0,"bb":0,)"
                    R"("stlev":1,"stper":0,"zeroDown":0,"selDown":0,"sp":{},"spnew":{"500":[2,0,5]}})");
    auto back = RecordFromJson<CoinAnalyticsData>(*ParseRecordText(text));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, c);
}

TEST(AnalyticsRecords, BoostRecordTextAndANewRecordsUnsetStage) {
    BoAnalyticsData b;
    EXPECT_EQ(Text(b), R"({"item":"","stBoCnt":0,"tco":0,"step":0,"oldSno":-1,"oldrc":-1,"bet":{},"bocnttco":0,)"
                       R"("totalBoCnt":0,"gtco":0})");
    b.item = "bo3";
    b.bet[10] = 2;
    b.gtco = 5'000'000'000;
    auto back = RecordFromJson<BoAnalyticsData>(*ParseRecordText(Text(b)));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, b);
}

TEST(AnalyticsRecords, AStoredTextOfTheWrongKindIsRefused) {
    const auto coin = RecordFromJson<CoinAnalyticsData>(*ParseRecordText(R"({"spin":"many"})"));
    ASSERT_FALSE(coin);
    EXPECT_NE(coin.error().find("spin"), std::string::npos);
    EXPECT_FALSE(RecordFromJson<BoAnalyticsData>(*ParseRecordText(R"({"bet":{"x":1}})")));
}

} // namespace
} // namespace Tarvo::Lib
