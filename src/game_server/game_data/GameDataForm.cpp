#include "game_server/game_data/GameDataForm.h"

#include <string>
#include <vector>

#include "core/json/JsonFields.h"
#include "core/json/RecordMap.h"
#include "core/records/analytics/AdData.h"
#include "core/records/mission/WeeklyMissionData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/stage/StageOrderData.h"
#include "core/settings/BuySetting.h"
#include "core/settings/UrlSetting.h"
#include "core/store/GlobalData.h"
#include "engine/base/Clock.h"

namespace Tarvo::Lib {

namespace {

void ReadStageList(const GameDataReader& doc, GlobalData& gd) {
    std::vector<StageListData> list;
    if (!doc.Value("stageInfo", list)) return;
    gd.stageInfo.clear();
    for (const StageListData& stage : list) {
        if (!gd.stageInfo.emplace(stage.sNo, stage).second) {
            doc.Stop("stageInfo", ": stage " + std::to_string(stage.sNo) + " listed twice");
        }
    }
}

void ReadShop(const GameDataReader& doc, GlobalData& gd, const GameDataForm& form) {
    if (!doc.Has(form.shopKey)) return;
    const GameDataReader shop = doc.Group(form.shopKey);
    shop.Record("pay", gd.sPackBuy.pay);
    if (form.shopNeedsPay && !gd.sPackBuy.pay) doc.Stop(form.shopKey, ": the shop has no pay table");
    if (form.onShopPay && gd.sPackBuy.pay) form.onShopPay(*gd.sPackBuy.pay);
    if (shop.Has("url")) {
        if (!gd.sPackBuy.url) gd.sPackBuy.url = UrlSetting{};
        shop.Group("url").Fields(*gd.sPackBuy.url);
    }
}

void ReadMission(const GameDataReader& doc, GlobalData& gd, const GameDataForm& form) {
    std::vector<WeeklyMissionData> week;
    if (!doc.Value("mission", week)) return;
    gd.mission = std::move(week);
    const int dow = form.missionDay == GameDataForm::MissionDay::Utc ? engine::Clock::UtcNow().weekday
                                                                     : engine::Clock::LocalNow().weekday;
    if (static_cast<std::size_t>(dow) >= gd.mission.size()) {
        doc.Stop("mission", ": no missions for day " + std::to_string(dow) + " of the week");
    }
    const WeeklyMissionData& today = gd.mission[static_cast<std::size_t>(dow)];
    gd.dailyMissionRewards = today.info.value_or(DailyMissionReward{});
    for (const MissionDataNew& m : today.val) gd.dailyMissionData[m.sNo] = m;
}

void ReadStageOrder(const GameDataReader& b, GlobalData& gd, GameDataForm::StageOrder form) {
    if (!b.Value("stageOrder", gd.stageOrder)) return;
    for (const StageOrderData& order : gd.stageOrder) {
        auto it = gd.stageInfo.find(order.sNo);
        if (it == gd.stageInfo.end()) continue;
        it->second.state = order.state;
        if (form == GameDataForm::StageOrder::AfterBundles) it->second.unLockLev = order.play == 1 ? 1 : order.pLev;
    }
}

void ReadBundles(const GameDataReader& doc, GlobalData& gd, const GameDataForm& form) {
    if (!doc.Has("bundle")) return;
    const GameDataReader b = doc.Group("bundle");
    b.Record("ad", gd.adBundleInfo);
    b.Value("adData", gd.adData);
    b.Record("lobby", gd.lobbyBundleInfo);
    b.Record("lobbyIcon", gd.lobbyIconBundleInfo);
    if (form.stageOrder == GameDataForm::StageOrder::BeforeBundlesStateOnly) ReadStageOrder(b, gd, form.stageOrder);
    std::vector<AssetBundleInfo> stages;
    if (b.Value("stage", stages)) {
        for (const AssetBundleInfo& bundle : stages) {
            auto it = gd.stageInfo.find(bundle.sNo);
            if (it != gd.stageInfo.end()) {
                it->second.bundle = bundle;
            } else {
                StageListData entry;
                entry.sNo = bundle.sNo;
                entry.bundle = bundle;
                gd.stageInfo.emplace(bundle.sNo, entry);
            }
        }
    }
    if (form.stageOrder == GameDataForm::StageOrder::AfterBundles) ReadStageOrder(b, gd, form.stageOrder);
}

} // namespace

void ReadGameDataDocument(const nlohmann::ordered_json& token, GlobalData& gd, const GameDataForm& form) {
    const GameDataReader doc(token, "gData");
    if (form.readOpt && doc.Has("opt")) form.readOpt(doc.Group("opt"));
    if (form.readPlayer) form.readPlayer(doc);
    ReadStageList(doc, gd);
    ReadShop(doc, gd, form);
    if (form.afterShop) form.afterShop();
    ReadMission(doc, gd, form);
    ReadBundles(doc, gd, form);
    if (form.readTail) form.readTail(doc);
}

} // namespace Tarvo::Lib
