#include "game_server/lobby_acts/PurchaseActs.h"
#include "core/store/KeepOnDevice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/reward/LottoGameInfo.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/LuckyBoxSetting.h"
#include "core/settings/VipSetting.h"
#include "core/settings/WheelSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilTime.h"
#include "game_server/dispatcher/IPurchaseStage.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "game_server/dispatcher/LocalMath.h"
#include "game_server/lobby_acts/ShopActs.h"
#include "platform/services/PurchaseService.h"
#include "platform/storage/Preferences.h"

namespace Tarvo::Lib {

namespace {

const std::vector<int> kFreshBoxes = {1, 1, 1};

// Act 95000's ty by family: 0 coins, 1 boost spins, 2 coin-now, 3 timed offer.
int FamilyOf95000(int ty) {
    switch (ty) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 3;
    case 3: return 4;
    default: return -1;
    }
}

int PositionIn(const std::vector<BuyItemInfo>& list, const std::string& code) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const BuyItemInfo& b) { return b.code == code; });
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

const BuyItemInfo* FindCode(const std::vector<BuyItemInfo>& list, const std::string& code) {
    const int i = PositionIn(list, code);
    return i < 0 ? nullptr : &list[static_cast<std::size_t>(i)];
}

std::string MaskReceipt(const std::string& receipt) {
    if (receipt.empty()) return {};
    return "[masked " + std::to_string(receipt.size()) + " chars]";
}

// A float turned into a whole number by a purchase: nearest, halves to even; outside 32 bits it fails.
int RoundToInt(float v) {
    const float r = std::nearbyint(v);
    if (!(r >= -2147483648.0f && r < 2147483648.0f)) throw std::range_error("value outside 32 bits");
    return static_cast<int>(r);
}

// The product's boost points times the multiplier of the copy's level band.
int BoostPoints(const GlobalData& gd, int level, int boPoint) {
    const std::vector<int>& levs = gd.boost.boPLev;
    if (levs.empty()) return boPoint;
    std::size_t band = 0;
    while (band < levs.size() && levs[band] <= level) ++band;
    const float multi = gd.boost.boPMulti.at(std::min(band, levs.size() - 1));
    return RoundToInt(multi * static_cast<float>(boPoint));
}

std::vector<std::string> CreditedIds() {
    const std::string text = platform::Preferences::Current().GetString(kCreditedKey, "[]");
    const auto j = JsonText::ParseOrDiscarded(text);
    std::vector<std::string> out;
    if (!j.is_array()) return out;
    for (const auto& id : j) {
        if (id.is_string()) out.push_back(id.get<std::string>());
    }
    return out;
}

void SetCreditedIds(const std::vector<std::string>& ids) {
    platform::Preferences::Current().SetString(kCreditedKey, nlohmann::ordered_json(ids).dump());
}

// Set just before the record is written, so the id and the credit reach the disk in one write.
void MarkCredited(const std::string& transactionId) {
    std::vector<std::string> ids = CreditedIds();
    if (std::find(ids.begin(), ids.end(), transactionId) != ids.end()) return;
    ids.push_back(transactionId);
    SetCreditedIds(ids);
}

void UnmarkCredited(const std::string& transactionId) {
    std::vector<std::string> ids = CreditedIds();
    const auto it = std::find(ids.begin(), ids.end(), transactionId);
    if (it == ids.end()) return;
    ids.erase(it);
    SetCreditedIds(ids);
}

// The records as they were before a purchase's credit began. A credit that fails part-way, in the request
// or in its apply, puts both back, so a delivery handed in again is credited once and whole.
class CreditUndo {
public:
    void Take(LocalHandler& h) {
        copy_ = h.usr;
        live_ = h.gData().usr;
    }
    void Restore(LocalHandler& h) {
        if (copy_) h.usr = std::move(*copy_);
        if (live_) h.gData().usr = std::move(*live_);
        Clear();
    }
    void Clear() {
        copy_.reset();
        live_.reset();
    }

private:
    std::optional<User> copy_, live_;
};

// A delivery without a transaction id could never be told from its redelivery, one credited before must
// not be paid again, and one that comes before a player is loaded could not be saved: all are refused and
// stay open in the store. The store is told again that a credited one is done (an earlier finish may have
// been lost with a killed process), once its credit is surely on disk.
void RefuseUncreditable(LocalHandler& h, const platform::StoreProduct& product) {
    if (product.transactionId.empty()) {
        h.Fail(TextFormat::Format("purchase without transaction id. code {0}", product.id));
    }
    if (h.gData().usr.pf == -1) {
        h.Fail(TextFormat::Format("purchase before a player is loaded. transaction {0}", product.transactionId));
    }
    if (!IsCredited(product.transactionId)) return;
    if (platform::Preferences::Current().Save()) {
        platform::PurchaseService::Current().FinishTransaction(product.transactionId);
    }
    h.Fail(
        TextFormat::Format("purchase already credited. transaction {0}, code {1}", product.transactionId, product.id));
}

// After the apply: the record and the credited id in one write, and only once that write is on disk the
// store transaction ends. A write that failed stays pending as a whole (the id with the credit) and goes
// with the next save; until then the transaction stays open in the store.
void FinishCredit(GlobalData& gd, bool credited) {
    const std::string id = credited && gd.currentProduct ? gd.currentProduct->transactionId : std::string();
    if (id.empty()) {
        Lib::KeepOnDevice(gd);
    } else {
        MarkCredited(id);
        bool saved = false;
        try {
            saved = Lib::KeepOnDevice(gd);
        } catch (...) {
            UnmarkCredited(id); // nothing of the credit was written
            throw;
        }
        if (saved) {
            platform::PurchaseService::Current().FinishTransaction(id);
        } else {
            GlobalData::SendError(TextFormat::Format("purchase not saved yet. transaction {0}", id));
        }
    }
    EventBag::Trigger(EnumEvent::EvNet_Usr);
}

void F_95000(LocalHandler& h, CreditUndo& undo) {
    GlobalData& gd = h.gData();
    const int store = 0, ty = gd.ty;
    const platform::StoreProduct product = gd.currentProduct.value_or(platform::StoreProduct{});
    undo.Clear();
    RefuseUncreditable(h, product);
    undo.Take(h);
    int points = 0;
    try {
        const int k = FamilyOf95000(ty);
        const BuyItemSetting* family = k < 0 ? nullptr : Family(gd, k);
        if (k >= 0 && !family) throw std::runtime_error("the family lists no products");
        if (family) {
            const int i = PositionIn(family->buy, product.id);
            if (i < 0) throw std::runtime_error("the family does not list the product");
            const int width = FlagWidth(gd, k);
            int& flags = h.usr.uRef.firBuy.at(static_cast<std::size_t>(k));
            if (UtilNumber::GetDigit(flags, width, i) == 0) {
                UtilNumber::AddDigit(flags, width, i, 1);
                if (k <= 1) {
                    auto& days = h.FirBuyDay();
                    const auto row = static_cast<std::size_t>(k);
                    if (row < days.size() && days[row] && static_cast<std::size_t>(i) < days[row]->size()) {
                        (*days[row])[static_cast<std::size_t>(i)] = UtilTime::DayUtc(0);
                    }
                }
            }
        }
        const std::optional<BuyItemInfo> terms = GetSBuyResult(gd, kActPurchase, ty, product.id);
        if (!terms) throw std::runtime_error("no terms for the product");
        UserInfo& info = h.usr.uInfo;
        UserExt& ext = h.usr.uExt;
        if (terms->code.find("bo") == std::string::npos) {
            info.coin += static_cast<std::int64_t>(terms->coin) * h.LevelFactor();
        }
        ext.chip += terms->chip;
        ext.boCnt = terms->boCnt + std::max(ext.boCnt, 0);
        points = BoostPoints(gd, info.lev, terms->boPoint);
        info.boPoint = points + std::max(info.boPoint, 0);
        if (ext.vLev <= static_cast<int>(gd.vip.exp.size())) ext.vExp += terms->vExp;
    } catch (const std::exception& e) {
        undo.Restore(h);
        h.Fail(TextFormat::Format("buy item failed. store {0}, type {1}, code {2}, receipt {3}, msg {4}", store, ty,
                                  product.id, MaskReceipt(product.receipt), e.what()));
    }
    const UserInfo& info = h.usr.uInfo;
    const UserExt& ext = h.usr.uExt;
    h.msg.data = BuyResult{info.coin, ext.chip, ext.boCnt, info.boPoint, points * gd.boost.boFirstSize / 100, ext.vExp};
    h.msg.result = true;
}

void GetCBuyResult(LocalHandler& h, const BuyResult& data) {
    GlobalData& gd = h.gData();
    User& live = gd.usr;
    const bool inStage = gd.enumSceneState == EnumSceneState::Es_StageScene;
    const std::int64_t coins = data.coin - live.uInfo.coin; // kept 64-bit: large packs count up whole
    gd.evTop_CoinChange = static_cast<float>(coins);
    gd.coinAniMoney = coins;
    if (coins > 0) {
        if (inStage) EventBag::Invoke(EnumEvent::EvCa_NoBigwin);
        EventBag::Invoke(EnumEvent::EvCa_PlaySt);
        if (inStage) EventBag::Invoke(EnumEvent::EvCa_Bigwin);
    }
    if (live.uExt.boCnt < 1 && data.boCnt > 0) {
        live.uLoc.boc = live.uLoc.bgc = live.uLoc.bhc = live.uLoc.bsc = 0; // a boost run starts
        IPurchaseStage* stage = inStage ? h.purchaseStage.get() : nullptr;
        if (stage && live.uInfo.lev > 0) {
            const float perLevel = static_cast<float>(live.uInfo.coin) / static_cast<float>(live.uInfo.lev) * 10.0f;
            stage->SetBoStCoin(LocalMath::RoundToLong(perLevel));
        }
    }
    live.uExt.boCnt = data.boCnt;
    if (live.uInfo.boPoint != data.boPoint) {
        live.uInfo.boPoint = data.boPoint;
        live.uLoc.boMaxPoint = data.boPoint;
        live.uLoc.boPointFirst = data.boPointFirst + std::max(live.uLoc.boPointFirst, 0);
        gd.evTop_BoostChange = static_cast<float>(data.boPoint);
        if (data.boCnt > 0) EventBag::Invoke(EnumEvent::EvPlay_AutoOff);
        EventBag::Trigger(EnumEvent::EvTop_BoostChange);
        EventBag::Trigger(EnumEvent::EvUI_BoostCheck);
    }
    gd.evTop_ChipChange = data.chip - live.uExt.chip;
    live.uExt.chip = data.chip;
    EventBag::Trigger(EnumEvent::EvTop_ChipChange);
    if (data.vExp > live.uExt.vExp) {
        gd.evTop_vExpChange = data.vExp - live.uExt.vExp;
        live.uExt.vExp = data.vExp;
        EventBag::Trigger(EnumEvent::EvTop_VipChange);
    }
}

// The purchase lines of the game log: the purchase, then the coin run it ends.
void SendBothAnalytics(const GlobalData& gd, const std::string& item, bool boughtBefore) {
    gd.SendBuyUdpAnalytics(item, boughtBefore ? 1 : 0);
    gd.SendAllinUdpAnalytics(item, boughtBefore ? 1 : 0);
}

// Sets the live record's flag for the product; true when it was set before (bought before).
bool MarkBought(GlobalData& gd, int k, int i) {
    if (i < 0) return false;
    const int width = FlagWidth(gd, k);
    int& flags = gd.usr.uRef.firBuy.at(static_cast<std::size_t>(k));
    if (UtilNumber::GetDigit(flags, width, i) != 0) return true;
    UtilNumber::AddDigit(flags, width, i, 1);
    if (k <= 1) {
        auto& days = gd.usr.uRef.firBuyDay;
        const auto row = static_cast<std::size_t>(k);
        if (row < days.size() && days[row] && static_cast<std::size_t>(i) < days[row]->size()) {
            (*days[row])[static_cast<std::size_t>(i)] = UtilTime::DayUtc(0);
        }
    }
    return false;
}

void R95000Whole(LocalHandler& h, const BuyResult& reply);
void R95200Whole(LocalHandler& h);

// A credit's apply runs whole or the credit is taken back from both records: the delivery then stays open
// in the store and is credited in full when it comes again.
void ApplyWhole(LocalHandler& h, CreditUndo& undo, const std::function<void()>& apply) {
    try {
        apply();
    } catch (...) {
        undo.Restore(h);
        throw;
    }
    undo.Clear();
}

void R95000(LocalHandler& h, CreditUndo& undo) {
    const BuyResult* found = h.msg.Get<BuyResult>();
    if (!found) {
        undo.Clear();
        return;
    }
    ApplyWhole(h, undo, [&h, reply = *found] { R95000Whole(h, reply); });
}

void R95000Whole(LocalHandler& h, const BuyResult& reply) {
    GlobalData& gd = h.gData();
    GetCBuyResult(h, reply);
    const std::string item = gd.currentProduct ? gd.currentProduct->id : std::string();
    const std::string& type = gd.productType;
    const auto position = [&](int k) {
        const BuyItemSetting* f = Family(gd, k);
        return f ? PositionIn(f->buy, item) : -1;
    };
    if (type == "co") {
        SendBothAnalytics(gd, item, MarkBought(gd, 0, position(0)));
        EventBag::Trigger(EnumEvent::EvBuy_Coin);
    } else if (type == "bo") {
        const bool before = MarkBought(gd, 1, position(1));
        gd.SendBuyUdpAnalytics(item, before ? 1 : 0);
        EventBag::Trigger(EnumEvent::EvBuy_Booster);
        UserLocal& loc = gd.usr.uLoc;
        loc.boSpinMax = reply.boCnt;
        loc.tUseBagDown = loc.tUseBagFirst = loc.tUseBagUp = 0;
        if (IPurchaseStage* stage = gd.enumSceneState == EnumSceneState::Es_StageScene ? h.purchaseStage.get()
                                                                                       : nullptr) {
            stage->SetBoostCnt();
            stage->SetBoUnit();
            // A bet outside the stage's table keeps the multiplier it has: the purchase is credited all the same.
            const auto rc = static_cast<std::size_t>(gd.selectRClass);
            const auto bc = static_cast<std::size_t>(gd.betLevel);
            const std::vector<std::vector<float>>& multis = stage->boMultiTbl();
            if (gd.selectRClass >= 0 && gd.betLevel >= 0 && rc < multis.size() && bc < multis[rc].size()) {
                stage->SetBoMulti(multis[rc][bc]);
            }
        }
        gd.udpBoData.BuyBoost(item, reply.boCnt, loc.boMaxCoin);
        gd.bostepcoins = std::vector<int>(static_cast<std::size_t>(std::max(loc.boStep, 0)));
        gd.SendAllinUdpAnalytics(item, before ? 1 : 0);
    } else if (type == "bn") {
        SendBothAnalytics(gd, item, MarkBought(gd, 3, position(3)));
        EventBag::Trigger(EnumEvent::EvBuy_BuyNow);
    } else if (type == "to") {
        SendBothAnalytics(gd, item, MarkBought(gd, 4, position(4)));
        EventBag::Trigger(EnumEvent::EvPop_BuySaleCoin);
        gd.timeOfferUse = false;
        gd.timeOfferStart = false;
        gd.usr.uLoc.timeOfferBuyTime = UtilTime::DayLocal(0);
    }
    FinishCredit(gd, true);
}

// The draw of a bought mini-game. The lucky-box day is renewed before its count is tested, so a box
// bought on a new day is never refused on yesterday's count.
void F_95200(LocalHandler& h, CreditUndo& undo) {
    GlobalData& gd = h.gData();
    const int store = 0, ty = gd.ty;
    const platform::StoreProduct product = gd.currentProduct.value_or(platform::StoreProduct{});
    undo.Clear();
    RefuseUncreditable(h, product);
    undo.Take(h);
    h.msg.data = std::string();
    int pick = 0;
    try {
        if (const std::optional<std::string> refusal = CheckBeforeSale(h, ty)) throw std::runtime_error(*refusal);
        RecordMap<std::string, int>& items = h.usr.uExt.ownItem;
        switch (ty) {
        case 2:
            items["cGl"] = 1;
            pick = 1;
            break;
        case 1: {
            std::optional<std::vector<int>>& bag = h.SelCnt(LocalHandler::SelBag::gw);
            if (!bag) bag = gd.goldWheel.selCnt;
            if (UtilNumber::GetSum(*bag) == 0 && UtilNumber::GetSum(gd.goldWheel.selCnt) == 0) {
                throw std::runtime_error("gold wheel selCnt is empty");
            }
            pick = UtilNumber::SelCntPick(*bag, gd.goldWheel.selCnt, &gd.rnd,
                                          UtilNumber::Refill::ReplaceWhenLengthDiffers);
            items["cGw"] = pick;
            break;
        }
        case 0: {
            UserRef& ref = h.usr.uRef;
            if (!ref.lbSelCnt) ref.lbSelCnt.emplace();
            pick = UtilNumber::SelCntPick(*ref.lbSelCnt, kFreshBoxes, &gd.rnd,
                                          UtilNumber::Refill::ReplaceWhenLengthDiffers);
            items["cLb"] = pick;
            break;
        }
        default:
            // Nothing to give: the purchase is not taken as credited, so the store keeps it.
            undo.Clear();
            h.msg.result = true;
            return;
        }
    } catch (const std::exception&) {
        undo.Restore(h);
        h.Fail(TextFormat::Format("buy item failed. store {0}, type {1}, code {2}, receipt {3}", store, ty, product.id,
                                  MaskReceipt(product.receipt)));
    }
    h.msg.data = PickResult{pick};
    h.msg.result = true;
}

void R95200(LocalHandler& h, CreditUndo& undo) {
    ApplyWhole(h, undo, [&h] { R95200Whole(h); });
}

void R95200Whole(LocalHandler& h) {
    GlobalData& gd = h.gData();
    const PickResult* found = h.msg.Get<PickResult>();
    if (found) {
        const int pick = found->pick;
        UserRef& ref = gd.usr.uRef;
        const std::string& type = gd.productType;
        std::string key;
        EnumEvent ev = EnumEvent::EvBuy_LuckyBox;
        if (type == "lb") {
            if (ref.lbDay < UtilTime::DayLocal(0)) RenewLuckyBoxDay(ref);
            if (!ref.lbSelCnt) ref.lbSelCnt = kFreshBoxes;
            int& left = ref.lbSelCnt->at(static_cast<std::size_t>(pick));
            if (left > 0) --left;
            key = "cLb";
        } else if (type == "gw") {
            key = "cGw";
            ev = EnumEvent::Ev_GoldWheel;
        } else if (type == "gl") {
            key = "cGl";
            ev = EnumEvent::Ev_GoldLotto;
        }
        if (!key.empty()) {
            gd.usr.uExt.ownItem[key] = pick;
            EventBag::Trigger(ev);
        }
    }
    FinishCredit(gd, found != nullptr);
}

void F_95400Whole(LocalHandler& h);

// A payment that fails part-way leaves the copy as it was: the game stays owned and can be paid again.
void F_95400(LocalHandler& h) {
    User before = h.usr;
    try {
        F_95400Whole(h);
    } catch (...) {
        h.usr = std::move(before);
        throw;
    }
}

void F_95400Whole(LocalHandler& h) {
    GlobalData& gd = h.gData();
    const int ty = gd.ty;
    UserExt& ext = h.usr.uExt;
    UserRef& ref = h.usr.uRef;
    std::int64_t a = 0;
    int c = 0, e = 0, d = 0, b = 0;
    const auto termsOf = [&](int k, bool bought) -> const BuyItemInfo& {
        const BuyItemSetting* f = Family(gd, k);
        if (!f) throw std::out_of_range("the family lists no products");
        return bought ? f->buy.at(0) : f->first.at(0);
    };
    switch (ty) {
    case 0: {
        const int* owned = ext.ownItem.Find("cLb");
        if (!owned) h.Fail("cLb not exist.");
        const auto g = static_cast<std::size_t>(*owned);
        const BuyItemSetting* f = Family(gd, 2);
        if (!f) throw std::out_of_range("the lucky box lists no products");
        const BuyItemInfo& terms = ref.firBuy.at(2) != 0 ? f->buy.at(g) : f->first.at(g);
        if (ref.lbDay < UtilTime::DayLocal(0)) RenewLuckyBoxDay(ref);
        ++ref.lbCnt;
        (void)ext.ownItem.Erase("cLb");
        ref.firBuy[2] = 1;
        a = terms.coin;
        e = terms.boCnt;
        d = terms.boPoint;
        c = terms.chip;
        b = terms.vExp;
        break;
    }
    case 1: {
        const int* owned = ext.ownItem.Find("cGw");
        if (!owned) h.Fail("cGw not exist.");
        a = gd.goldWheel.coinSlot.at(static_cast<std::size_t>(*owned));
        const bool bought = UtilNumber::GetDigit(gd.usr.uRef.firBuy.at(5), FlagWidth(gd, 5), 0) != 0;
        const BuyItemInfo& terms = termsOf(5, bought);
        if (!bought) {
            if (UtilNumber::GetDigit(ref.firBuy.at(5), FlagWidth(gd, 5), 0) == 0) {
                UtilNumber::AddDigit(ref.firBuy[5], FlagWidth(gd, 5), 0, 1);
            }
            a *= 2; // the first gold wheel doubles
        }
        c = terms.chip;
        d = terms.boPoint;
        b = terms.vExp;
        (void)ext.ownItem.Erase("cGw");
        break;
    }
    case 2: {
        if (!ext.ownItem.Contains("cGl")) h.Fail("cGl not exist.");
        const bool bought = UtilNumber::GetDigit(gd.usr.uRef.firBuy.at(6), FlagWidth(gd, 6), 0) != 0;
        const BuyItemInfo& terms = termsOf(6, bought);
        (void)ext.ownItem.Erase("cGl");
        a = (gd.stepA == 1 ? gd.goldLotto.seven : 0) + (gd.stepB == 1 ? gd.goldLotto.gem : 0);
        if (!bought) {
            if (UtilNumber::GetDigit(ref.firBuy.at(6), FlagWidth(gd, 6), 0) == 0) {
                UtilNumber::AddDigit(ref.firBuy[6], FlagWidth(gd, 6), 0, 1);
            }
            a *= 2;
        }
        e = terms.boCnt;
        c = terms.chip;
        d = terms.boPoint;
        b = terms.vExp;
        break;
    }
    default: break;
    }
    UserInfo& info = h.usr.uInfo;
    info.coin += a * h.LevelFactor();
    ext.chip += c;
    ext.boCnt += e;
    info.boPoint += BoostPoints(gd, info.lev, d);
    if (ext.vLev <= static_cast<int>(gd.vip.exp.size())) ext.vExp += b;
    h.msg.data = BuyResult{info.coin, ext.chip, ext.boCnt, info.boPoint, h.usr.uLoc.boPointFirst, ext.vExp};
    h.msg.result = true;
}

void R95400(LocalHandler& h) {
    const BuyResult* found = h.msg.Get<BuyResult>();
    if (!found) return;
    const BuyResult reply = *found;
    GlobalData& gd = h.gData();
    GetCBuyResult(h, reply);
    User& live = gd.usr;
    switch (gd.ty) {
    case 2:
        SendBothAnalytics(gd, "3gl", MarkBought(gd, 6, 0));
        live.uLoc.boSpinMax = reply.boCnt;
        (void)live.uExt.ownItem.Erase("cGl");
        EventBag::Trigger(EnumEvent::EvTop_BoostChange);
        break;
    case 1:
        SendBothAnalytics(gd, "2gw", MarkBought(gd, 5, 0));
        (void)live.uExt.ownItem.Erase("cGw");
        break;
    case 0: {
        const bool before = live.uRef.firBuy.at(2) != 0;
        if (!before) live.uRef.firBuy[2] = 1;
        SendBothAnalytics(gd, "5lb", before);
        (void)live.uExt.ownItem.Erase("cLb");
        if (live.uRef.lbDay < UtilTime::DayLocal(0)) {
            live.uRef.lbDay = UtilTime::DayLocal(0);
            live.uRef.lbCnt = 0;
        }
        ++live.uRef.lbCnt;
        break;
    }
    default: break;
    }
    Lib::KeepOnDevice(gd);
    EventBag::Trigger(EnumEvent::EvNet_Usr);
}

} // namespace

std::optional<std::string> CheckBeforeSale(LocalHandler& handler, int ty) {
    GlobalData& gd = handler.gData();
    User& copy = handler.usr;
    switch (ty) {
    case 0:
        RenewLuckyBoxDay(copy.uRef);
        if (copy.uRef.lbCnt >= gd.luckyBox.todayMaxCnt) {
            return TextFormat::Format("lucky boxes of the day used up. {0}/{1}", copy.uRef.lbCnt,
                                      gd.luckyBox.todayMaxCnt);
        }
        if (copy.uExt.ownItem.Contains("cLb")) return std::string("item cLb is already owned");
        return std::nullopt;
    case 1:
        if (copy.uExt.ownItem.Contains("cGw")) return std::string("item cGw is already owned");
        return std::nullopt;
    case 2:
        if (copy.uExt.ownItem.Contains("cGl")) return std::string("item cGl is already owned");
        return std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<BuyItemInfo> GetSBuyResult(const GlobalData& gd, int actid, int ty, const std::string& code) {
    if (actid != kActPurchase) return std::nullopt;
    const int k = FamilyOf95000(ty);
    const BuyItemSetting* family = k < 0 ? nullptr : Family(gd, k);
    if (!family) return std::nullopt;
    const int i = PositionIn(family->buy, code);
    // The live record's flag: the copy's is already set by the act itself.
    const bool bought = i >= 0 && UtilNumber::GetDigit(gd.usr.uRef.firBuy.at(static_cast<std::size_t>(k)),
                                                       FlagWidth(gd, k), i) != 0;
    const BuyItemInfo* terms = FindCode(bought ? family->buy : family->first, code);
    if (!terms) return std::nullopt;
    return *terms;
}

void GenBoPointTable(GlobalData& gd) {
    const int n = std::max(gd.boost.totalLevExt, 0);
    std::vector<int>& table = gd.boostPoint;
    if (table.size() != static_cast<std::size_t>(n)) table = std::vector<int>(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) table[static_cast<std::size_t>(k)] = LocalMath::Mul(n - 1 - k, gd.usr.uExt.boLevGap);
}

bool IsCredited(const std::string& transactionId) {
    const std::vector<std::string> ids = CreditedIds();
    return std::find(ids.begin(), ids.end(), transactionId) != ids.end();
}

void SetPurchaseActs(LocalHandler& handler) {
    // One undo per server, shared by a purchase act's request and its apply.
    auto undo = std::make_shared<CreditUndo>();
    handler.SetLobbyAct(
        kActPurchase, {[undo](LocalHandler& h) { F_95000(h, *undo); }, [undo](LocalHandler& h) { R95000(h, *undo); }});
    handler.SetLobbyAct(kActBuyMiniGame, {[undo](LocalHandler& h) { F_95200(h, *undo); },
                                          [undo](LocalHandler& h) { R95200(h, *undo); }});
    handler.SetLobbyAct(kActBoughtMiniGameEnd, {&F_95400, &R95400});
}

} // namespace Tarvo::Lib
