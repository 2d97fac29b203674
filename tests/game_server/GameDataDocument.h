#pragma once
// A small game data document: three room classes, four bet classes, a VIP table of three entries, a timed
// offer, two stages, a stage order with an entry for a stage the list lacks, and the day's missions.

#include <string>

#include "core/json/JsonText.h"
#include <nlohmann/json.hpp>

namespace Tarvo::Lib::testing {

inline nlohmann::ordered_json SmallGameData() {
    return JsonText::Parse(R"({
  "opt": {
    "analytics": {"sCnt": 15, "nsCnt": 25, "gameLog": "log.example", "gameLogPort": 9999},
    "common": {"baseLevel": 20, "lineSpacing": 1.5, "bottomPlay": {"a": [[1, 2], [3, 4]], "v": [2, 2]}},
    "bigWin": {"rate": {"a": [20, 10, 5], "v": [3]}, "autoCloseTi": 7},
    "levelUp": {"autoClose": true, "autoCloseTi": 2, "rewardCoin": 60},
    "collect": {"ti": 900, "coin": 5000, "changeTi": 1.5, "totalCnt": 5},
    "netSync": {"syncSpinCnt": 30, "syncTotalBet": 6, "noInputTi": 300},
    "roomClass": {"openLev": {"a": [1, 10, 30], "v": [3]}},
    "vip": {"dailyPoint": 5, "exp": {"a": [100, 300, 900], "v": [3]},
            "reward": {"a": [{"dailyCoin": 1, "dailyChip": 2, "dailyWheel": 1.5}], "v": [1]}},
    "coin": {"newUserCoin": 500000},
    "boost": {"rate": {"a": [[1, 2, 3, 4], [10, 20, 30, 40], [100, 200, 300, 400]], "v": [3, 4]},
              "useBoCnt": {"a": [[1, 1, 2, 2], [1, 2, 2, 3], [2, 3, 4, 5]], "v": [3, 4]},
              "boFirstSize": 20, "newBoPoint": 3000, "newBoLevGap": 4,
              "stageIn": {"inCnt": 3, "dayCnt": 2, "first": 1}},
    "dailyWheel": {"coinSlot": {"a": [10, 20, 30], "v": [3]}, "selCnt": {"a": [1, 1, 1], "v": [3]},
                   "initSelCnt": {"a": [5, 3, 1], "v": [3]}},
    "goldWheel": {"selCnt": {"a": [2, 2], "v": [2]}},
    "luckyBox": {"todayMaxCnt": 3, "selCnt": {"a": [4, 4, 2], "v": [3]}},
    "chip": {"dailyMax": 2, "newUserChip": 30},
    "bet": {"rate": {"a": [[1, 2, 4, 8], [10, 20, 40, 80], [100, 200, 400, 800]], "v": [3, 4]}},
    "exp": {"rate": {"a": [[1, 2, 3, 4], [2, 3, 4, 5], [3, 4, 5, 6]], "v": [3, 4]}, "nextRate": 1},
    "stage": {"unLockBuyCnt": 150, "maintenanceDay": 3},
    "timeOffer": {"stDow": {"a": [0, 1, 2, 3, 4, 5, 6], "v": [7]}, "stHour": 0, "enHour": 24, "keepHour": 6}
  },
  "stageInfo": [
    {"sNo": 100, "line": 25, "maxLev": 10, "unLockLev": 5, "sNextExp": 1000, "capacity": 5},
    {"sNo": 200, "line": 40, "maxLev": 20, "unLockLev": 15, "sNextExp": 2000}
  ],
  "bundle": {
    "lobby": {"sNo": 0, "ver": 3, "url": "lobby.bundle"},
    "stage": [{"sNo": 200, "ver": 2}, {"sNo": 300, "ver": 1}],
    "stageOrder": [{"sNo": 100, "play": 1, "pLev": 30, "state": 5}, {"sNo": 200, "play": 0, "pLev": 12},
                   {"sNo": 900, "play": 1, "pLev": 3}]
  }
})");
}

} // namespace Tarvo::Lib::testing
