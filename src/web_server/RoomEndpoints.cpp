// The machine rooms: entry (socialin.php), poll (social.php) and exit (socialout.php).
#include <limits>

#include "core/json/RecordJson.h"
#include "engine/base/Clock.h"
#include "web_server/FormReader.h"
#include "web_server/GameReply.h"
#include "web_server/GameService.h"

namespace webserver {
using Json = nlohmann::ordered_json;

namespace {

// Upper bound handed to form.Int for the fields that are cast to int further down.
constexpr std::int64_t kMaxInt = std::numeric_limits<int>::max();
constexpr int kMaxCapacity = 50;
constexpr std::size_t kMaxPackets = 100;
constexpr std::size_t kMaxDeletes = 1000;

// Compact text. Bytes that are not valid UTF-8 are replaced, where the default handler of dump
// would throw.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

} // namespace

// socialin.php: {"uid", "uname", "avatar", "uniq", "sno", "capacity"}: seats the player; "data" is
// {"rname", "rusr": {uid: player as JSON text}}.
WebAnswer GameService::SocialIn(FormReader& form) {
    const auto req = form.ObjectField("json");
    if (!req) return Refused(form);
    const auto uid = form.Int(*req, "uid", 1, kMaxInt);
    const auto uname = form.Text(*req, "uname", 256);
    const auto avatar = form.Int(*req, "avatar", std::numeric_limits<int>::min(), kMaxInt);
    const auto uniq = form.Stamp(*req, "uniq");
    const auto sno = form.Int(*req, "sno", 1, kMaxInt);
    const auto capacity = form.Int(*req, "capacity", 1, kMaxCapacity);
    // The fields are dereferenced only after this check, so it has to stay ahead of the
    // transaction.
    if (!form.ok()) return Refused(form);
    bool login = false;
    // The work only reads, and returning false for a stale stamp rolls it back. It may run on
    // another caller's thread, but Transact returns only once it is finished, so capturing locals
    // by reference holds.
    const auto done = store_->Transact([&](RecordStore::Tx& tx) {
        login = tx.LoginHolds(static_cast<int>(*uid), *uniq);
        return login;
    });
    // Three outcomes are told apart here: no login and no error means the stamp is not the current
    // one, an error means the store failed, and a commit lets the request go on. The board is not
    // touched before that.
    if (!login && done.error.empty()) return Refused(Refusal::LoginEnded);
    if (!done.committed) return NotStored(done.error);
    const std::int64_t now = engine::Clock::UnixSeconds();
    Tarvo::Lib::UsrVal player;
    player.uid = static_cast<int>(*uid);
    // The request carries one uname and one avatar; each fills two fields of the record.
    player.name = *uname;
    player.uname = *uname;
    player.avatar = static_cast<int>(*avatar);
    player.portrait = static_cast<int>(*avatar);
    player.time = now;
    const auto room = rooms_.Enter(static_cast<int>(*sno), static_cast<int>(*capacity), player, now);
    Json rusr = Json::object();
    // The players include the one just seated. Each is dumped to a text of its own, and the object
    // holding these texts is dumped again, so the client parses twice.
    for (const auto& [id, p] : room.players)
        rusr[std::to_string(id)] = Dump(Tarvo::Lib::RecordToJson(p, Tarvo::Lib::JsonNulls::Write));
    return Success(ObjectText().Text("rname", room.rname).Raw("rusr", Dump(rusr)).str());
}

// social.php: {"uid", "rname", "uniq", "social" (when the player played: {"uid", "act"}), "mate", "del"}:
// "data" is {"social": the room log, "mateTi": the mate's last play}.
WebAnswer GameService::Social(FormReader& form) {
    const auto req = form.ObjectField("json");
    if (!req) return Refused(form);
    const auto uid = form.Int(*req, "uid", 1, kMaxInt);
    const auto rname = form.Text(*req, "rname", 64);
    const auto uniq = form.Stamp(*req, "uniq");
    const auto mate = form.Int(*req, "mate", std::numeric_limits<int>::min(), kMaxInt);
    if (!form.ok()) return Refused(form);
    std::vector<std::int64_t> del;
    // A missing "del" deletes nothing, while a null or any other value that is not an array is
    // refused.
    if (auto d = req->find("del"); d != req->end()) {
        if (!d->is_array() || d->size() > kMaxDeletes) return Refused(Refusal::BadValue);
        for (const auto& key : *d) {
            if (!key.is_number_integer()) return Refused(Refusal::BadValue);
            del.push_back(key.get<std::int64_t>());
        }
    }
    // Stays null when the player did not play; Update then adds no log entry and only polls.
    Json act;
    if (auto s = req->find("social"); s != req->end() && !s->is_null()) {
        // The player's own packets only, each a JSON text under its time.
        const auto who = s->find("uid");
        const auto packets = s->find("act");
        // find gives end() on a value that is not an object, and the tests run left to right, so
        // neither iterator is read before it is known to point at a member. The integer test has
        // to precede get, which throws on a text.
        if (!s->is_object() || who == s->end() || !who->is_number_integer() || who->get<std::int64_t>() != *uid ||
            packets == s->end() || !packets->is_object() || packets->size() > kMaxPackets)
            return Refused(Refusal::BadValue);
        for (const auto& [key, value] : packets->items())
            if (!value.is_string()) return Refused(Refusal::BadValue);
        act = *s;
    }
    bool login = false;
    const auto done = store_->Transact([&](RecordStore::Tx& tx) {
        login = tx.LoginHolds(static_cast<int>(*uid), *uniq);
        return login;
    });
    if (!login && done.error.empty()) return Refused(Refusal::LoginEnded);
    if (!done.committed) return NotStored(done.error);
    const auto poll = rooms_.Update(static_cast<int>(*uid), *rname, act, static_cast<int>(*mate), del,
                                    engine::Clock::UnixSeconds());
    // No seat in that room, for instance after leaving it or after a server restart, since the
    // board lives in memory. Nothing was deleted or logged in that case.
    if (!poll) return Refused(Refusal::BadValue);
    return Success(ObjectText().Raw("social", Dump(poll->social)).Number("mateTi", poll->mateTi).str());
}

// socialout.php: {"uid", "uniq", "sno", "rname", "outusr"}: the player leaves the room. Only the
// sender leaves: other ids in "outusr" are not the sender's to remove.
WebAnswer GameService::SocialOut(FormReader& form) {
    const auto req = form.ObjectField("json");
    if (!req) return Refused(form);
    const auto uid = form.Int(*req, "uid", 1, kMaxInt);
    const auto uniq = form.Stamp(*req, "uniq");
    const auto rname = form.Text(*req, "rname", 64);
    if (!form.ok()) return Refused(form);
    const auto out = req->find("outusr");
    if (out == req->end() || !out->is_array()) return Refused(Refusal::MissingField);
    bool leaves = false;
    // With uid 7, an "outusr" of [7, 9] takes out 7 alone, and [9] takes out nobody. Entries that
    // are not integers are passed over.
    for (const auto& id : *out) leaves = leaves || (id.is_number_integer() && id.get<std::int64_t>() == *uid);
    bool login = false;
    const auto done = store_->Transact([&](RecordStore::Tx& tx) {
        login = tx.LoginHolds(static_cast<int>(*uid), *uniq);
        return login;
    });
    // The stamp is checked even when nobody is going to leave, so an ended login is reported in
    // either case.
    if (!login && done.error.empty()) return Refused(Refusal::LoginEnded);
    if (!done.committed) return NotStored(done.error);
    // The result is dropped on purpose: a repeated exit, or one naming a room the player no longer
    // sits in, changes nothing and still gets the success reply.
    if (leaves && !rname->empty()) (void)rooms_.Leave(static_cast<int>(*uid), *rname, engine::Clock::UnixSeconds());
    return Success("");
}

} // namespace webserver
