#pragma once
// Every act the game sends to its in-app server: a requester sets GlobalData.actID to one of these and
// raises EvNet_Send; the server settles it by the number and the reply comes back under the same number.
// The values are the wire numbers: the handlers' own names (F_11000, R11000) and logs use them.

namespace Tarvo::Lib {

// The stage's room, spin batch and levels; settled by the stage act handler of the stage being played.
inline constexpr int kActRoomIn = 10000;         // room in: the room's bet, experience and boost rates
inline constexpr int kActRoomPlayerIn = 10100;   // the player's room with the player entering it; no stage sends it
inline constexpr int kActRoomOut = 10200;        // room out
inline constexpr int kActRoomInfo = 10300;       // the player's room alone; no stage sends it
inline constexpr int kActRoomNotices = 10800;    // the room's notices; answered with none
inline constexpr int kActSpinBatch = 11000;      // settles the open spin batch: coins, experience, boost points
inline constexpr int kActFreeSpinTotal = 11100;  // settles a free-spin run's (or respin's) total
inline constexpr int kActLevelUp = 11200;        // the player level-up, with the stage's share of it
inline constexpr int kActStageLevelUp = 11400;   // the stage level-up
inline constexpr int kActPlotCoin = 11500;       // a plot's or a room gift's coin award, by kind
inline constexpr int kActBoostSpin = 11600;      // uses the boost spins of one spin
inline constexpr int kActBetClass = 11800;       // the bet-class change
inline constexpr int kActValueSet = 14000;       // sets one player value or resets the room's pools
inline constexpr int kActBigBonusSelect = 15000; // the big bonus's money and whether the big bonus comes
inline constexpr int kActBigBonusEnd = 15100;    // pays the big bonus's win out of its money
inline constexpr int kActBonusSelect = 15200;    // the money of a bonus step
inline constexpr int kActBonusCoin = 15300;      // pays a bonus game's win out of its money
inline constexpr int kActPlotDraw = 16002;       // the stage-200 plot's money and result draws
inline constexpr int kActBonusMultiple = 16003;  // a bonus step's money times its multiple; not dispatched
inline constexpr int kActJackpot = 16004;        // stage 400's jackpot: grade values, a won grade's coins
inline constexpr int kActBonusWheel = 16005;     // stage 500's multi-bonus wheel: draw, step coins, end
inline constexpr int kActPlotCollect = 16007;    // the stage-700 plot's coin and experience collects
inline constexpr int kActPlotPick = 16008;       // the stage-800 plot's picks and stored coins
inline constexpr int kActPlotCounter = 16011;    // writes the first counter of a plot's stage state

// Raised by the stage; the in-app server settles none of them, they fall through its dispatch.
inline constexpr int kActBonusStart = 1050;       // stage 500's bonus game starts; no reply
inline constexpr int kActJackpotWon = 2040;       // a jackpot of grade mini or above is won
inline constexpr int kActJackpotBid = 17100;      // bids chips for the timed jackpot
inline constexpr int kActJackpotBidPopup = 17200; // asks for the timed jackpot's bid popup
inline constexpr int kActJackpotStanding = 17300; // asks for the timed jackpot's prize and top bid
inline constexpr int kActJackpotGiveUp = 17400;   // gives up the player's bid

// Sent by the common popup when the player leaves after another login or quits; no server settles them.
inline constexpr int kActSocketLoginExit = 30100; // the other-login panel closed, after act 30000
inline constexpr int kActSocketAppExit = 30101;   // the app quits, after act 30000
inline constexpr int kActLoginExit = 41000;       // the other-login panel closed
inline constexpr int kActAppExit = 42000;         // the app quits

// The lobby table; settled by the in-app server's lobby acts, whatever is being played.
inline constexpr int kActGaugeChip = 19000;         // the chip a stage's full gauge earns
inline constexpr int kActLogin = 20000;             // the title's login: the day's wheel, VIP points, gifts
inline constexpr int kActLobbyEntry = 20100;        // each lobby entry: as the login, and the timed offer
inline constexpr int kActCollect = 20200;           // the timed collect, daily VIP coins, mission reward steps
inline constexpr int kActRateReward = 20210;        // the rate-us reward
inline constexpr int kActMissionExp = 20300;        // the experience of a completed mission item
inline constexpr int kActMiniGameStart = 20400;     // starts the lotto board or draws the boost wheel
inline constexpr int kActMiniGameEnd = 20500;       // settles the lotto board, the daily or the boost wheel
inline constexpr int kActEmpty20800 = 20800;        // kept empty: its reply stays failed
inline constexpr int kActStageEntry = 21100;        // stage entry: the server's stage copy and stage info
inline constexpr int kActChipUnlock = 21200;        // unlocks a stage above the player's level with chips
inline constexpr int kActChipUnlockEnd = 21300;     // drops a stage's chip unlock once the level reaches it
inline constexpr int kActPortrait = 22000;          // the portrait, mirrored into the server's copy
inline constexpr int kActName = 22200;              // the name, mirrored into the server's copy
inline constexpr int kActFirstBuyRenew = 23000;     // renews the first-purchase flags
inline constexpr int kActBoostLevelGap = 23100;     // the boost level gap, into the server's copy
inline constexpr int kActLuckyBoxDay = 23200;       // a new lucky-box day when one is due
inline constexpr int kActChipExchange = 23400;      // exchanges chips for coins
inline constexpr int kActAdReward = 23600;          // the rewarded advert's coins
inline constexpr int kActVipLevelUp = 23700;        // the VIP level-up
inline constexpr int kActMissionProgress = 24000;   // progress on a mission item
inline constexpr int kActGiftFile = 25500;          // files the gifts made on the device
inline constexpr int kActGiftList = 25600;          // the gift box
inline constexpr int kActGiftCollect = 25700;       // collects gifts
inline constexpr int kActEmpty29000 = 29000;        // kept empty: its reply stays failed
inline constexpr int kActEmpty30000 = 30000;        // kept empty: its reply stays failed
inline constexpr int kActEmpty31000 = 31000;        // kept empty: its reply stays failed
inline constexpr int kActPurchase = 95000;          // credits a store purchase: coins, boosts, offers
inline constexpr int kActBuyMiniGame = 95200;       // a bought mini-game, kept as an owned item
inline constexpr int kActBoughtMiniGameEnd = 95400; // pays a bought mini-game when it ends

} // namespace Tarvo::Lib
