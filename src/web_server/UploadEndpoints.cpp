// The record uploads (usr.php, usrAll.php, usrStage.php) and the push choice (push.php).
#include <limits>

#include "engine/base/Clock.h"
#include "platform/crypto/Crypto.h"
#include "web_server/FormReader.h"
#include "web_server/GameReply.h"
#include "web_server/GameService.h"
#include "web_server/RequestCode.h"

namespace webserver {
namespace {

using Json = nlohmann::ordered_json;

// One JSON field of an upload with its digest field.
struct Upload {
    const char* field;
    const char* digest;
    const char* key; // the record's one member: {"usr": ...}
    std::string record;
};

// The record of an upload text {"<key>": record}, as the text it came in when the upload is the single
// member the game writes, else written out from what was parsed.
std::optional<std::string> RecordOf(const std::string& text, const char* key) {
    // Read through without being built first: the game's own form, one upload a spin, needs no more.
    const FormReader::SentTop top = FormReader::ReadSentTop(text, key);
    if (!top.read || !top.object || !top.keyHoldsObject) return std::nullopt;
    const std::string_view k(key);
    if (top.members == 1 && text.size() >= k.size() + 5 && text.starts_with("{\"") &&
        text.compare(2, k.size(), k) == 0 && text.compare(2 + k.size(), 2, "\":") == 0 && text.ends_with("}"))
        return text.substr(k.size() + 4, text.size() - k.size() - 5);
    const Json j = FormReader::ParseSent(text);
    const auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    return it->dump(-1, ' ', false, Json::error_handler_t::replace);
}

struct UploadForm {
    int uid = 0;
    std::string uniq;
    int sno = 0;
    int rc = 0;
};

// Reads and checks an upload: every field present, each JSON field matching its digest, the code over
// the digest of "json", the records readable. The refusal is left in the form when a check fails.
std::optional<UploadForm> ReadUpload(FormReader& form, bool stage, std::vector<Upload>& uploads,
                                     std::int64_t codeSeconds) {
    UploadForm out;
    const auto code = form.Field("code");
    const auto uid = form.NumberField("uid", 1, std::numeric_limits<int>::max());
    const auto uniq = form.Field("uniq");
    if (stage) {
        const auto sno = form.NumberField("sno", 1, std::numeric_limits<int>::max());
        const auto rc = form.NumberField("rc", 0, GameService::kRoomClasses - 1);
        if (!form.ok()) return std::nullopt;
        out.sno = static_cast<int>(*sno);
        out.rc = static_cast<int>(*rc);
    }
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& u : uploads) {
        auto text = form.Field(u.field);
        auto digest = form.Field(u.digest);
        if (!form.ok()) return std::nullopt;
        texts.emplace_back(std::move(*text), std::move(*digest));
    }
    if (!form.ok() || uniq->empty() || uniq->size() > 32) {
        form.Refuse(Refusal::MissingField);
        return std::nullopt;
    }
    for (const auto& [text, digest] : texts)
        if (platform::crypto::Md5Hex(text) != digest) {
            form.Refuse(Refusal::BadDigest);
            return std::nullopt;
        }
    if (!RequestCodeMatches(*code, texts.front().second, codeSeconds)) {
        form.Refuse(Refusal::BadCode);
        return std::nullopt;
    }
    for (std::size_t i = 0; i < uploads.size(); ++i) {
        auto record = RecordOf(texts[i].first, uploads[i].key);
        if (!record) {
            form.Refuse(Refusal::MissingField);
            return std::nullopt;
        }
        uploads[i].record = std::move(*record);
    }
    out.uid = static_cast<int>(*uid);
    out.uniq = *uniq;
    return out;
}

} // namespace

// usr.php: "code", "uid", "uniq", "json" {"usr"}, "md5".
WebAnswer GameService::Usr(FormReader& form) {
    std::vector<Upload> uploads = {{"json", "md5", "usr", {}}};
    const auto up = ReadUpload(form, false, uploads, CodeSeconds());
    if (!up) return Refused(form);
    bool login = false;
    const auto done = store_->Transact([&](RecordStore::Tx& tx) {
        login = tx.LoginHolds(up->uid, up->uniq);
        if (login) tx.SetUsr(up->uid, uploads[0].record);
        return login;
    });
    if (!login && done.error.empty()) return Refused(Refusal::LoginEnded);
    if (!done.committed) return NotStored(done.error);
    return Success("");
}

// usrAll.php: "code", "uid", "uniq", "sno", "rc", "json" {"usr"}, "json1" {"usrStageComm"},
// "json2" {"usrStageClass"}, "md5", "md51", "md52": the three records in one transaction.
WebAnswer GameService::UsrAll(FormReader& form) {
    std::vector<Upload> uploads = {
        {"json", "md5", "usr", {}}, {"json1", "md51", "usrStageComm", {}}, {"json2", "md52", "usrStageClass", {}}};
    const auto up = ReadUpload(form, true, uploads, CodeSeconds());
    if (!up) return Refused(form);
    bool login = false;
    const auto done = store_->Transact([&](RecordStore::Tx& tx) {
        login = tx.LoginHolds(up->uid, up->uniq);
        if (!login) return false;
        tx.SetUsr(up->uid, uploads[0].record);
        tx.SetStageComm(up->uid, up->sno, uploads[1].record);
        tx.SetStageClass(up->uid, up->sno, up->rc, uploads[2].record);
        return true;
    });
    if (!login && done.error.empty()) return Refused(Refusal::LoginEnded);
    if (!done.committed) return NotStored(done.error);
    return Success("");
}

// usrStage.php: "code", "uid", "uniq", "sno", "rc", "json" {"usrStageComm"}, "json2" {"usrStageClass"},
// "md5", "md52".
WebAnswer GameService::UsrStage(FormReader& form) {
    std::vector<Upload> uploads = {{"json", "md5", "usrStageComm", {}}, {"json2", "md52", "usrStageClass", {}}};
    const auto up = ReadUpload(form, true, uploads, CodeSeconds());
    if (!up) return Refused(form);
    bool login = false;
    const auto done = store_->Transact([&](RecordStore::Tx& tx) {
        login = tx.LoginHolds(up->uid, up->uniq);
        if (!login) return false;
        tx.SetStageComm(up->uid, up->sno, uploads[0].record);
        tx.SetStageClass(up->uid, up->sno, up->rc, uploads[1].record);
        return true;
    });
    if (!login && done.error.empty()) return Refused(Refusal::LoginEnded);
    if (!done.committed) return NotStored(done.error);
    return Success("");
}

// push.php: {"uid", "regid", "push": 1 or 0, "uniq"}.
WebAnswer GameService::Push(FormReader& form) {
    const auto req = form.ObjectField("json");
    if (!req) return Refused(form);
    const auto uid = form.Int(*req, "uid", 1, std::numeric_limits<int>::max());
    const auto regid = form.Text(*req, "regid", 256);
    const auto push = form.Int(*req, "push", 0, 1);
    const auto uniq = form.Stamp(*req, "uniq");
    if (!form.ok()) return Refused(form);
    bool login = false;
    const auto done = store_->Transact([&](RecordStore::Tx& tx) {
        login = tx.LoginHolds(static_cast<int>(*uid), *uniq);
        if (login) tx.SetPush(static_cast<int>(*uid), *regid, static_cast<int>(*push));
        return login;
    });
    if (!login && done.error.empty()) return Refused(Refusal::LoginEnded);
    if (!done.committed) return NotStored(done.error);
    return Success("");
}

} // namespace webserver
