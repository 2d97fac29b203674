#include <atomic>

#include "WebFixture.h"
#include "core/json/JsonText.h"
#include "core/json/RecordJson.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/analytics/CoinAnalyticsData.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/util/UtilTime.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "server_link/web/Crypt.h"

namespace Tarvo::Lib::testing {
namespace {

using testsupport::WebFault;
using testsupport::WebRequest;

class Uploads : public WebFixture {
protected:
    Uploads() {
        UserStageData rec = UserStageData::NewRecord(100, 20, 10, 3, 4);
        rec.comm.ver = 11;
        rec.rClass[1]->ver = 22;
        gd().userStageData[100] = rec;
        gd().usr.ver = 1;
        gd().udpCoinData.emplace();
        gd().udpCoinData->spin = 9;
        gd().udpBoData.tco = 4;
        for (const char* page : {"usr.php", "usrAll.php", "usrStage.php"}) Answer(page, Json{{"result", true}});
    }
    void Finish(const std::string& page, size_t n) {
        Until([&] { return Count(page) >= n; });
        Until([] { return platform::HttpClient::Shared().InFlight() == 0; });
        Settle(60);
    }
    static Json FieldJson(const WebRequest& r, const std::string& name) { return JsonText::Parse(*r.Field(name)); }
};

TEST_F(Uploads, EachUploadSendsItsFieldsInOrderWithTheDigestsOfTheTextsSent) {
    const struct {
        EnumEvent ev;
        const char* page;
        std::vector<std::string> fields;
    } rows[] = {
        {EnumEvent::EvNet_Usr, "usr.php", {"code", "uid", "uniq", "json", "md5"}},
        {EnumEvent::EvNet_UsrAll,
         "usrAll.php",
         {"code", "uid", "uniq", "sno", "rc", "json", "json1", "json2", "md5", "md51", "md52"}},
        {EnumEvent::EvNet_UsrStage,
         "usrStage.php",
         {"code", "uid", "uniq", "sno", "rc", "json", "json2", "md5", "md52"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        EventBag::Invoke(row.ev);
        Finish(row.page, 1);
        const auto reqs = server.RequestsTo(Path(row.page));
        ASSERT_EQ(reqs.size(), 1u);
        const WebRequest& r = reqs[0];
        EXPECT_EQ(r.FieldNames(), row.fields);
        EXPECT_EQ(*r.Field("uid"), "20");
        EXPECT_EQ(*r.Field("uniq"), "1766831400");
        EXPECT_EQ(*r.Field("md5"), Crypt::GetMd5Hash(*r.Field("json")));
        EXPECT_EQ(r.Field("code")->size(), 4u);
        if (r.Field("sno")) EXPECT_EQ(*r.Field("sno"), "100");
        if (r.Field("rc")) EXPECT_EQ(*r.Field("rc"), "1");
        if (r.Field("json1")) EXPECT_EQ(*r.Field("md51"), Crypt::GetMd5Hash(*r.Field("json1")));
        if (r.Field("json2")) {
            EXPECT_EQ(*r.Field("md52"), Crypt::GetMd5Hash(*r.Field("json2")));
            EXPECT_EQ(FieldJson(r, "json2")["usrStageClass"]["ver"], 22);
        }
    }
    const WebRequest all = server.RequestsTo(Path("usrAll.php"))[0];
    EXPECT_EQ(FieldJson(all, "json1")["usrStageComm"]["ver"], 11);
    EXPECT_TRUE(FieldJson(all, "json")["usr"].is_object());
    const WebRequest stage = server.RequestsTo(Path("usrStage.php"))[0];
    EXPECT_EQ(FieldJson(stage, "json")["usrStageComm"]["ver"], 11); // the common part takes "json" here
}

TEST_F(Uploads, APlayerUploadRefreshesTheVersionAndTheAnalyticsTextsInTheLiveRecord) {
    engine::Clock::SetUtc(2026, 12, 27, 1, 0, 5); // 10:00:05 local, nine hours ahead
    EventBag::Invoke(EnumEvent::EvNet_Usr);
    EXPECT_EQ(gd().usr.ver, 20261227LL * 100000 + 36005);
    EXPECT_EQ(JsonText::Parse(*gd().usr.uLoc.udpCoData)["spin"], 9);
    EXPECT_EQ(JsonText::Parse(*gd().usr.uLoc.udpBoData)["tco"], 4);
    Finish("usr.php", 1);
    const Json sent = FieldJson(server.RequestsTo(Path("usr.php"))[0], "json");
    EXPECT_EQ(sent["usr"]["ver"], gd().usr.ver);
    EXPECT_EQ(sent["usr"]["uLoc"]["udpCoData"], *gd().usr.uLoc.udpCoData);
}

TEST_F(Uploads, ARetryOfTheCombinedUploadStampsAFreshVersionAndKeepsTheStageTexts) {
    std::atomic<int> calls{0};
    server.HandleJson(Path("usrAll.php"), [&calls](const WebRequest&) {
        if (calls++ == 0) {
            engine::Clock::Advance(7); // the retry goes out seconds later
            return Json{{"result", false}, {"act", 3}};
        }
        return Json{{"result", true}};
    });
    EventBag::Invoke(EnumEvent::EvNet_UsrAll);
    Finish("usrAll.php", 2);
    const auto reqs = server.RequestsTo(Path("usrAll.php"));
    ASSERT_EQ(reqs.size(), 2u);
    const auto ver = [&](int i) {
        return FieldJson(reqs[static_cast<size_t>(i)], "json")["usr"]["ver"].get<std::int64_t>();
    };
    EXPECT_EQ(ver(1), ver(0) + 7);
    EXPECT_NE(*reqs[1].Field("md5"), *reqs[0].Field("md5"));
    for (const char* same : {"json1", "json2", "md51", "md52"}) EXPECT_EQ(*reqs[1].Field(same), *reqs[0].Field(same));
    EXPECT_EQ(handler->failcounts, WWWHandler::FailCounts{});
}

TEST_F(Uploads, TheStreakOfDroppedUploadsIsReportedOnceAtExactlyFive) {
    server.SetFault("", WebFault::DropConnection);
    const EnumEvent order[] = {EnumEvent::EvNet_Usr,    EnumEvent::EvNet_UsrStage, EnumEvent::EvNet_Usr,
                               EnumEvent::EvNet_UsrAll, EnumEvent::EvNet_UsrAll,   EnumEvent::EvNet_Usr};
    const size_t reportsAfter[] = {0, 0, 0, 0, 1, 1}; // at 4 none, at 5 one, at 6 still one
    size_t sent = 0;
    for (size_t i = 0; i < 6; ++i) {
        EventBag::Invoke(order[i]);
        ++sent;
        Until([&] { return server.Requests().size() >= sent; });
        Until([] { return platform::HttpClient::Shared().InFlight() == 0; });
        Settle(40);
        EXPECT_EQ(handler->wwwcnt, static_cast<int>(i + 1));
        EXPECT_EQ(recorder->Reports().size(), reportsAfter[i]) << "after drop " << i + 1;
    }
    const std::string report = recorder->Reports().at(0);
    // The fifth drop was a combined upload: its page, the client's status, the package code and a summary
    // of the body that names no record.
    EXPECT_EQ(report.rfind("send usrall failed, errcode 0, spack us, json ", 0), 0u) << report;
    EXPECT_NE(report.find(" bytes md5 "), std::string::npos);
    EXPECT_EQ(report.find("usrStageComm"), std::string::npos);
    EXPECT_EQ(report.find("1766831400"), std::string::npos);

    // Any reply ends the streak: the next drops count from 1 again.
    server.ClearFaults();
    EventBag::Invoke(EnumEvent::EvNet_Usr);
    Finish("usr.php", 4);
    EXPECT_EQ(handler->wwwcnt, 0);
}

TEST_F(Uploads, TheReportSummaryIsTheSizeAndDigestOfTheEncodedBody) {
    const platform::HttpFields form{{"code", "0123"}, {"json", R"({"a":1})"}};
    const std::string body = platform::Url::FormEncode(form);
    EXPECT_EQ(WWWHandler::FormSummary(form), std::to_string(body.size()) + " bytes md5 " + Crypt::GetMd5Hash(body));
}

TEST_F(Uploads, ACombinedUploadWithoutTheStageRecordSendsNothing) {
    gd().userStageData.clear();
    EventBag::Invoke(EnumEvent::EvNet_UsrAll);
    EventBag::Invoke(EnumEvent::EvNet_UsrStage);
    Settle(60);
    EXPECT_TRUE(server.Requests().empty());
}

} // namespace
} // namespace Tarvo::Lib::testing
