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

// The dormant socket act client's own protocol: many numbers are the in-app server's, some with other
// meanings (its 10000 settles an engine-v1 stage's spin batch). A variant is asked for by its own number
// and goes out under the act it names, with a flag of its own.
inline constexpr int kSockActBonusStep = 1000;        // a bonus step of an engine-v1 stage
inline constexpr int kSockActJackpotRedist = 1040;    // the jackpot's redistributed save money (reply only)
inline constexpr int kSockActBonusStart = 1050;       // the bonus start; the reply sets the retrigger limit
inline constexpr int kSockActWinCoin = 2000;          // a win's coins
inline constexpr int kSockActJackpotWon = 2040;       // a jackpot won, with its grade step
inline constexpr int kSockActJackpotWonBase = 2041;   // variant of 2040: step 0, no grade flag
inline constexpr int kSockActCollectWin = 2050;       // a collected win
inline constexpr int kSockActCollectWinFlag = 2051;   // variant of 2050 with the collect flag
inline constexpr int kSockActJackpotStep = 3040;      // reply read without effect
inline constexpr int kSockActBigBonus = 5000;         // a forced big-bonus result (reply only)
inline constexpr int kSockActBigBonusAlt = 5050;      // the same, from the other bonus (reply only)
inline constexpr int kSockActFeatureCoin = 6000;      // a feature's coins
inline constexpr int kSockActSpinBatch = 10000;       // settles the open spin batch of an engine-v1 stage
inline constexpr int kSockActRoomData = 10100;        // the room's stage data text
inline constexpr int kSockActRoomState = 10200;       // the periodic room state
inline constexpr int kSockActNotices = 10500;         // the periodic notices
inline constexpr int kSockActBetRates = 11100;        // the bet class; the reply brings the room's rates
inline constexpr int kSockActMainMission = 14000;     // the main missions' progress
inline constexpr int kSockActMissionStep = 14200;     // a mission step
inline constexpr int kSockActMissionReward = 14500;   // a mission reward
inline constexpr int kSockActDailyMissions = 14700;   // the day's missions
inline constexpr int kSockActChipToday = 17000;       // the chips and today's chip count
inline constexpr int kSockActJpBid = 17100;           // a jackpot-time bid
inline constexpr int kSockActJpBidPopup = 17200;      // the jackpot-time bid popup
inline constexpr int kSockActJpStanding = 17300;      // the player's jackpot-time standing
inline constexpr int kSockActJpGiveUp = 17400;        // gives the jackpot-time bid up
inline constexpr int kSockActJpTimeStart = 17700;     // a jackpot time starts (reply only)
inline constexpr int kSockActJpTimeTop = 17800;       // a new jackpot-time top (reply only)
inline constexpr int kSockActJpTimeEnd = 17900;       // a jackpot time ends (reply only)
inline constexpr int kSockActRoomIn = 19000;          // enters a machine room
inline constexpr int kSockActRoom19100 = 19100;       // room request without data
inline constexpr int kSockActRoom19200 = 19200;       // room request without data
inline constexpr int kSockActRoomUserIn = 19800;      // a player entered the room (reply only)
inline constexpr int kSockActRoomUserOut = 19900;     // a player left the room (reply only)
inline constexpr int kSockActLobbyState = 20000;      // the lobby state after the game data
inline constexpr int kSockActLobbyCoin = 20100;       // coins at a lobby entry
inline constexpr int kSockActLevelCoin = 20200;       // level, experience and coins
inline constexpr int kSockActPortrait = 20500;        // the portrait
inline constexpr int kSockActName = 20600;            // the name
inline constexpr int kSockActVipExp = 20700;          // the VIP experience
inline constexpr int kSockActVipExpLocal = 20701;     // variant of 20700 without the store update
inline constexpr int kSockActVipChip = 20800;         // the VIP chips of the day
inline constexpr int kSockActShopOpen = 20900;        // the shop opens
inline constexpr int kSockActCollectCoin = 21000;     // the timed collect's coins
inline constexpr int kSockActCollectTime = 21010;     // the timed collect's time
inline constexpr int kSockActStage21120 = 21120;      // stage request without data
inline constexpr int kSockActLotto = 21200;           // the lotto board's result
inline constexpr int kSockActUserData = 21510;        // the player data
inline constexpr int kSockActUserDataLocal = 21511;   // variant of 21510 for the local update
inline constexpr int kSockActGiftCount = 21600;       // the gift count (reply only)
inline constexpr int kSockActGiftList = 21700;        // the gift box
inline constexpr int kSockActGiftCollect = 21800;     // collects a gift
inline constexpr int kSockActGiftDelete = 21801;      // variant of 21800 that deletes the gift
inline constexpr int kSockActGiftCollectAll = 21900;  // collects every gift (reply only)
inline constexpr int kSockActFacebookUser = 22000;    // the Facebook player
inline constexpr int kSockActLobbyCoinLocal = 22101;  // variant of 20100 without the store update
inline constexpr int kSockActFriends = 22200;         // the friends' levels and names
inline constexpr int kSockActLevelCoinLocal = 22201;  // variant of 20200 without the store update
inline constexpr int kSockActGiftSend = 22400;        // sends a friend a gift
inline constexpr int kSockActFacebookName = 22600;    // the Facebook name
inline constexpr int kSockAct26000 = 26000;           // request without data
inline constexpr int kSockActClassSelect = 29000;     // the room class select
inline constexpr int kSockActStageData = 29100;       // the stage's data for a room class
inline constexpr int kSockActStageUnlock = 29600;     // unlocks a stage with chips
inline constexpr int kSockActStageBuyList = 29700;    // the bought stages
inline constexpr int kSockActLogin = 30000;           // the login with the device and Facebook identity
inline constexpr int kSockActChannelIn = 30100;       // enters a channel
inline constexpr int kSockActChannelInIdle = 30101;   // variant of 30100 with state 0
inline constexpr int kSockActExitThisAnswer = 30110;  // the answer to "logged in elsewhere"
inline constexpr int kSockActChannelList = 30500;     // the channel list
inline constexpr int kSockActChannelMove = 30600;     // moves to the channel the server names
inline constexpr int kSockActLobbyData = 31000;       // the game data
inline constexpr int kSockActTokenExchange = 31100;   // exchanges the Facebook token
inline constexpr int kSockActReconnect = 32000;       // the reconnect after a resume
inline constexpr int kSockActExit = 37100;            // the app quits
inline constexpr int kSockActMaintenance = 38000;     // maintenance (reply only)
inline constexpr int kSockActLoggedElsewhere = 38110; // logged in elsewhere (reply only)
inline constexpr int kSockActConnState = 40000;       // the connection state (reply only)
inline constexpr int kSockActOverlap = 41000;         // the overlap check
inline constexpr int kSockActOverlapIdle = 42000;     // variant of 41000 with state 0
inline constexpr int kSockActPurchase = 97000;        // a store purchase
inline constexpr int kSockActProductType = 99100;     // a product type
inline constexpr int kSockActLottoPurchase = 99200;   // a bought lotto board
inline constexpr int kSockActLuckyBox = 99500;        // the lucky box (reply only)

} // namespace Tarvo::Lib
