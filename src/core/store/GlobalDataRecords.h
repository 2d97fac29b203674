#pragma once
// What the global store holds by value behind its members of record and setting types: the player and
// stage records, the settings records of the game data, missions, notices and analytics. The store's
// own sources make it, and the game-data readers, which fill every setting, include it whole; everyone
// else reaches a member through GlobalData and includes that member's own record or setting header.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/containers/ImageArrayDictionary.h"
#include "core/containers/ImageDictionary.h"
#include "core/json/RecordMap.h"
#include "core/records/analytics/AdData.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/analytics/CoinAnalyticsData.h"
#include "core/records/mission/DailyMissionReward.h"
#include "core/records/mission/MainMissionData.h"
#include "core/records/mission/MissionData.h"
#include "core/records/mission/MissionDataNew.h"
#include "core/records/mission/UserMissionData.h"
#include "core/records/mission/WeeklyMissionData.h"
#include "core/records/notice/NotiPopupData.h"
#include "core/records/notice/UltraNoti.h"
#include "core/records/notice/WinData.h"
#include "core/records/reward/DownGiftData.h"
#include "core/records/reward/LottoGameInfo.h"
#include "core/records/social/FriendData.h"
#include "core/records/social/SocialPacket.h"
#include "core/records/stage/AssetBundleInfo.h"
#include "core/records/stage/JackpotTimeData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/stage/StageOrderData.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/records/user/UsrVal.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/settings/BetSetting.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/BoostBoLevItem.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/BoostStageInPopupSetting.h"
#include "core/settings/BuyFirstInfo.h"
#include "core/settings/BuyItemInfo.h"
#include "core/settings/BuyItemSetting.h"
#include "core/settings/BuyItemUIInfo.h"
#include "core/settings/BuyNowSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/ChipExchangeItem.h"
#include "core/settings/ChipSetting.h"
#include "core/settings/CoinSetting.h"
#include "core/settings/CollectSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/CustomLayout.h"
#include "core/settings/ExpSetting.h"
#include "core/settings/JPSetting.h"
#include "core/settings/LevelUpSetting.h"
#include "core/settings/LuckyBoxSetting.h"
#include "core/settings/NetSyncSetting.h"
#include "core/settings/NetworkSetting.h"
#include "core/settings/NotiSetting.h"
#include "core/settings/PaySetting.h"
#include "core/settings/RateSetting.h"
#include "core/settings/ReelSetting.h"
#include "core/settings/RoomClassSetting.h"
#include "core/settings/ShopSetting.h"
#include "core/settings/SocialSetting.h"
#include "core/settings/SpinSetting.h"
#include "core/settings/StageSetting.h"
#include "core/settings/TimeOfferSetting.h"
#include "core/settings/TutorialSetting.h"
#include "core/settings/UrlSetting.h"
#include "core/settings/VipSetting.h"
#include "core/settings/WheelSetting.h"
#include "engine/render/Sprite.h"
#include "platform/services/PurchaseService.h"

namespace Tarvo::Lib {

struct GlobalDataRecords {
    User usr;
    std::optional<User> qUser;
    std::map<int, UserStageData> userStageData;
    RecordMap<std::string, FriendData> friends;
    engine::Sprite defaultPortrait, fbPortrait, userPortrait;
    std::vector<GiftInfo> genGift;
    std::optional<platform::StoreProduct> currentProduct;
    nlohmann::ordered_json netReceived;
    std::optional<StageListData> selectedStage;
    std::map<int, StageListData> stageInfo;
    std::vector<StageOrderData> stageOrder;
    std::map<std::string, JackpotTimeData> jackpotTimeStages;
    BetSetting bet;
    BigwinSetting bigWin;
    AutoPopupSetting bonus;
    BoostSetting boost;
    WheelSetting boostWheel;
    ChipSetting chip;
    CoinSetting coin;
    CollectSetting collect;
    CommonSetting common;
    WheelSetting dailyWheel;
    ExpSetting exp;
    AutoPopupSetting fs;
    LottoGameInfo goldLotto;
    WheelSetting goldWheel;
    std::optional<LevelUpSetting> levelUp = LevelUpSetting{};
    LottoGameInfo lotto;
    LuckyBoxSetting luckyBox;
    NetSyncSetting netSync;
    NetworkSetting network;
    NotiSetting noti;
    JPSetting jpSetting;
    ReelSetting reel;
    ShopSetting shopSetting;
    RoomClassSetting roomClass;
    SpinSetting spin;
    StageSetting stage;
    SocialSetting socialSetting;
    TutorialSetting tutorial;
    VipSetting vip;
    BuySetting sPackBuy;
    BuyNowSetting buyNow;
    RateSetting evaluation;
    TimeOfferSetting timeOffer;
    std::optional<CustomLayout> topLayout, lobbyLayout, bottomLayout;
    std::optional<DownGiftData> dGift;
    std::optional<AssetBundleInfo> adBundleInfo, lobbyBundleInfo, lobbyIconBundleInfo, langpackBundleInfo,
        currentAdBundleInfo, currentLobbyBundleInfo, currentLobbyIconBundleInfo;
    std::vector<AdData> adData;
    std::vector<MainMissionData> mainMission;
    std::vector<MissionData> dailyTotalMissions;
    std::vector<std::vector<MissionData>> dailyMissions;
    std::optional<MissionData> dailyTotalMission;
    std::vector<MissionData> dailyMission;
    std::vector<MissionData> currentMainMission;
    std::optional<MissionData> currentMissionold;
    std::vector<WeeklyMissionData> mission;
    DailyMissionReward dailyMissionRewards;
    std::map<int, MissionDataNew> dailyMissionData;
    std::map<int, UserMissionData> uMissionStage, uMission;
    UltraNoti ultraNoti;
    std::vector<WinData> noticeData, noticePlayed;
    std::vector<NotiPopupData> notiReceived, notiPlayed;
    std::vector<SocialPacket> socialSends;
    std::vector<UsrVal> roomInfo;
    std::optional<UsrVal> newUser, delUser;
    std::optional<CoinAnalyticsData> udpCoinData;
    BoAnalyticsData udpBoData;
    nlohmann::ordered_json allinudpobj = nlohmann::ordered_json::object(),
                           allinjsonobj = nlohmann::ordered_json::object(),
                           buyudpobj = nlohmann::ordered_json::object(), adudpobj = nlohmann::ordered_json::object(),
                           bodetail = nlohmann::ordered_json::object(), boudpobj = nlohmann::ordered_json::object();
    ImageDictionary iconSpr;
    ImageArrayDictionary tipSprites;
};

} // namespace Tarvo::Lib
