#include <gtest/gtest.h>

#include <string>

#include "core/json/JsonFields.h"
#include "core/json/JsonText.h"
#include "core/records/analytics/AdData.h"
#include "core/records/mission/DailyMissionReward.h"
#include "core/records/mission/MainMissionData.h"
#include "core/records/mission/MissionData.h"
#include "core/records/mission/MissionDataNew.h"
#include "core/records/mission/MissionItemData.h"
#include "core/records/mission/StepData.h"
#include "core/records/mission/UserMissionData.h"
#include "core/records/mission/WeeklyMissionData.h"
#include "core/records/notice/BigwinInfo.h"
#include "core/records/notice/NotiPopupData.h"
#include "core/records/notice/UltraNoti.h"
#include "core/records/notice/WinData.h"
#include "core/records/reward/DownGiftData.h"
#include "core/records/reward/DownGiftItem.h"
#include "core/records/reward/LottoGameInfo.h"
#include "core/records/reward/RewardData.h"
#include "core/records/social/SocialPacket.h"
#include "core/records/social/SocialSend.h"
#include "core/records/social/SocialUser.h"
#include "core/records/stage/AssetBundleInfo.h"
#include "core/records/stage/JackpotTimeData.h"
#include "core/records/stage/SpinData.h"
#include "core/records/stage/SpinData1.h"
#include "core/records/stage/StageClass.h"
#include "core/records/stage/StageGroupData.h"
#include "core/records/stage/StageInItem.h"
#include "core/records/stage/StageListData.h"
#include "core/records/stage/StageListDataLocal.h"
#include "core/records/stage/StageOrderData.h"
#include "core/records/stage/StageRef.h"
#include "core/records/stage/StageRefBonus.h"
#include "core/records/stage/StageRefPlot.h"
#include "core/records/stage/StageRefPlotFervo.h"
#include "core/records/stage/StageRefPlotFervoBonus.h"
#include "core/records/user/UsrVal.h"
#include "core/records/user/VIPData.h"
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

using namespace Tarvo::Lib;

namespace {

// A record written and read back is the same record, and its text is the same text.
template <class T>
void ExpectRoundTrip(const char* name) {
    const T record{};
    const auto text = JsonFields::ToJson(record).dump();
    const auto back = JsonFields::FromJson<T>(JsonText::Parse(text), name);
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
