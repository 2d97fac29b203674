/*
 * Pins each listed act constant to a number written out by hand and checks that no two of them are
 * equal. One table feeds both tests, so a new row is covered by both at once, while a constant
 * without a row is covered by neither.
 */
#include "core/events/ActId.h"

#include <gtest/gtest.h>

#include <set>

using namespace Tarvo::Lib;

namespace {

struct Case {
    // Filled from the constant itself, so it follows any change made in the header.
    int act;
    // Must stay a typed literal: taken from the constant, it would change along with it and the
    // comparison could not fail.
    int wire;
    // Used only in failure messages. Nothing compares it with the constant's spelling, so a rename
    // has to be carried over by hand.
    const char* name;
};

// The wire numbers, stated on purpose: the in-app server and the replies go by them.
const Case kCases[] = {
    {kActRoomIn, 10000, "kActRoomIn"},
    {kActRoomPlayerIn, 10100, "kActRoomPlayerIn"},
    {kActRoomOut, 10200, "kActRoomOut"},
    {kActRoomInfo, 10300, "kActRoomInfo"},
    {kActRoomNotices, 10800, "kActRoomNotices"},
    {kActSpinBatch, 11000, "kActSpinBatch"},
    {kActFreeSpinTotal, 11100, "kActFreeSpinTotal"},
    {kActLevelUp, 11200, "kActLevelUp"},
    {kActStageLevelUp, 11400, "kActStageLevelUp"},
    {kActPlotCoin, 11500, "kActPlotCoin"},
    {kActBoostSpin, 11600, "kActBoostSpin"},
    {kActBetClass, 11800, "kActBetClass"},
    {kActValueSet, 14000, "kActValueSet"},
    {kActBigBonusSelect, 15000, "kActBigBonusSelect"},
    {kActBigBonusEnd, 15100, "kActBigBonusEnd"},
    {kActBonusSelect, 15200, "kActBonusSelect"},
    {kActBonusCoin, 15300, "kActBonusCoin"},
    {kActPlotDraw, 16002, "kActPlotDraw"},
    {kActBonusMultiple, 16003, "kActBonusMultiple"},
    {kActJackpot, 16004, "kActJackpot"},
    {kActBonusWheel, 16005, "kActBonusWheel"},
    {kActPlotCollect, 16007, "kActPlotCollect"},
    {kActPlotPick, 16008, "kActPlotPick"},
    {kActPlotCounter, 16011, "kActPlotCounter"},
    {kActBonusStart, 1050, "kActBonusStart"},
    {kActJackpotWon, 2040, "kActJackpotWon"},
    {kActJackpotBid, 17100, "kActJackpotBid"},
    {kActJackpotBidPopup, 17200, "kActJackpotBidPopup"},
    {kActJackpotStanding, 17300, "kActJackpotStanding"},
    {kActJackpotGiveUp, 17400, "kActJackpotGiveUp"},
    {kActSocketLoginExit, 30100, "kActSocketLoginExit"},
    {kActSocketAppExit, 30101, "kActSocketAppExit"},
    {kActLoginExit, 41000, "kActLoginExit"},
    {kActAppExit, 42000, "kActAppExit"},
    {kActGaugeChip, 19000, "kActGaugeChip"},
    {kActLogin, 20000, "kActLogin"},
    {kActLobbyEntry, 20100, "kActLobbyEntry"},
    {kActCollect, 20200, "kActCollect"},
    {kActRateReward, 20210, "kActRateReward"},
    {kActMissionExp, 20300, "kActMissionExp"},
    {kActMiniGameStart, 20400, "kActMiniGameStart"},
    {kActMiniGameEnd, 20500, "kActMiniGameEnd"},
    {kActEmpty20800, 20800, "kActEmpty20800"},
    {kActStageEntry, 21100, "kActStageEntry"},
    {kActChipUnlock, 21200, "kActChipUnlock"},
    {kActChipUnlockEnd, 21300, "kActChipUnlockEnd"},
    {kActPortrait, 22000, "kActPortrait"},
    {kActName, 22200, "kActName"},
    {kActFirstBuyRenew, 23000, "kActFirstBuyRenew"},
    {kActBoostLevelGap, 23100, "kActBoostLevelGap"},
    {kActLuckyBoxDay, 23200, "kActLuckyBoxDay"},
    {kActChipExchange, 23400, "kActChipExchange"},
    {kActAdReward, 23600, "kActAdReward"},
    {kActVipLevelUp, 23700, "kActVipLevelUp"},
    {kActMissionProgress, 24000, "kActMissionProgress"},
    {kActGiftFile, 25500, "kActGiftFile"},
    {kActGiftList, 25600, "kActGiftList"},
    {kActGiftCollect, 25700, "kActGiftCollect"},
    {kActEmpty29000, 29000, "kActEmpty29000"},
    {kActEmpty30000, 30000, "kActEmpty30000"},
    {kActEmpty31000, 31000, "kActEmpty31000"},
    {kActPurchase, 95000, "kActPurchase"},
    {kActBuyMiniGame, 95200, "kActBuyMiniGame"},
    {kActBoughtMiniGameEnd, 95400, "kActBoughtMiniGameEnd"},
};

} // namespace

TEST(ActId, NamesKeepTheirWireNumbers) {
    // EXPECT lets the loop go on after a mismatch, so one run lists every changed number. The
    // order of rows does not matter: kActBonusStart with 1050 stands after 16011.
    for (const auto& c : kCases) EXPECT_EQ(c.act, c.wire) << c.name;
}

TEST(ActId, NoTwoNamesShareANumber) {
    std::set<int> seen;
    // insert gives false in second when the number is already in the set, so the later row of a
    // clashing pair is the one named. If kActLogin became 20100, its own row would pass here and
    // kActLobbyEntry would fail, while the test above would name kActLogin.
    for (const auto& c : kCases) EXPECT_TRUE(seen.insert(c.act).second) << c.name;
}
