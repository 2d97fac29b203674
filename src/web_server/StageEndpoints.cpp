// The stage info (stage.php), the notice poll (noti.php) and the stage jackpots (jp.php, jpcoin.php).
#include <algorithm>
#include <filesystem>
#include <limits>

#include "core/json/RecordJson.h"
#include "core/json/StageInfoFile.h"
#include "core/records/notice/UltraNoti.h"
#include "engine/base/Clock.h"
#include "web_server/FormReader.h"
#include "web_server/GameReply.h"
#include "web_server/GameService.h"
#include "web_server/RequestCode.h"

namespace webserver {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr std::int64_t kMaxInt = std::numeric_limits<int>::max();
// A jackpot hand-over past this is no amount a room gathers.
constexpr std::int64_t kMaxJackpotAmount = 1'000'000'000'000'000;
// The jackpot takes a share (well below 1) of each bet: one hand-over holds at most this many of the
// room class's highest bets.
constexpr std::int64_t kHandOverBets = 10'000;
// No win, bonus games included, pays more than this many of the stage's highest bets.
constexpr std::int64_t kWinBets = 10'000;
// The ticker shows a name's first 6 characters; a longer one than this (percent-encoded) is no name.
constexpr std::size_t kMaxNameBytes = 64;

std::int64_t Times(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_mul_overflow(a, b, &out)) return std::numeric_limits<std::int64_t>::max();
    return out;
}

// The stage info document of a stage in a room class, from the data folder (engine-v2 stages first).
std::optional<Json> StageInfo(const std::string& dataDir, int sno, int roomClass) {
    for (const char* engine : {"stage_v2", "stage_v1"}) {
        const fs::path dir = fs::path(dataDir) / engine / std::to_string(sno);
        std::error_code ec;
        if (fs::file_size(dir / "info.json", ec) > GameService::kMaxBodyBytes || ec) continue;
        const fs::path patch = Tarvo::Lib::StageInfoClassFile(dir, roomClass);
        if (fs::exists(patch, ec) && (fs::file_size(patch, ec) > GameService::kMaxBodyBytes || ec)) continue;
        auto text = Tarvo::Lib::ReadStageInfo(dir, roomClass);
        if (!text) continue;
        Json doc = FormReader::Parse(*text);
        if (doc.is_object()) return doc;
    }
    return std::nullopt;
}

std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

} // namespace

std::optional<std::int64_t> GameService::HighestBet(int sno, int rc, const std::string& usrText) const {
    const Json doc = FormReader::Parse(GameDataText());
    std::int64_t line = 0;
    if (auto list = doc.find("stageInfo"); list != doc.end() && list->is_array())
        for (const auto& s : *list)
            if (s.is_object() && s.value("sNo", Json()).is_number_integer() && s["sNo"].get<std::int64_t>() == sno &&
                s.value("line", Json()).is_number_integer())
                line = s["line"].get<std::int64_t>();
    if (line <= 0) return std::nullopt;
    // opt.bet.rate: {"a": one row of bet rates per room class, "v": its sizes}
    const Json none;
    const Json* rows = &none;
    if (auto opt = doc.find("opt"); opt != doc.end() && opt->is_object())
        if (auto bet = opt->find("bet"); bet != opt->end() && bet->is_object())
            if (auto rate = bet->find("rate"); rate != bet->end() && rate->is_object())
                if (auto a = rate->find("a"); a != rate->end() && a->is_array()) rows = &*a;
    std::int64_t highest = 0;
    for (std::size_t r = 0; rows->is_array() && r < rows->size(); ++r) {
        if (rc >= 0 && r != static_cast<std::size_t>(rc)) continue;
        if (!(*rows)[r].is_array()) continue;
        for (const auto& v : (*rows)[r])
            if (v.is_number_integer()) highest = std::max(highest, v.get<std::int64_t>());
    }
    if (highest <= 0) return std::nullopt;
    std::int64_t level = 1;
    const Json usr = FormReader::Parse(usrText);
    if (usr.is_object())
        if (auto info = usr.find("uInfo"); info != usr.end() && info->is_object())
            if (auto lev = info->find("lev"); lev != info->end() && lev->is_number_integer())
                level = std::max<std::int64_t>(1, lev->get<std::int64_t>());
    return Times(Times(level, line), highest);
}

// stage.php: {"uid", "uniq", "rc", "sno"}: the stage info document with the player's stage records as
// the server holds them ("usrCom"."usrStageComm", "usrStage"."usrStageClass", each only when held).
WebAnswer GameService::Stage(FormReader& form) {
    const auto req = form.ObjectField("json");
    if (!req) return Refused(form);
    const auto uid = form.Int(*req, "uid", 1, kMaxInt);
    const auto uniq = form.Stamp(*req, "uniq");
    const auto rc = form.Int(*req, "rc", 0, kRoomClasses - 1);
    const auto sno = form.Int(*req, "sno", 1, kMaxInt);
    if (!form.ok()) return Refused(form);
    auto info = StageInfo(options_.dataDir, static_cast<int>(*sno), static_cast<int>(*rc));
    if (!info) return Refused(Refusal::NoStage);
    bool login = false;
    std::optional<std::string> comm, cls;
    const auto done = store_->Transact([&](RecordStore::Tx& tx) {
        login = tx.LoginHolds(static_cast<int>(*uid), *uniq);
        if (!login) return false;
        comm = tx.StageComm(static_cast<int>(*uid), static_cast<int>(*sno));
        cls = tx.StageClass(static_cast<int>(*uid), static_cast<int>(*sno), static_cast<int>(*rc));
        return true;
    });
    if (!login && done.error.empty()) return Refused(Refusal::LoginEnded);
    if (!done.committed) return NotStored(done.error);
    info->erase("usrCom");
    info->erase("usrStage");
    ObjectText usrCom, usrStage;
    if (comm) usrCom.Raw("usrStageComm", *comm);
    if (cls) usrStage.Raw("usrStageClass", *cls);
    // The document's own members, then the records as the text they were stored as.
    std::string data = Dump(*info);
    data.pop_back();
    if (data.size() > 1) data += ',';
    data += "\"usrCom\":" + usrCom.str() + ",\"usrStage\":" + usrStage.str() + "}";
    return Success(data);
}

// noti.php: {"uid", "uniq", "sno", "rname", "ultra", "del"}: takes the player's ultra win, when one
// comes, and answers the notification document for the player ("data"."noti").
WebAnswer GameService::Noti(FormReader& form) {
    const auto req = form.ObjectField("json");
    if (!req) return Refused(form);
    const auto uid = form.Int(*req, "uid", 1, kMaxInt);
    const auto uniq = form.Stamp(*req, "uniq");
    const auto sno = form.Int(*req, "sno", 0, kMaxInt);
    if (!form.ok()) return Refused(form);
    std::optional<Tarvo::Lib::UltraNoti> ultra;
    if (auto u = req->find("ultra"); u != req->end() && !u->is_null()) {
        auto read = Tarvo::Lib::RecordFromJson<Tarvo::Lib::UltraNoti>(*u);
        if (!read || read->tbm < 0 || read->uname.size() > kMaxNameBytes) return Refused(Refusal::BadValue);
        ultra = *read;
    }
    bool login = false;
    std::string usr;
    const auto done = store_->Transact([&](RecordStore::Tx& tx) {
        login = tx.LoginHolds(static_cast<int>(*uid), *uniq);
        if (login) usr = tx.PlayerById(static_cast<int>(*uid)).value_or(PlayerRow{}).usr;
        return login;
    });
    if (!login && done.error.empty()) return Refused(Refusal::LoginEnded);
    if (!done.committed) return NotStored(done.error);
    if (ultra && ultra->tbm > 0) {
        // A win of a stage the game data lists, within what its highest bet can win.
        const auto bet = HighestBet(static_cast<int>(*sno), -1, usr);
        if (!bet || ultra->tbm > Times(*bet, kWinBets)) return Refused(Refusal::BadValue);
    }
    const std::int64_t now = engine::Clock::UnixSeconds();
    if (ultra && ultra->tbm > 0) {
        Tarvo::Lib::WinData win;
        win.ti = now;
        win.uid = static_cast<int>(*uid); // the sender's own win, whatever id the notice names
        win.type = Tarvo::Lib::EnumNoticeType::UltraWin;
        win.sNo = static_cast<int>(*sno);
        win.tCoin = ultra->tbm;
        win.name = ultra->uname;
        notices_.AddWin(win);
    }
    const Json doc = notices_.Poll(static_cast<int>(*uid), now);
    return Success(ObjectText().Raw("noti", Dump(doc)).str());
}

// jp.php: {"code" over "uniq", "uid", "uniq", "sno", "rc", "tbm"}: the room's gathered jackpot amount
// goes into the stage's pool of that room class.
WebAnswer GameService::Jp(FormReader& form) {
    const auto req = form.ObjectField("json");
    if (!req) return Refused(form);
    const auto code = form.Text(*req, "code", 4);
    const auto uid = form.Int(*req, "uid", 1, kMaxInt);
    const auto uniq = form.Stamp(*req, "uniq");
    const auto sno = form.Int(*req, "sno", 1, kMaxInt);
    const auto rc = form.Int(*req, "rc", 0, kRoomClasses - 1);
    const auto tbm = form.Int(*req, "tbm", 0, kMaxJackpotAmount);
    if (!form.ok()) return Refused(form);
    if (!RequestCodeMatches(*code, *uniq, CodeSeconds())) return Refused(Refusal::BadCode);
    bool login = false;
    bool full = false;
    bool past = false;
    const auto done = store_->Transact([&](RecordStore::Tx& tx) {
        login = tx.LoginHolds(static_cast<int>(*uid), *uniq);
        if (!login) return false;
        // Only a stage the game data lists, and no more than its room class's bets can gather.
        const auto player = tx.PlayerById(static_cast<int>(*uid));
        const auto bet = HighestBet(static_cast<int>(*sno), static_cast<int>(*rc), player ? player->usr : "");
        if (!bet || *tbm > Times(*bet, kHandOverBets)) {
            past = true;
            return false;
        }
        const std::int64_t pool = tx.Jackpot(static_cast<int>(*sno), static_cast<int>(*rc));
        if (pool > std::numeric_limits<std::int64_t>::max() - *tbm) {
            full = true;
            return false;
        }
        tx.AddJackpot(static_cast<int>(*sno), static_cast<int>(*rc), *tbm);
        return true;
    });
    if (full || past) return Refused(Refusal::BadValue);
    if (!login && done.error.empty()) return Refused(Refusal::LoginEnded);
    if (!done.committed) return NotStored(done.error);
    return Success("");
}

// jpcoin.php: {"sno"}: the stage's jackpot amounts, one per room class ("data"."jpCoin").
WebAnswer GameService::JpCoin(FormReader& form) {
    const auto req = form.ObjectField("json");
    if (!req) return Refused(form);
    const auto sno = form.Int(*req, "sno", 1, kMaxInt);
    if (!form.ok()) return Refused(form);
    Json amounts = Json::array();
    const auto done = store_->Transact([&](RecordStore::Tx& tx) {
        for (int rc = 0; rc < kRoomClasses; ++rc) amounts.push_back(tx.Jackpot(static_cast<int>(*sno), rc));
        return true;
    });
    if (!done.committed) return NotStored(done.error);
    return Success(ObjectText().Raw("jpCoin", amounts.dump()).str());
}

} // namespace webserver
