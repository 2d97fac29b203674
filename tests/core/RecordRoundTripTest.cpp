#include <gtest/gtest.h>

#include <string>

#include "core/AdData.h"
#include "core/AssetBundleInfo.h"
#include "core/AutoPopupSetting.h"
#include "core/BetSetting.h"
#include "core/BigwinInfo.h"
#include "core/BigwinSetting.h"
#include "core/BoostBoLevItem.h"
#include "core/BoostSetting.h"
#include "core/BoostStageInPopupSetting.h"
#include "core/BuyFirstInfo.h"
#include "core/BuyItemInfo.h"
#include "core/BuyItemSetting.h"
#include "core/BuyItemUIInfo.h"
#include "core/BuyNowSetting.h"
#include "core/BuySetting.h"
#include "core/ChipExchangeItem.h"
#include "core/ChipSetting.h"
#include "core/CoinSetting.h"
#include "core/CollectSetting.h"
#include "core/CommonSetting.h"
#include "core/CustomLayout.h"
#include "core/DailyMissionReward.h"
#include "core/DownGiftData.h"
#include "core/DownGiftItem.h"
#include "core/ExpSetting.h"
#include "core/JPSetting.h"
#include "core/JackpotTimeData.h"
#include "core/LevelUpSetting.h"
#include "core/LottoGameInfo.h"
#include "core/LuckyBoxSetting.h"
#include "core/MainMissionData.h"
#include "core/MissionData.h"
#include "core/MissionDataNew.h"
#include "core/MissionItemData.h"
#include "core/NetSyncSetting.h"
#include "core/NetworkSetting.h"
#include "core/NotiPopupData.h"
#include "core/NotiSetting.h"
#include "core/PaySetting.h"
#include "core/RateSetting.h"
#include "core/ReelSetting.h"
#include "core/RewardData.h"
#include "core/RoomClassSetting.h"
#include "core/ShopSetting.h"
#include "core/SocialPacket.h"
#include "core/SocialSend.h"
#include "core/SocialSetting.h"
#include "core/SocialUser.h"
#include "core/SpinData.h"
#include "core/SpinData1.h"
#include "core/SpinSetting.h"
#include "core/StageClass.h"
#include "core/StageGroupData.h"
#include "core/StageInItem.h"
#include "core/StageListData.h"
#include "core/StageListDataLocal.h"
#include "core/StageOrderData.h"
#include "core/StageRef.h"
#include "core/StageRefBonus.h"
#include "core/StageRefPlot.h"
#include "core/StageRefPlotFervo.h"
#include "core/StageRefPlotFervoBonus.h"
#include "core/StageSetting.h"
#include "core/StepData.h"
#include "core/TimeOfferSetting.h"
#include "core/TutorialSetting.h"
#include "core/UltraNoti.h"
#include "core/UrlSetting.h"
#include "core/UserMissionData.h"
#include "core/UsrVal.h"
#include "core/VIPData.h"
#include "core/VipSetting.h"
#include "core/WeeklyMissionData.h"
#include "core/WheelSetting.h"
#include "core/WinData.h"
#include "core/JsonFields.h"

using namespace Tarvo::Lib;

namespace {

// A record written and read back is the same record, and its text is the same text.
template <class T> void ExpectRoundTrip(const char* name) {
    const T record{};
    const auto text = JsonFields::ToJson(record).dump();
    const auto back = JsonFields::FromJson<T>(nlohmann::ordered_json::parse(text), name);
    ASSERT_TRUE(back) << name;
    EXPECT_EQ(*back, record) << name;
    EXPECT_EQ(JsonFields::ToJson(*back).dump(), text) << name;
}

} // namespace

TEST(DataRecords, EveryRecordRoundTripsItsDefaults) {
    ExpectRoundTrip<AdData>("AdData");
    ExpectRoundTrip<AssetBundleInfo>("AssetBundleInfo");
    ExpectRoundTrip<AutoPopupSetting>("AutoPopupSetting");
    ExpectRoundTrip<BetSetting>("BetSetting");
    ExpectRoundTrip<BigwinInfo>("BigwinInfo");
    ExpectRoundTrip<BigwinSetting>("BigwinSetting");
    ExpectRoundTrip<BoostBoLevItem>("BoostBoLevItem");
    ExpectRoundTrip<BoostSetting>("BoostSetting");
    ExpectRoundTrip<BoostStageInPopupSetting>("BoostStageInPopupSetting");
    ExpectRoundTrip<BuyFirstInfo>("BuyFirstInfo");
    ExpectRoundTrip<BuyItemInfo>("BuyItemInfo");
    ExpectRoundTrip<BuyItemSetting>("BuyItemSetting");
    ExpectRoundTrip<BuyItemUIInfo>("BuyItemUIInfo");
    ExpectRoundTrip<BuyNowSetting>("BuyNowSetting");
    ExpectRoundTrip<BuySetting>("BuySetting");
    ExpectRoundTrip<ChipExchangeItem>("ChipExchangeItem");
    ExpectRoundTrip<ChipSetting>("ChipSetting");
    ExpectRoundTrip<CoinSetting>("CoinSetting");
    ExpectRoundTrip<CollectSetting>("CollectSetting");
    ExpectRoundTrip<CommonSetting>("CommonSetting");
    ExpectRoundTrip<CustomLayout>("CustomLayout");
    ExpectRoundTrip<DailyMissionReward>("DailyMissionReward");
    ExpectRoundTrip<DownGiftData>("DownGiftData");
    ExpectRoundTrip<DownGiftItem>("DownGiftItem");
    ExpectRoundTrip<ExpSetting>("ExpSetting");
    ExpectRoundTrip<JPSetting>("JPSetting");
    ExpectRoundTrip<JackpotTimeData>("JackpotTimeData");
    ExpectRoundTrip<LevelUpSetting>("LevelUpSetting");
    ExpectRoundTrip<LottoGameInfo>("LottoGameInfo");
    ExpectRoundTrip<LuckyBoxSetting>("LuckyBoxSetting");
    ExpectRoundTrip<MainMissionData>("MainMissionData");
    ExpectRoundTrip<MissionData>("MissionData");
    ExpectRoundTrip<MissionDataNew>("MissionDataNew");
    ExpectRoundTrip<MissionItemData>("MissionItemData");
    ExpectRoundTrip<NetSyncSetting>("NetSyncSetting");
    ExpectRoundTrip<NetworkSetting>("NetworkSetting");
    ExpectRoundTrip<NotiPopupData>("NotiPopupData");
    ExpectRoundTrip<NotiSetting>("NotiSetting");
    ExpectRoundTrip<PaySetting>("PaySetting");
    ExpectRoundTrip<RateSetting>("RateSetting");
    ExpectRoundTrip<ReelSetting>("ReelSetting");
    ExpectRoundTrip<RewardData>("RewardData");
    ExpectRoundTrip<RoomClassSetting>("RoomClassSetting");
    ExpectRoundTrip<ShopSetting>("ShopSetting");
    ExpectRoundTrip<SocialPacket>("SocialPacket");
    ExpectRoundTrip<SocialSend>("SocialSend");
    ExpectRoundTrip<SocialSetting>("SocialSetting");
    ExpectRoundTrip<SocialUser>("SocialUser");
    ExpectRoundTrip<SpinData>("SpinData");
    ExpectRoundTrip<SpinData1>("SpinData1");
    ExpectRoundTrip<SpinSetting>("SpinSetting");
    ExpectRoundTrip<StageClass>("StageClass");
    ExpectRoundTrip<StageGroupData>("StageGroupData");
    ExpectRoundTrip<StageInItem>("StageInItem");
    ExpectRoundTrip<StageListData>("StageListData");
    ExpectRoundTrip<StageListDataLocal>("StageListDataLocal");
    ExpectRoundTrip<StageOrderData>("StageOrderData");
    ExpectRoundTrip<StageRef>("StageRef");
    ExpectRoundTrip<StageRefBonus>("StageRefBonus");
    ExpectRoundTrip<StageRefPlot>("StageRefPlot");
    ExpectRoundTrip<StageRefPlotFervo>("StageRefPlotFervo");
    ExpectRoundTrip<StageRefPlotFervoBonus>("StageRefPlotFervoBonus");
    ExpectRoundTrip<StageSetting>("StageSetting");
    ExpectRoundTrip<StepData>("StepData");
    ExpectRoundTrip<TimeOfferSetting>("TimeOfferSetting");
    ExpectRoundTrip<TutorialSetting>("TutorialSetting");
    ExpectRoundTrip<UltraNoti>("UltraNoti");
    ExpectRoundTrip<UrlSetting>("UrlSetting");
    ExpectRoundTrip<UserMissionData>("UserMissionData");
    ExpectRoundTrip<UsrVal>("UsrVal");
    ExpectRoundTrip<VIPData>("VIPData");
    ExpectRoundTrip<VipSetting>("VipSetting");
    ExpectRoundTrip<WeeklyMissionData>("WeeklyMissionData");
    ExpectRoundTrip<WheelSetting>("WheelSetting");
    ExpectRoundTrip<WinData>("WinData");
}
