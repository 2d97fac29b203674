#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameDataDocument.h"
#include "LocalHandlerFixture.h"
#include "core/records/stage/StageListData.h"

namespace Tarvo::Lib {
namespace {

// The lobby acts against the settings of the small game data document (base level 20, so the level
// factor is 20 for a player below it; collect 5000 a time; VIP daily point 5 and daily coin 1; two gauge
// chips a day; a chip unlock costs 150; stage 200 opens at level 12), each row computed by hand from the document.
class LobbyActsDocument : public testing::LocalHandlerFixture {
protected:
    void SetUp() override {
        gd().usr.uInfo.lev = 8;
        ASSERT_TRUE(server().SetGameData(testing::SmallGameData()).ok());
        LocalHandler& h = server();
        h.usr.uInfo.coin = 1000;
        h.usr.uInfo.lev = 8;
        h.usr.uExt.chip = 200;
        h.usr.uExt.vLev = 1;
        h.usr.uExt.vExp = 0;
        h.usr.uExt.dwDay = 20261226;
        h.usr.uExt.collectStTi = 0;
        h.usr.uExt.chipDay = 20261226;
        gd().selectedStage = gd().stageInfo.at(200);
    }
};

struct DocCase {
    const char* name;
    int act, ty, stepA;
    std::int64_t wantCoin;
    int wantChip, wantVExp;
    const char* failure; // nullptr: succeeds
};

TEST_F(LobbyActsDocument, ActsSettleWithTheDocumentsSettings) {
    const DocCase cases[] = {
        {"first login: vip point 5", 20000, 0, 0, 1000, 200, 5, nullptr},
        {"second login: nothing more", 20100, 0, 0, 1000, 200, 5, nullptr},
        {"collect: 5000 x 20", 20200, 0, 0, 101000, 200, 5, nullptr},
        {"vip coin: 1 x 20", 20200, 2, 0, 101020, 200, 5, nullptr},
        {"vip chips: 2", 20200, 3, 0, 101020, 202, 5, nullptr},
        {"gauge chip 1 of 2", 19000, 0, 0, 101020, 203, 5, nullptr},
        {"gauge chip 2 of 2", 19000, 0, 0, 101020, 204, 5, nullptr},
        {"gauge chip 3 of 2", 19000, 0, 0, 101020, 204, 5, "get chip failed. today 2/2"},
        {"unlock stage 200 below level 15", 21200, 0, 0, 101020, 54, 5, nullptr},
        {"collect again too soon", 20200, 0, 1, 101020, 54, 5,
         "collect not due. collectStTi 1798367, ti 900, now 1798367400"},
    };
    for (const DocCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHandler& h = server();
        const std::size_t before = reports().size();
        gd().ty = c.ty;
        gd().stepA = c.stepA;
        gd().actID = c.act;
        EventBag::Invoke(EnumEvent::EvNet_Send);
        EXPECT_EQ(h.usr.uInfo.coin, c.wantCoin);
        EXPECT_EQ(h.usr.uExt.chip, c.wantChip);
        EXPECT_EQ(h.usr.uExt.vExp, c.wantVExp);
        const std::vector<std::string> all = reports();
        const std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        if (c.failure) {
            const std::string m = c.failure;
            EXPECT_EQ(fresh,
                      (std::vector<std::string>{m, "local msg false : " + m + ", actid " + std::to_string(c.act)}));
        } else {
            EXPECT_TRUE(fresh.empty());
            if (c.act != 20000 && c.act != 20100) EXPECT_EQ(gd().usr.uExt.chip, c.wantChip);
        }
    }
    EXPECT_EQ(gd().usr.uExt.sNoBuy, (std::vector<int>{200}));
    const int dw = gd().usr.uExt.ownItem.Get("dw", -1);
    EXPECT_GE(dw, 0);
    EXPECT_LT(dw, 3);
}

} // namespace
} // namespace Tarvo::Lib
