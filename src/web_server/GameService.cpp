/*
 * Turns one web call into one answer. Answer guards Route, which takes the address apart and hands
 * a bundle name to Bundle and an endpoint name to Endpoint, which picks the handler. A handler
 * reads its JSON through the FormReader, does any database work through RecordStore::Transact and
 * wraps the outcome as a success or a refusal. First writes the login that Gift and GiftReceive
 * later ask LoginHolds about. Calls may run at the same time; publicBase_ has its own mutex, and
 * the store orders the database work.
 */
#include "web_server/GameService.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "web_server/FormReader.h"
#include "web_server/GameReply.h"
#include "web_server/RequestCode.h"

namespace webserver {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr std::size_t kMaxBundleBytes = std::size_t{256} << 20;

// A package code or a bundle file name: letters, digits, '_', '-' and '.', no leading dot.
bool SafeName(std::string_view s, bool mayBeEmpty) {
    if (s.empty()) return mayBeEmpty;
    // With no slash among the allowed characters and no leading dot, neither ".." nor a longer
    // path can be formed, so a name stays inside the folder it is appended to.
    if (s.size() > 64 || s.front() == '.') return false;
    for (const char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// Reads a whole file, or nothing when it is missing, longer than `cap` or comes out shorter than
// its size said. The size is checked before the buffer is made, and an empty file gives an empty
// string, not nullopt.
std::optional<std::string> ReadFile(const fs::path& path, std::size_t cap) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size > cap) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::size_t>(in.gcount()) != bytes.size()) return std::nullopt;
    return bytes;
}

// Endpoints fetched by GET with their JSON in the query; every other one is a form post.
bool IsGet(std::string_view name) { return name == "fbLogin" || name == "missionDow" || name == "giftReceive"; }

} // namespace

engine::Result<std::unique_ptr<GameService>> GameService::Open(ServiceOptions options) {
    auto store = RecordStore::Open(options.databasePath);
    if (!store) return engine::Error{store.error()};
    return std::unique_ptr<GameService>(new GameService(std::move(options), std::move(*store)));
}

void GameService::SetPublicBase(std::string base) {
    std::lock_guard lock(baseMutex_);
    publicBase_ = std::move(base);
}

std::string GameService::PublicBase() const {
    std::lock_guard lock(baseMutex_);
    return publicBase_;
}

WebAnswer GameService::Answer(const WebCall& call) {
    try {
        return Route(call);
    } catch (const std::exception& e) {
        // A fault of ours, never the caller's: logged with the address only, the body may carry records.
        engine::Log::Error("web server: " + call.path + " failed: " + e.what());
        // An exception thrown inside a transaction's work also ends up here, since Transact
        // rethrows it on the calling thread. The body keeps the game's reply form; only the status
        // differs.
        WebAnswer out = Refused(Refusal::NotStored);
        out.status = 500;
        return out;
    }
}

WebAnswer GameService::TooLarge() const { return Refused(Refusal::TooLarge); }

WebAnswer GameService::Route(const WebCall& call) {
    const std::string& path = call.path;
    if (path.starts_with("/bundles/")) {
        // The lobby fetches stage bundles with an empty POST, the title its own with GET.
        if (call.method != "GET" && call.method != "HEAD" && call.method != "POST")
            return {405, "bundles are fetched with GET or POST\n"};
        return Bundle(path.substr(9));
    }
    // "/<package code>/release/<name>.php"
    constexpr std::string_view kRelease = "/release/";
    const std::size_t release = path.find(kRelease);
    if (path.empty() || path.front() != '/' || release == std::string::npos || !path.ends_with(".php"))
        return {404, "no such page\n"};
    // For "/abc/release/first.php" `release` is 4, the package code is "abc" and the name "first".
    // Under "//release/first.php" the code is empty, which is allowed; for "/release/first.php"
    // the count wraps round, the view runs to the end and its slash makes SafeName refuse it.
    const std::string_view pack = std::string_view(path).substr(1, release - 1);
    const std::size_t nameAt = release + kRelease.size();
    // The 4 is the length of ".php". The subtraction cannot wrap, because the suffix has no slash
    // and so lies wholly behind "/release/".
    const std::string name = path.substr(nameAt, path.size() - nameAt - 4);
    if (!SafeName(pack, true) || !SafeName(name, false)) return {404, "no such page\n"};
    const bool get = IsGet(name);
    // A name no endpoint bears counts as a form post here, so fetching it with GET gives 405 and
    // only a POST reaches the 404 in Endpoint.
    if ((get && call.method != "GET") || (!get && call.method != "POST")) {
        WebAnswer out = Refused(Refusal::MissingField);
        out.status = 405;
        return out;
    }
    return Endpoint(name, call);
}

WebAnswer GameService::Endpoint(const std::string& name, const WebCall& call) {
    FormReader form(call);
    if (name == "first") return First(form);
    if (name == "usr") return Usr(form);
    if (name == "usrAll") return UsrAll(form);
    if (name == "usrStage") return UsrStage(form);
    if (name == "stage") return Stage(form);
    if (name == "noti") return Noti(form);
    if (name == "jp") return Jp(form);
    if (name == "jpcoin") return JpCoin(form);
    if (name == "push") return Push(form);
    if (name == "socialin") return SocialIn(form);
    if (name == "social") return Social(form);
    if (name == "socialout") return SocialOut(form);
    if (name == "gift") return Gift(form);
    if (name == "giftReceive") return GiftReceive(form);
    if (name == "fbLogin") return FbLogin(form);
    if (name == "missionDow") return MissionDow(form);
    return {404, "no such page\n"};
}

WebAnswer GameService::Success(const std::string& dataText) const {
    return {200, DigestReply(SuccessJson(dataText, options_.serverId))};
}

std::int64_t GameService::CodeSeconds() const {
    return options_.codeClock ? options_.codeClock() : engine::Clock::UnixSeconds();
}

WebAnswer GameService::Refused(Refusal why) const { return {200, DigestReply(RefusalJson(why, options_.serverId))}; }

WebAnswer GameService::Refused(const FormReader& form) const {
    return Refused(form.refusal().value_or(Refusal::MissingField));
}

WebAnswer GameService::NotStored(const std::string& error) const {
    engine::Log::Error("web server: records not stored: " + error);
    WebAnswer out = Refused(Refusal::NotStored);
    out.status = 500;
    return out;
}

WebAnswer GameService::Bundle(const std::string& file) const {
    if (!SafeName(file, false)) return {404, "no such bundle\n"};
    auto bytes = ReadFile(fs::path(options_.dataDir) / "bundles" / file, kMaxBundleBytes);
    if (!bytes) return {404, "no such bundle\n"};
    return {200, std::move(*bytes), "application/octet-stream"};
}

// Builds the game data text afresh from disk for each call, with the bundle addresses made
// absolute. The result is a JSON object even when the file fails, so callers can embed or parse it
// without a check.
std::string GameService::GameDataText() const {
    const auto text = ReadFile(fs::path(options_.dataDir) / "game_data.json", kMaxBodyBytes);
    // No text becomes a discarded value, so that a missing file, one past the cap and one that is
    // not JSON all take the same branch below.
    Json doc = text ? FormReader::Parse(*text) : Json(Json::value_t::discarded);
    if (!doc.is_object()) {
        // The game goes on with the game data it holds when the reply's is empty.
        engine::Log::Warning("web server: no game data in " + options_.dataDir + "/game_data.json");
        return "{}";
    }
    // Bundle addresses in the data are names under this server's bundles/.
    const std::string base = PublicBase() + "bundles/";
    const auto resolve = [&](Json& info) {
        if (!info.is_object()) return;
        auto url = info.find("url");
        if (url == info.end() || !url->is_string()) return;
        const auto u = url->get<std::string>();
        // With the base "B/", the name "lobby1" becomes "B/bundles/lobby1"; an empty url or one
        // with "://" in it stays as written.
        if (!u.empty() && u.find("://") == std::string::npos) *url = base + u;
    };
    if (auto bundle = doc.find("bundle"); bundle != doc.end() && bundle->is_object()) {
        for (const char* key : {"lobby", "ad", "lobbyIcon"})
            if (auto it = bundle->find(key); it != bundle->end()) resolve(*it);
        if (auto stages = bundle->find("stage"); stages != bundle->end() && stages->is_array())
            for (auto& s : *stages) resolve(s);
    }
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// first.php: {"pf", "uuid", "uid", "uniq", "base", "ver", "code", "regid"} in the multipart section
// "json". Finds or makes the account of the platform and identity and makes this login its current one.
WebAnswer GameService::First(FormReader& form) {
    const auto req = form.ObjectField("json");
    if (!req) return Refused(form);
    const auto pf = form.Text(*req, "pf", 2);
    const auto uuid = form.Text(*req, "uuid", 32);
    const auto uniq = form.Stamp(*req, "uniq");
    const auto code = form.Text(*req, "code", 4);
    const auto base = form.Int(*req, "base", 0, std::numeric_limits<int>::max());
    // Reads after a refusal answer empty, so one check covers all five, and none of the optionals
    // may be dereferenced before it.
    if (!form.ok()) return Refused(form);
    // An empty `uniq` could never be used afterwards, as LoginHolds matches no empty login.
    if ((*pf != "fb" && *pf != "go" && *pf != "lu" && *pf != "ap") || uuid->empty() || uniq->empty())
        return Refused(Refusal::BadValue);
    if (!RequestCodeMatches(*code, *uuid, CodeSeconds())) return Refused(Refusal::BadCode);
    long long ver = 0;
    if (auto v = req->find("ver"); v != req->end() && v->is_string()) {
        // Takes the leading number: "12b" gives 12, while "b12" or a number too large for long
        // long gives 0. A `ver` that is not a string also stays 0.
        std::istringstream in(v->get<std::string>());
        if (!(in >> ver)) ver = 0;
    }

    PlayerRow player;
    // The store may run a work again when another one in the same commit brings the transaction
    // down, so this one only assigns to `player` and gathers nothing up.
    const auto done = store_->Transact([&](RecordStore::Tx& tx) {
        auto found = tx.PlayerByLogin(*pf, *uuid);
        // A failed read also finds no row; only a true absence may lead to a new account.
        if (!found && !tx.failed()) {
            const int uid = tx.CreatePlayer(*pf, *uuid);
            if (uid == 0) return false;
            found = PlayerRow{uid, *pf, *uuid, "", ""};
        }
        if (!found) return false;
        // A player has room for one login, so writing this one ends the previous: a request that
        // carries the old stamp then fails LoginHolds.
        tx.SetLogin(found->uid, *uniq);
        player = *found;
        return true;
    });
    if (!done.committed) {
        // A returning player signs in from what is stored when the login cannot be written (a full
        // disk); it is written as soon as the disk takes it. A new account needs its row.
        std::optional<PlayerRow> known;
        const auto read = store_->Transact([&](RecordStore::Tx& tx) {
            known = tx.PlayerByLogin(*pf, *uuid);
            return true;
        });
        // Without a stored row there is no uid to answer with, so the first attempt's error is
        // reported.
        if (!read.committed || !known) return NotStored(done.error);
        engine::Log::Warning("web server: login of player " + std::to_string(known->uid) +
                             " kept to be written: " + done.error);
        // LoginHolds now compares with this deferred login rather than the stored one, so the
        // player's next requests pass.
        store_->DeferLogin(known->uid, *uniq);
        player = *known;
    }

    const Json aab = {{"base", *base},
                      {"ver", ver},
                      {"newBase", *base},
                      {"newVer", ver},
                      {"errUrl", options_.errUrl},
                      {"errPort", options_.errPort}};
    ObjectText data;
    // `usr` is the stored text, embedded without parsing; a player with no record yet gets an
    // empty object, because an empty value would break the reply's JSON.
    data.Number("uid", player.uid)
        .Raw("aab", aab.dump(-1, ' ', false, Json::error_handler_t::replace))
        .Raw("gData", GameDataText())
        .Raw("usr", player.usr.empty() ? "{}" : player.usr);
    // Standing ends no poll, so the player's first Poll still looks back over its full window.
    const Json noti = notices_.Standing();
    if (!noti.empty()) data.Raw("noti", noti.dump(-1, ' ', false, Json::error_handler_t::replace));
    return Success(data.str());
}

// gift.php: {"uid", "uniq", "gid"}: the gifts kept for the player past `gid`.
WebAnswer GameService::Gift(FormReader& form) {
    const auto req = form.ObjectField("json");
    if (!req) return Refused(form);
    const auto uid = form.Int(*req, "uid", 1, std::numeric_limits<int>::max());
    const auto uniq = form.Stamp(*req, "uniq");
    // Any 64-bit integer will do as a mark: ids start at 1, so 0 or a negative `gid` asks for the
    // whole box.
    const auto gid = form.Int(*req, "gid", std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max());
    if (!form.ok()) return Refused(form);
    bool login = false;
    std::vector<GiftRow> gifts;
    const auto done = store_->Transact([&](RecordStore::Tx& tx) {
        login = tx.LoginHolds(static_cast<int>(*uid), *uniq);
        if (login) gifts = tx.GiftsAfter(static_cast<int>(*uid), *gid);
        // Also true for a login that does not hold: there is nothing to undo, and `login` carries
        // that outcome past the check on `committed`.
        return true;
    });
    if (!done.committed) return NotStored(done.error);
    if (!login) return Refused(Refusal::LoginEnded);
    std::string list = "[";
    for (const auto& g : gifts) {
        if (list.size() > 1) list += ',';
        list += ObjectText().Number("gid", g.gid).Raw("json", g.record).str();
    }
    list += "]";
    return Success(ObjectText().Raw("gift", list).str());
}

// giftReceive.php (GET): {"uid", "uniq", "act", "data": {"idx": gift ids}}: the collected gifts leave
// the box of the player signed in with that login.
WebAnswer GameService::GiftReceive(FormReader& form) {
    const auto req = form.ObjectField("json");
    if (!req) return Refused(form);
    const auto uid = form.Int(*req, "uid", 1, std::numeric_limits<int>::max());
    const auto uniq = form.Stamp(*req, "uniq");
    const auto data = form.Object(*req, "data");
    if (!form.ok()) return Refused(form);
    const auto idx = data->find("idx");
    // Each id costs a DELETE while other calls wait for the commit, and 1000 is the most one
    // request may name.
    if (idx == data->end() || !idx->is_array() || idx->size() > 1000) return Refused(Refusal::MissingField);
    std::vector<std::int64_t> ids;
    for (const auto& id : *idx) {
        if (!id.is_number_integer()) return Refused(Refusal::MissingField);
        ids.push_back(id.get<std::int64_t>());
    }
    bool login = false;
    const auto done = store_->Transact([&](RecordStore::Tx& tx) {
        login = tx.LoginHolds(static_cast<int>(*uid), *uniq);
        if (login) tx.RemoveGifts(static_cast<int>(*uid), ids);
        // Returning false rolls the work back and leaves `done.error` empty; that is how the check
        // below tells an ended login from a database failure, where `login` may be false as well.
        return login;
    });
    if (!login && done.error.empty()) return Refused(Refusal::LoginEnded);
    if (!done.committed) return NotStored(done.error);
    return Success("");
}

// fbLogin.php (GET, plain JSON): this server holds no Facebook app to exchange a token with, so it
// turns every exchange away. The token is never logged.
WebAnswer GameService::FbLogin(FormReader& form) {
    const auto req = form.ObjectField("json");
    if (!req) return {200, RefusalJson(form.refusal().value_or(Refusal::MissingField), options_.serverId)};
    return {200, RefusalJson(Refusal::NotHere, options_.serverId)};
}

// missionDow.php (GET, plain JSON): {"uid", "act", "data": {"dow"}}: the missions of that weekday from the
// game data ("mission", one entry a weekday from Sunday), or none.
WebAnswer GameService::MissionDow(FormReader& form) {
    const auto plainRefusal = [&] {
        return WebAnswer{200, RefusalJson(form.refusal().value_or(Refusal::MissingField), options_.serverId)};
    };
    const auto req = form.ObjectField("json");
    if (!req) return plainRefusal();
    const auto data = form.Object(*req, "data");
    // `data` is dereferenced next, so this check cannot wait for the one after `dow`.
    if (!form.ok()) return plainRefusal();
    const auto dow = form.Int(*data, "dow", 0, 6);
    if (!form.ok()) return plainRefusal();
    // Stays an empty object when the data has no entry for the day; the answer is still a success.
    Json mission = Json::object();
    const Json doc = FormReader::Parse(GameDataText());
    if (auto week = doc.find("mission"); week != doc.end() && week->is_array()) {
        // Sunday is 0 and Saturday 6, so a list of five entries has none for days 5 and 6.
        const auto day = static_cast<std::size_t>(*dow);
        if (day < week->size() && (*week)[day].is_object()) mission = (*week)[day];
    }
    const std::string dataText =
        ObjectText().Raw("mission", mission.dump(-1, ' ', false, Json::error_handler_t::replace)).str();
    return {200, SuccessJson(dataText, options_.serverId)};
}

} // namespace webserver
