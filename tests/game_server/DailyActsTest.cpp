#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActStore.h"
#include "LocalHandlerFixture.h"
#include "core/events/EventBag.h"
#include "core/records/reward/DownGiftData.h"
#include "core/records/reward/DownGiftItem.h"
#include "core/settings/VipSetting.h"
#include "core/settings/WheelSetting.h"
#include "engine/base/Clock.h"

namespace Tarvo::Lib {
namespace {

// The fixture's clock: 2026-12-27 19:30 local (a Sunday), so today is 20261227.
class DailyAct : public testing::LocalHandlerFixture {
protected:
    DailyAct() : store(testing::ActStore::Install()) {
        gd().vip.exp = {100, 300, 900};
        gd().vip.dailyPoint = 5;
        gd().dailyWheel.selCnt = {0, 0, 2}; // every draw gives value 2
        gd().usr.uExt.vExp = 10;
        gd().timeOffer = TimeOfferSetting{{0, 3}, 18, 22, 6};
    }
    ~DailyAct() override { testing::ActStore::Uninstall(); }
    void Mark() { mark_ = reports().size(); }
    [[nodiscard]] std::vector<std::string> Fresh() const {
        const std::vector<std::string> all = reports();
        return {all.begin() + static_cast<std::ptrdiff_t>(mark_), all.end()};
    }
    std::size_t mark_ = 0;
    testing::ActStore& store;
};

struct LoginCase {
    const char* name;
    int act;
    std::int64_t dwDay;
    bool ownsDw; // the copy holds "dw" = 1
    int vLev;
    bool wantDaily;
    int wantPick;
    int wantVExp;
};

TEST_F(DailyAct, FirstLoginOfTheDayDrawsTheWheelAndGivesVipPoints) {
    const LoginCase cases[] = {
        {"first login draws", 20000, 20261226, false, 1, true, 2, 15},
        {"owned value offered again", 20000, 20261226, true, 1, true, 1, 15},
        {"second login of the day", 20000, 20261227, false, 1, false, -1, 10},
        {"top vip level gets no points", 20000, 20261226, false, 4, true, 2, 10},
        {"last table level still gets points", 20100, 20261226, false, 3, true, 2, 15},
        {"lobby entry of the day", 20100, 20261226, true, 1, true, 1, 15},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.name);
        gd().usr.uRef.dwSelCnt = std::vector<int>{0, 0, 2};
        gd().usr.uExt.ownItem.clear();
        gd().usr.uExt.vExp = 10;
        LocalHandler& h = server();
        h.usr.uExt.dwDay = c.dwDay;
        h.usr.uExt.vLev = c.vLev;
        h.usr.uExt.vExp = 10;
        h.usr.uExt.ownItem.clear();
        if (c.ownsDw) h.usr.uExt.ownItem["dw"] = 1;
        h.usr.uLoc.gift = {Gift{4, GiftInfo{}}};
        h.ShareSelCnt(LocalHandler::SelBag::dw);
        gd().isTutorial = true; // no gifts here
        Mark();
        Send(c.act);
        EXPECT_TRUE(Fresh().empty());
        EXPECT_EQ(gd().attend, c.wantDaily);
        EXPECT_EQ(h.usr.uExt.dwDay, c.wantDaily ? 20261227 : c.dwDay);
        EXPECT_EQ(h.usr.uExt.vExp, c.wantVExp);
        EXPECT_EQ(gd().usr.uExt.vExp, c.wantVExp);
        EXPECT_EQ(gd().giftCount, 1);
        const bool drew = c.wantDaily && !c.ownsDw;
        EXPECT_EQ(*gd().usr.uRef.dwSelCnt, (std::vector<int>{0, 0, drew ? 1 : 2})) << "the bag is the record's";
        if (c.wantDaily) {
            EXPECT_EQ(h.usr.uExt.ownItem.Get("dw", -9), c.wantPick);
            EXPECT_EQ(gd().usr.uExt.ownItem.Get("dw", -9), c.wantPick);
        } else {
            EXPECT_FALSE(gd().usr.uExt.ownItem.Contains("dw"));
        }
        if (c.act == 20000) {
            ASSERT_NE(h.msg.Get<F20000>(), nullptr);
            EXPECT_EQ(*h.msg.Get<F20000>(), (F20000{c.wantDaily, c.wantPick, c.wantVExp, 1}));
        } else {
            ASSERT_NE(h.msg.Get<F20100>(), nullptr);
            EXPECT_EQ(h.msg.Get<F20100>()->dwPick, c.wantPick);
            EXPECT_EQ(h.msg.Get<F20100>()->timeOffer, gd().timeOffer);
        }
    }
}

TEST_F(DailyAct, AnEmptyWheelTableFailsBeforeTheDayIsTaken) {
    gd().dailyWheel.selCnt = {0, 0, 0};
    LocalHandler& h = server();
    h.usr.uExt.dwDay = 20261226;
    Mark();
    Send(20000);
    const std::string m = "daily wheel draw failed. selCnt is empty";
    EXPECT_EQ(Fresh(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 20000"}));
    EXPECT_EQ(h.usr.uExt.dwDay, 20261226);
    EXPECT_FALSE(gd().attend);
}

TEST_F(DailyAct, LoginFilesTheDaysAndTheConnectionGiftsInsideTheApply) {
    gd().dGift = DownGiftData{{DownGiftItem{0, {RewardData{0, 100}}}, DownGiftItem{1, {RewardData{3, 2}}}},
                              {DownGiftItem{0, {RewardData{4, 1}, RewardData{1, 50}}}}};
    gd().usr.uLoc.gift = {Gift{7, GiftInfo{std::nullopt, 0, 5}}};
    LocalHandler& h = server();
    h.usr.uExt.dwDay = 20261227;
    gd().ty = 3;
    Send(20000);
    // Day entry 0 (one gift), then connection entry 0 (two gifts), numbered on from gift 7.
    ASSERT_EQ(h.usr.uLoc.gift.size(), 4u);
    EXPECT_EQ(h.usr.uLoc.gift[1], (Gift{8, GiftInfo{std::nullopt, 0, 100}}));
    EXPECT_EQ(h.usr.uLoc.gift[2], (Gift{9, GiftInfo{std::nullopt, 4, 1}}));
    EXPECT_EQ(h.usr.uLoc.gift[3], (Gift{10, GiftInfo{std::nullopt, 1, 50}}));
    EXPECT_EQ(gd().usr.uLoc.gift, h.usr.uLoc.gift);
    EXPECT_EQ(gd().addGiftCnt, 3);
    EXPECT_EQ(gd().giftCount, 1 + 3);
    EXPECT_TRUE(gd().genGift.empty());
    EXPECT_EQ(gd().usr.uLoc.dGiftDay, 20261227);
    EXPECT_EQ(gd().usr.uLoc.dGiftDayCnt, 1);
    EXPECT_EQ(gd().usr.uLoc.dGiftConnCnt, 0) << "past the last entry the cycle starts again";
    EXPECT_EQ(gd().ty, 0);

    // A second login the same day: the connection cycle pays again, the daily one does not.
    gd().dGift->conn = {DownGiftItem{0, {}}, DownGiftItem{1, {RewardData{0, 9}}}};
    gd().usr.uLoc.dGiftConnCnt = 1;
    Send(20000);
    ASSERT_EQ(h.usr.uLoc.gift.size(), 5u);
    EXPECT_EQ(h.usr.uLoc.gift[4], (Gift{11, GiftInfo{std::nullopt, 0, 9}}));
    EXPECT_EQ(gd().usr.uLoc.dGiftDayCnt, 1);
}

TEST_F(DailyAct, TheTutorialFilesNoGifts) {
    gd().dGift = DownGiftData{{DownGiftItem{0, {RewardData{0, 100}}}}, {DownGiftItem{0, {RewardData{0, 1}}}}};
    gd().isTutorial = true;
    LocalHandler& h = server();
    Send(20000);
    EXPECT_TRUE(h.usr.uLoc.gift.empty());
    EXPECT_EQ(gd().usr.uLoc.dGiftDay, 0);
}

struct OfferCase {
    const char* name;
    int localHour;        // on the fixture's day
    bool ready;           // the store finished its initialisation
    bool use;             // the offer was open before
    std::int64_t oldtime; // local wall-clock seconds of the last opening
    bool wantUse, wantStart, wantStamp;
};

TEST_F(DailyAct, LobbyEntryOpensTheTimedOfferOnceADayWithinItsHours) {
    // Local wall-clock seconds of 2026-12-27 00:00 and of the last day of the month before, 20:00.
    const std::int64_t today0 = engine::Clock::DaysFromCivil(2026, 12, 27) * 86400;
    const std::int64_t nov30 = engine::Clock::DaysFromCivil(2026, 11, 30) * 86400 + 20 * 3600;
    const OfferCase cases[] = {
        {"within the hours, last opened a month ago", 19, true, false, nov30, true, true, true},
        {"store not ready", 19, false, false, nov30, false, false, false},
        {"opened today already", 19, true, false, today0 + 18 * 3600, false, false, false},
        {"before the hours", 17, true, false, nov30, false, false, false},
        {"at the closing hour", 22, true, false, nov30, false, false, false},
        {"open offer still within keepHour", 19, true, true, today0 + 14 * 3600, true, false, false},
        {"open offer past keepHour closes", 19, true, true, today0 + 12 * 3600, false, false, false},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Clock::SetUtc(2026, 12, 27, c.localHour - 9, 30, 0);
        store.ready = c.ready;
        gd().timeOfferUse = c.use;
        gd().timeOfferStart = false;
        gd().usr.uLoc.timeOfferTime = c.oldtime;
        LocalHandler& h = server();
        h.usr.uExt.dwDay = 20261227;
        Send(20100);
        EXPECT_EQ(gd().timeOfferUse, c.wantUse);
        EXPECT_EQ(gd().timeOfferStart, c.wantStart);
        const std::int64_t now = today0 + c.localHour * 3600 + 30 * 60;
        EXPECT_EQ(gd().usr.uLoc.timeOfferTime, c.wantStamp ? now : c.oldtime);
    }
}

TEST_F(DailyAct, NoOfferOffItsDaysOfTheWeek) {
    gd().timeOffer.stDow = {1, 2};
    gd().timeOfferUse = true;
    server().usr.uExt.dwDay = 20261227;
    gd().usr.uLoc.timeOfferTime = 0;
    Send(20100);
    EXPECT_TRUE(gd().timeOfferUse) << "kept: Sunday is not an offer day";
}

TEST_F(DailyAct, LobbyEntryFilesTheDaysGiftsNextFrame) {
    gd().dGift = DownGiftData{{DownGiftItem{0, {RewardData{0, 100}}}}, {DownGiftItem{0, {RewardData{0, 1}}}}};
    LocalHandler& h = server();
    h.usr.uExt.dwDay = 20261227;
    Send(20100);
    EXPECT_EQ(gd().genGift.size(), 1u) << "no connection gift on a lobby entry";
    EXPECT_TRUE(h.usr.uLoc.gift.empty());
    e.RunFrames(1);
    ASSERT_EQ(h.usr.uLoc.gift.size(), 1u);
    EXPECT_EQ(h.usr.uLoc.gift[0].gid, 1);
    EXPECT_TRUE(gd().genGift.empty());
}

// One threshold for every level-up: experience reaching the need levels up once, the need unchanged.
struct ExpCase {
    const char* name;
    std::int64_t exp, nExp, set;
    bool want;
    int wantLev;
    std::int64_t wantExp;
};

TEST_F(DailyAct, GetExpLevelsUpOnceAtTheNeed) {
    const ExpCase cases[] = {
        {"unchanged", 40, 100, 40, false, 3, 40},
        {"below the need", 40, 100, 99, false, 3, 99},
        {"at the need", 40, 100, 100, true, 4, 0},
        {"far past the need, once", 40, 100, 350, true, 4, 250},
    };
    for (const ExpCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool cs : {true, false}) {
            LocalHandler& h = server();
            UserInfo& info = cs ? h.usr.uInfo : gd().usr.uInfo;
            info.lev = 3;
            info.exp = c.exp;
            info.nExp = c.nExp;
            EXPECT_EQ(h.GetExp(c.set, cs), c.want);
            EXPECT_EQ(info.lev, c.wantLev);
            EXPECT_EQ(info.exp, c.wantExp);
            EXPECT_EQ(info.nExp, c.nExp);
        }
    }
}

TEST_F(DailyAct, GetChipWritesTheChosenRecord) {
    LocalHandler& h = server();
    h.usr.uExt.chip = 1;
    gd().usr.uExt.chip = 2;
    h.GetChip(7, true);
    EXPECT_EQ(h.usr.uExt.chip, 7);
    EXPECT_EQ(gd().usr.uExt.chip, 2);
    h.GetChip(9, false);
    EXPECT_EQ(gd().usr.uExt.chip, 9);
    EXPECT_EQ(h.usr.uExt.chip, 7);
}

} // namespace
} // namespace Tarvo::Lib
