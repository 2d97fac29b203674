#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LocalHandlerFixture.h"
#include "core/events/EventBag.h"
#include "core/records/reward/DownGiftData.h"
#include "core/records/reward/DownGiftItem.h"
#include "core/settings/CommonSetting.h"
#include "game_server/lobby_acts/GiftActs.h"

namespace Tarvo::Lib {
namespace {

Gift G(std::int64_t gid, int type, int amount) { return Gift{gid, GiftInfo{std::nullopt, type, amount}}; }

class GiftAct : public testing::LocalHandlerFixture {
protected:
    GiftAct() {
        gd().usr.uInfo.lev = 4;
        gd().common.baseLevel = 2; // level factor 4
        gd().usr.uInfo.coin = 1000;
        gd().usr.uInfo.exp = 10;
        gd().usr.uInfo.nExp = 100;
        gd().usr.uExt.chip = 5;
        gd().usr.uExt.boCnt = 1;
        gd().usr.uLoc.gift = {G(3, 0, 50), G(7, 1, 30), G(9, 3, 2), G(11, 4, 6), G(12, 2, 99)};
        EventBag::AddListening(EnumEvent::EvNet_Usr, [this] { ++uploads; });
        EventBag::AddListening(EnumEvent::EvNet_GiftReceive, [this] { ++received; });
    }
    void Mark() { mark_ = reports().size(); }
    [[nodiscard]] std::vector<std::string> Fresh() const {
        const std::vector<std::string> all = reports();
        return {all.begin() + static_cast<std::ptrdiff_t>(mark_), all.end()};
    }
    std::size_t mark_ = 0;
    int uploads = 0, received = 0;
};

TEST_F(GiftAct, FiledGiftsAreNumberedOnFromTheLargestNumber) {
    LocalHandler& h = server();
    h.usr.uLoc.gift = {G(3, 0, 1), G(7, 0, 1)};
    gd().genGift = {GiftInfo{std::nullopt, 0, 10}, GiftInfo{std::nullopt, 3, 1}};
    gd().giftCount = 2;
    Send(25500);
    ASSERT_EQ(h.usr.uLoc.gift.size(), 4u);
    EXPECT_EQ(h.usr.uLoc.gift[2], G(8, 0, 10));
    EXPECT_EQ(h.usr.uLoc.gift[3], G(9, 3, 1));
    EXPECT_EQ(gd().addGiftCnt, 2);
    EXPECT_EQ(gd().giftCount, 4);
    EXPECT_TRUE(gd().genGift.empty());
    // The record keeps its own entries of the same numbers (3, 7, 9) and takes the new one (8).
    ASSERT_EQ(gd().usr.uLoc.gift.size(), 6u);
    EXPECT_EQ(gd().usr.uLoc.gift[1], G(7, 1, 30));
    EXPECT_EQ(gd().usr.uLoc.gift[2], G(9, 3, 2));
    EXPECT_EQ(gd().usr.uLoc.gift[5], G(8, 0, 10));

    h.usr.uLoc.gift.clear();
    gd().genGift = {GiftInfo{std::nullopt, 0, 1}};
    Send(25500);
    EXPECT_EQ(h.usr.uLoc.gift, (std::vector<Gift>{G(1, 0, 1)})) << "an emptied box starts again at 1";
}

TEST_F(GiftAct, ListingMergesTheBoxIntoTheRecord) {
    LocalHandler& h = server();
    h.usr.uLoc.gift = {G(3, 0, 777), G(20, 4, 1)};
    int shown = 0;
    EventBag::AddListening(EnumEvent::EvPop_Gift, [&shown] { ++shown; });
    Send(25600);
    ASSERT_NE(h.msg.Get<F25600>(), nullptr);
    EXPECT_EQ(h.msg.Get<F25600>()->gift, h.usr.uLoc.gift);
    ASSERT_EQ(gd().usr.uLoc.gift.size(), 6u);
    EXPECT_EQ(gd().usr.uLoc.gift[0], G(3, 0, 50)) << "the record's own entry stays";
    EXPECT_EQ(gd().usr.uLoc.gift[5], G(20, 4, 1));
    EXPECT_EQ(shown, 0);
    e.RunFrames(1);
    EXPECT_EQ(shown, 1);
}

struct CollectCase {
    const char* name;
    std::vector<std::int64_t> idx;
    std::int64_t wantCoin, wantExp;
    int wantChip, wantBoCnt;
    std::size_t wantLeft;
    bool wantUpload;
};

TEST_F(GiftAct, CollectingPaysEachKindAndRemovesTheGifts) {
    const CollectCase cases[] = {
        {"coins times the level factor", {3}, 1200, 10, 5, 1, 4, true},
        {"experience below the need", {7}, 1000, 40, 5, 1, 4, true},
        {"chips", {9}, 1000, 10, 7, 1, 4, true},
        {"boost spins", {11}, 1000, 10, 5, 7, 4, true},
        {"a kind that pays nothing", {12}, 1000, 10, 5, 1, 4, false},
        {"all at once", {3, 7, 9, 11, 12}, 1200, 40, 7, 7, 0, true},
    };
    for (const CollectCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHandler& h = server();
        h.usr = User{};
        h.usr.uInfo.coin = 1000;
        h.usr.uInfo.exp = 10;
        h.usr.uExt.chip = 5;
        h.usr.uExt.boCnt = 1;
        h.usr.uLoc.gift = gd().usr.uLoc.gift;
        uploads = received = 0;
        gd().giftIndex = c.idx;
        Mark();
        Send(25700);
        EXPECT_TRUE(Fresh().empty());
        EXPECT_EQ(h.usr.uLoc.gift.size(), c.wantLeft);
        ASSERT_NE(h.msg.Get<F25700>(), nullptr);
        EXPECT_EQ(*h.msg.Get<F25700>(), (F25700{c.wantCoin, c.wantChip, c.wantBoCnt, c.wantExp}));
        EXPECT_EQ(gd().usr.uInfo.coin, 1000) << "the count-up credits the coins";
        EXPECT_EQ(gd().coinAniMoney, c.wantCoin - 1000);
        EXPECT_EQ(gd().usr.uInfo.exp, c.wantExp);
        EXPECT_EQ(gd().usr.uExt.chip, c.wantChip);
        EXPECT_EQ(gd().usr.uExt.boCnt, c.wantBoCnt);
        if (c.wantBoCnt > 1) EXPECT_EQ(gd().usr.uLoc.boSpinMax, c.wantBoCnt);
        e.RunFrames(1);
        EXPECT_EQ(uploads, c.wantUpload ? 1 : 0);
        EXPECT_EQ(received, 1);
        // Back for the next row.
        gd().usr.uInfo.exp = 10;
        gd().usr.uExt.chip = 5;
        gd().usr.uExt.boCnt = 1;
        gd().coinAniMoney = 0;
    }
}

TEST_F(GiftAct, AnUnknownOrRepeatedNumberPaysNothingAtAll) {
    for (const std::vector<std::int64_t>& idx :
         {std::vector<std::int64_t>{3, 4, 9}, std::vector<std::int64_t>{3, 9, 3}}) {
        LocalHandler& h = server();
        h.usr.uInfo.coin = 1000;
        h.usr.uLoc.gift = gd().usr.uLoc.gift;
        const User before = h.usr;
        const User live = gd().usr;
        gd().giftIndex = idx;
        gd().ty = 5;
        Mark();
        Send(25700);
        const std::string m = idx[1] == 4 ? "gift receive failed. gid 4 is not in the gift box"
                                          : "gift receive failed. gid 3 is not in the gift box";
        EXPECT_EQ(Fresh(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 25700"}));
        EXPECT_EQ(h.usr, before) << "no gift removed, nothing paid";
        EXPECT_EQ(gd().usr, live);
        EXPECT_EQ(gd().ty, 5);
    }
}

TEST_F(GiftAct, ExperiencePastTheNeedLevelsUpThroughTheLevelUpActNextFrame) {
    LocalHandler& h = server();
    h.usr.uInfo.exp = 10;
    h.usr.uInfo.nExp = 100;
    h.usr.uInfo.lev = 4;
    h.usr.uLoc.gift = {G(1, 1, 90)};
    gd().giftIndex = {1};
    int expShown = 0;
    EventBag::AddListening(EnumEvent::EvTop_ExpChange, [&expShown] { ++expShown; });
    Send(25700);
    EXPECT_EQ(gd().usr.uInfo.exp, 100) << "at the need: a level-up";
    EXPECT_EQ(gd().usr.uInfo.lev, 4);
    EXPECT_EQ(expShown, 0);
    e.RunFrames(1);
    EXPECT_EQ(gd().usr.uInfo.lev, 5) << "act 11200 applied";
    EXPECT_EQ(gd().usr.uInfo.exp, 0);
    EXPECT_EQ(h.usr.uInfo.lev, 5);
}

TEST_F(GiftAct, GeneratorsFollowTheirCycles) {
    gd().dGift = DownGiftData{{DownGiftItem{0, {RewardData{0, 1}}}},
                              {DownGiftItem{0, {RewardData{0, 10}}}, DownGiftItem{2, {RewardData{0, 20}}},
                               DownGiftItem{5, {RewardData{3, 50}}}}};
    gd().usr.uLoc.dGiftConnCnt = 4;
    GenGiftConn(gd());
    EXPECT_TRUE(gd().genGift.empty());
    EXPECT_EQ(gd().usr.uLoc.dGiftConnCnt, 5);
    GenGiftConn(gd());
    EXPECT_EQ(gd().genGift, (std::vector<GiftInfo>{GiftInfo{std::nullopt, 3, 50}}));
    EXPECT_EQ(gd().usr.uLoc.dGiftConnCnt, 0);
    gd().genGift.clear();
    GenGiftDay(gd());
    GenGiftDay(gd());
    EXPECT_EQ(gd().genGift.size(), 1u) << "once a day";
    EXPECT_EQ(gd().usr.uLoc.dGiftDayCnt, 0);
    // An empty table gives nothing and keeps its position.
    gd().dGift->conn.clear();
    gd().usr.uLoc.dGiftConnCnt = 3;
    GenGiftConn(gd());
    EXPECT_EQ(gd().usr.uLoc.dGiftConnCnt, 3);
}

} // namespace
} // namespace Tarvo::Lib
