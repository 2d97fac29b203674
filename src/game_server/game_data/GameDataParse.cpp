// The whole game data document: the settings groups, then the stage list, the shop, the price texts, the
// missions, the bundles and the server's stage copies, in that order.

#include <exception>
#include <set>

#include "core/json/JsonFields.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilLanguage.h"
#include "core/text/UtilString.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "game_server/game_data/GameDataOpt.h"
#include "game_server/game_data/GameDataReader.h"
#include "platform/services/PurchaseService.h"

namespace Tarvo::Lib {

namespace {

using Json = nlohmann::ordered_json;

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

void ReadShop(const GameDataReader& doc, GlobalData& gd, LocalHandler& server) {
    if (!doc.Has("sPackBuy2")) return;
    const GameDataReader shop = doc.Group("sPackBuy2");
    shop.Record("pay", gd.sPackBuy.pay);
    // The purchase days: one zero per first-purchase offer, in the live record, the copy seeing the same.
    if (!gd.sPackBuy.pay) doc.Stop("sPackBuy2", ": the shop has no pay table");
    auto& days = server.FirBuyDay();
    if (days.size() < 2) days.resize(2);
    const PaySetting& pay = *gd.sPackBuy.pay;
    if (!days[0]) days[0] = std::vector<std::int64_t>(pay.coin ? pay.coin->first.size() : 0, 0);
    if (!days[1]) days[1] = std::vector<std::int64_t>(pay.boCnt ? pay.boCnt->first.size() : 0, 0);
    if (shop.Has("url")) {
        if (!gd.sPackBuy.url) gd.sPackBuy.url = UrlSetting{};
        shop.Group("url").Fields(*gd.sPackBuy.url);
    }
}

void ReadMission(const GameDataReader& doc, GlobalData& gd) {
    std::vector<WeeklyMissionData> week;
    if (!doc.Value("mission", week)) return;
    gd.mission = std::move(week);
    const int dow = engine::Clock::LocalNow().weekday;
    if (static_cast<std::size_t>(dow) >= gd.mission.size()) {
        doc.Stop("mission", ": no missions for day " + std::to_string(dow) + " of the week");
    }
    const WeeklyMissionData& today = gd.mission[static_cast<std::size_t>(dow)];
    gd.dailyMissionRewards = today.info.value_or(DailyMissionReward{});
    for (const MissionDataNew& m : today.val) gd.dailyMissionData[m.sNo] = m;
}

void ReadBundles(const GameDataReader& doc, GlobalData& gd) {
    if (!doc.Has("bundle")) return;
    const GameDataReader b = doc.Group("bundle");
    b.Record("ad", gd.adBundleInfo);
    b.Value("adData", gd.adData);
    b.Record("lobby", gd.lobbyBundleInfo);
    b.Record("lobbyIcon", gd.lobbyIconBundleInfo);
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
    if (b.Value("stageOrder", gd.stageOrder)) {
        for (const StageOrderData& order : gd.stageOrder) {
            auto it = gd.stageInfo.find(order.sNo);
            if (it == gd.stageInfo.end()) continue;
            it->second.state = order.state;
            it->second.unLockLev = order.play == 1 ? 1 : order.pLev;
        }
    }
}

void ReadStageCopies(const GameDataReader& doc, GlobalData& gd, LocalHandler& server) {
    RecordMap<int, CSData> copies;
    if (!doc.Value("usrStage", copies)) return;
    const int classes = static_cast<int>(gd.roomClass.openLev.size());
    std::map<int, std::shared_ptr<CSData>> store;
    for (auto& [sno, copy] : copies) {
        auto shared = std::make_shared<CSData>(std::move(copy));
        store[sno] = shared;
        auto found = gd.userStageData.find(sno);
        if (found == gd.userStageData.end()) continue; // a stage this device never played: the copy as read
        UserStageData& record = found->second;
        shared->comm.sInfo.CopyTo(record.comm.sInfo);
        shared->comm.sExt.nStep = record.comm.sExt.nStep;
        shared->comm.sExt.spend = record.comm.sExt.spend;
        for (int c = 0; c < classes; ++c) {
            UserStageClass* to = shared->RoomClass(c);
            UserStageClass* from = record.RoomClass(c);
            if (!to) doc.Stop("usrStage", ": stage " + std::to_string(sno) + " has no room class " + std::to_string(c));
            if (!from) continue; // the device's record has no such part yet: nothing to merge
            if (!to->sExt) to->sExt = StageExt{};
            const StageExt fromExt = from->sExt.value_or(StageExt{});
            to->sExt->bigNowNo = fromExt.bigNowNo;
            to->sExt->bigPickNo = fromExt.bigPickNo;
            to->sExt->bm = fromExt.bm;
            to->sExt->step = fromExt.step;
            to->sExt->bigSelCnt = fromExt.bigSelCnt;
            if (to->sAdd) from->sAdd = to->sAdd;
        }
    }
    server.usrStage = std::move(store);
}

} // namespace

engine::Result<void> LocalHandler::SetGameData(const nlohmann::ordered_json& token) {
    try {
        GlobalData& gd = gData();
        const GameDataReader doc(token, "gData");
        if (doc.Has("opt")) ReadGameDataOpt(doc.Group("opt"), gd, *this);
        ReadStageList(doc, gd);
        ReadShop(doc, gd, *this);
        if (platform::PurchaseService::Current().IsInitialized() && !gd.sPackBuy.pay) {
            doc.Stop("sPackBuy2", ": the shop has no pay table for its prices");
        }
        SetPriceStr();
        ReadMission(doc, gd);
        ReadBundles(doc, gd);
        ReadStageCopies(doc, gd, *this);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("game data parse stopped: ") + e.what());
        return engine::Error{e.what()};
    }
    return {};
}

void LocalHandler::SetPriceStr() {
    if (!platform::PurchaseService::Current().IsInitialized()) return;
    GlobalData& gd = gData();
    if (!gd.sPackBuy.pay) {
        engine::Log::Warning("set price error, msg the shop has no pay table");
        return;
    }
    PaySetting& pay = *gd.sPackBuy.pay;
    for (auto* settings :
         {&pay.boCnt, &pay.buyNow, &pay.coin, &pay.goldLotto, &pay.goldWheel, &pay.luckyBox, &pay.timeOffer}) {
        SetPriceStr(*settings);
    }
}

void LocalHandler::SetPriceStr(std::optional<BuyItemSetting>& settings) {
    if (!settings || settings->buy.empty()) return;
    platform::PurchaseService& store = platform::PurchaseService::Current();
    try {
        for (std::size_t i = 0; i < settings->buy.size(); ++i) {
            BuyItemInfo& item = settings->buy[i];
            const std::optional<platform::StoreProduct> product = store.Product(item.code);
            if (!product) throw std::runtime_error("no product " + item.code);
            if (i >= settings->first.size()) throw std::runtime_error("no first offer for " + item.code);
            const std::string& text = product->localizedPriceString;
            const int digit = UtilString::FindFirstNum(text);
            if (digit < 0) continue;
            const std::string price = TextFormat::Format("{0} {1}",
                                                         UtilLanguage::CurrencyCodeToCurrency(product->isoCurrencyCode),
                                                         text.substr(static_cast<std::size_t>(digit)));
            item.price = price;
            settings->first[i].price = price;
        }
    } catch (const std::exception& e) {
        engine::Log::Warning(TextFormat::Format("set price error, msg {0}", e.what()));
    }
}

} // namespace Tarvo::Lib
