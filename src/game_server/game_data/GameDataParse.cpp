// The in-app server's form of the game data document (GameDataForm): its settings groups, the shop's
// purchase days and price texts, and the server's stage copies at the end.

#include <exception>
#include <set>

#include "core/json/JsonFields.h"
#include "core/settings/BuyItemSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/PaySetting.h"
#include "core/settings/RoomClassSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilLanguage.h"
#include "core/text/UtilString.h"
#include "engine/base/Log.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "game_server/game_data/GameDataForm.h"
#include "game_server/game_data/GameDataOpt.h"
#include "game_server/game_data/GameDataReader.h"
#include "platform/services/PurchaseService.h"

namespace Tarvo::Lib {

namespace {

using Json = nlohmann::ordered_json;

// The purchase days: one zero per first-purchase offer, in the live record, the copy seeing the same.
void MakeFirstBuyDays(const PaySetting& pay, LocalHandler& server) {
    auto& days = server.FirBuyDay();
    if (days.size() < 2) days.resize(2);
    if (!days[0]) days[0] = std::vector<std::int64_t>(pay.coin ? pay.coin->first.size() : 0, 0);
    if (!days[1]) days[1] = std::vector<std::int64_t>(pay.boCnt ? pay.boCnt->first.size() : 0, 0);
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
        GameDataForm form;
        form.readOpt = [&](const GameDataReader& opt) { ReadGameDataOpt(opt, gd, *this); };
        form.onShopPay = [this](const PaySetting& pay) { MakeFirstBuyDays(pay, *this); };
        form.afterShop = [&] {
            if (platform::PurchaseService::Current().IsInitialized() && !gd.sPackBuy.pay) {
                throw GameDataStop("gData." + std::string(form.shopKey) + ": the shop has no pay table for its prices");
            }
            SetPriceStr();
        };
        form.readTail = [&](const GameDataReader& doc) { ReadStageCopies(doc, gd, *this); };
        ReadGameDataDocument(token, gd, form);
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
