#include "tools/abcheck/ABCheck.h"

#include <chrono>
#include <filesystem>

#include "core/json/JsonFields.h"
#include "core/json/JsonText.h"
#include "core/util/UtilTime.h"
#include "engine/base/Log.h"
#include "platform/net/HttpClient.h"
#include "server_link/web/Crypt.h"
#include "tools/base/ToolPaths.h"

namespace Tarvo::Tool {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kSeparator = "@KQ@";
constexpr const char* kHidden = "(hidden)";

bool HasContent(const Json* j) { return j && !j->is_null() && !(j->is_structured() && j->empty()); }

const Json* Member(const Json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

std::string Text(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// Login secrets and the player record never reach the developer log.
bool Secret(const std::string& name) {
    return name == "uid" || name == "uuid" || name == "code" || name == "regid" || name == "usr" ||
           name.rfind("md5", 0) == 0;
}

std::vector<std::string> Names(const Json* j) {
    std::vector<std::string> out;
    if (j && j->is_array())
        for (const Json& v : *j)
            if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

// Reads one script value into out. A value of the wrong kind is a fault in the script, never a guess:
// false, and out keeps its default. A missing or null value leaves the default.
template <class T>
bool Read(const Json& obj, const char* key, T& out) {
    const Json* v = Member(obj, key);
    if (!v || v->is_null()) return true;
    T read{};
    if (!Lib::JsonFields::Read(*v, read)) return false;
    out = std::move(read);
    return true;
}

// The name of the first value of the wrong kind, or empty when the deployment reads whole.
std::string ReadServer(const Json& j, ServerData& s) {
    if (const Json* url = Member(j, "url"); url && url->is_string()) s.url = url->get<std::string>();
    if (const Json* d = Member(j, "digest"); d && d->is_boolean()) s.digest = d->get<bool>();
    if (const Json* ids = Member(j, "id"); ids && ids->is_array()) {
        for (const Json& u : *ids) {
            if (!u.is_object()) return "id";
            ServerData::UserData user;
            if (!Read(u, "pf", user.pf)) return "pf";
            if (!Read(u, "uid", user.uid)) return "uid";
            if (!Read(u, "uuid", user.uuid)) return "uuid";
            if (!Read(u, "base", user.base)) return "base";
            if (!Read(u, "ver", user.ver)) return "ver";
            s.id.push_back(std::move(user));
        }
    }
    return "";
}

// The name of the first value of the wrong kind, or empty when the entry reads whole.
std::string ReadEntry(const Json& e, TestData& t) {
    if (!Read(e, "php", t.php)) return "php";
    if (!Read(e, "json", t.json)) return "json";
    if (const Json* v = Member(e, "other")) t.other = *v;
    if (const Json* v = Member(e, "json_param")) t.json_param = *v;
    if (const Json* v = Member(e, "other_param")) t.other_param = *v;
    t.json_setobj_param = Names(Member(e, "json_setobj_param"));
    t.json_getobj_param = Names(Member(e, "json_getobj_param"));
    if (!Read(e, "setobj", t.setobj)) return "setobj";
    if (!Read(e, "getobj", t.getobj)) return "getobj";
    if (const Json* c = Member(e, "check"); c && c->is_object()) {
        if (!Read(*c, "result", t.check.result)) return "result";
        if (!Read(*c, "errCode", t.check.errCode)) return "errCode";
    }
    return "";
}

} // namespace

void ABCheck::DevSelect() {
    isdev = !isdev;
    drText = isdev ? "DEV" : "REL";
}

void ABCheck::TFSelect() {
    istrue = !istrue;
    tfText = istrue ? "True" : "False";
}

void ABCheck::WriteLog(const std::string& text) {
    logStr += text + "\n";
    logText = logStr;
    engine::Log::Info(text);
}

void ABCheck::ClearLog() {
    logStr.clear();
    logText.clear();
}

void ABCheck::Dev(const std::string& line) { engine::Log::Info(line); }

std::string ABCheck::RemoveMD5(const std::string& text) {
    const std::size_t at = text.find(kSeparator);
    if (at == std::string::npos) return "";
    const std::string json = text.substr(0, at);
    std::string digest = text.substr(at + 4);
    if (const std::size_t next = digest.find(kSeparator); next != std::string::npos) digest.resize(next);
    return Lib::Crypt::GetMd5Hash(json) == digest ? json : "";
}

std::string ABCheck::ScriptPath() const {
    return (fs::path(dataPath) / "__temp" / "JsonData" /
            (spackText + "_" + (isdev ? "dev" : "rel") + "_" + (istrue ? "true" : "false") + ".json"))
        .string();
}

std::string ABCheck::RunTitle() const {
    return spackText + "_" + (isdev ? "dev" : "rel") + "_" + (istrue ? "true" : "false");
}

std::string ABCheck::PageLabel(const std::string& php) {
    std::string label = php;
    for (std::size_t at = label.find(".php"); at != std::string::npos; at = label.find(".php", at)) label.erase(at, 4);
    return label;
}

std::string ABCheck::RedactedForm(const platform::HttpFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += "&";
        std::string shown = value;
        if (Secret(name)) {
            shown = kHidden;
        } else if (name == "json") {
            Json j = Lib::JsonText::ParseOrDiscarded(value);
            if (j.is_object()) {
                for (auto it = j.begin(); it != j.end(); ++it)
                    if (Secret(it.key())) it.value() = kHidden;
                shown = j.dump();
            } else {
                shown = "(" + std::to_string(value.size()) + " bytes)";
            }
        }
        out += name + "=" + shown;
    }
    return out;
}

void ABCheck::LoadJson() {
    if (!jsonData) {
        WriteLog("json data is null");
        return;
    }
    ClearLog();
    (void)ReadScript(*jsonData, false);
}

// Checks the script; with forRun also fills the deployments and the entries. False when no run may start.
bool ABCheck::ReadScript(const std::string& text, bool forRun) {
    const Json doc = Lib::JsonText::ParseOrDiscarded(text);
    if (doc.is_discarded()) return false;
    if (!HasContent(&doc)) {
        WriteLog("json data is empty");
        return forRun; // a run with no entries
    }
    const Json* init = Member(doc, "init");
    if (!HasContent(init)) {
        WriteLog("init data is empty");
        return false;
    }
    const Json* a = Member(*init, "a");
    if (!HasContent(a)) {
        WriteLog("a server data is empty");
        return false;
    }
    if (!forRun) return true;
    const Json* b = Member(*init, "b");
    if (!HasContent(b)) {
        WriteLog("b server data is empty");
        return false;
    }
    aData = {};
    bData = {};
    if (const std::string bad = ReadServer(*a, aData); !bad.empty()) {
        WriteLog("a server data has a wrong {0}", bad);
        return false;
    }
    if (const std::string bad = ReadServer(*b, bData); !bad.empty()) {
        WriteLog("b server data has a wrong {0}", bad);
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "init" || !it.value().is_array()) continue;
        for (const Json& e : it.value()) {
            if (!e.is_object()) continue;
            TestData t;
            if (const std::string bad = ReadEntry(e, t); !bad.empty()) {
                WriteLog("entry {0} has a wrong {1}", t.php.empty() ? it.key() : t.php, bad);
                testData.clear();
                return false;
            }
            // The page label names a reply file: one plain name, nothing that climbs out of savePath.
            if (!SafeName(PageLabel(t.php))) {
                WriteLog("page name not allowed : {0}", t.php);
                testData.clear();
                return false;
            }
            testData.push_back(std::move(t));
        }
    }
    return true;
}

bool ABCheck::StartTest() {
    runComplete = false;
    if (savePath.empty()) {
        WriteLog("save path not set");
        return false;
    }
    // The package code names the script file: one plain name only.
    if (!SafeName(spackText)) {
        WriteLog("package code not allowed : {0}", spackText);
        return false;
    }
    std::error_code ec;
    fs::create_directories(savePath, ec);
    if (!fs::is_directory(savePath, ec)) {
        WriteLog("save path cannot be made : {0}", savePath);
        return false;
    }
    const std::string path = ScriptPath();
    if (!InsideRoot(dataPath, path) || !fs::is_regular_file(path, ec)) {
        WriteLog("file not found, path : {0}", path);
        return false;
    }
    const auto text = ReadWholeFile(path);
    if (!text) {
        WriteLog("file not found, path : {0}", path);
        return false;
    }
    ClearLog();
    testData.clear();
    if (!ReadScript(*text, true)) return false;
    // In a scene the run is a routine that waits frame by frame; a tool without one runs it to its end.
    if (gameObject()) StartCoroutine(RunCor());
    else RunEntries();
    return true;
}

bool ABCheck::BeginRun() {
    runComplete = false;
    sno = 100;
    if (!snoText.empty()) {
        try {
            sno = std::stoi(snoText);
        } catch (const std::exception&) {
            WriteLog("stage number not a number : {0}", snoText);
            return false;
        }
    }
    aLocal = LocalData{};
    bLocal = LocalData{};
    aLocal->sno = sno;
    bLocal->sno = sno;
    return true;
}

void ABCheck::EndRun() {
    aLocal.reset();
    bLocal.reset();
}

bool ABCheck::WriteReplyFile(const std::string& label, const std::string& replyA, const std::string& replyB) {
    const auto file = ConfinedPath(savePath, RunTitle() + "_" + label);
    const std::string content = "a server return\r\n" + replyA + "\r\n" + "b server return\r\n" + replyB;
    if (!file) {
        WriteLog("reply file not allowed : {0}_{1}", RunTitle(), label);
        return false;
    }
    if (const std::string failed = WriteWholeFile(*file, content); !failed.empty()) {
        WriteLog("reply file not written : {0} ({1})", file->string(), failed);
        return false;
    }
    return true;
}

std::optional<Json> ABCheck::EntryDocument(const TestData& entry, const std::string& label) {
    Json doc = Lib::JsonText::ParseOrDiscarded(entry.json);
    if (doc.is_object()) return doc;
    WriteLog("{0} request json is not valid", label);
    return std::nullopt;
}

void ABCheck::RunEntries() {
    if (!BeginRun()) return;
    bool allWritten = true;
    for (const TestData& entry : testData) {
        const std::string label = PageLabel(entry.php);
        const auto doc = EntryDocument(entry, label);
        if (!doc) return EndRun();
        std::string replies[2];
        for (int side = 0; side < 2; ++side) {
            const bool isA = side == 0;
            const Request req = Prepare(entry, *doc, isA);
            if (Judge(entry, label, isA, Post(req.url, req.fields), replies[side]) == StepEnd::End) return EndRun();
        }
        allWritten = WriteReplyFile(label, replies[0], replies[1]) && allWritten;
    }
    runComplete = allWritten;
    EndRun();
}

engine::Routine ABCheck::RunCor() {
    engine::Ref<ABCheck> self(this);
    running_ = true;
    if (!BeginRun()) {
        running_ = false;
        co_return;
    }
    bool allWritten = true;
    for (std::size_t i = 0; i < testData.size(); ++i) {
        const TestData entry = testData[i];
        const std::string label = PageLabel(entry.php);
        const auto doc = EntryDocument(entry, label);
        if (!doc) break;
        std::string replies[2];
        bool ended = false;
        for (int side = 0; side < 2 && !ended; ++side) {
            const bool isA = side == 0;
            const Request req = Prepare(entry, *doc, isA);
            PostResult reply;
            if (poster) {
                reply = poster(req.url, req.fields);
            } else {
                // Each request is waited for frame by frame; the client's time-outs end it.
                platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().PostForm(req.url, req.fields);
                if (!self) co_return;
                reply.status = done->responseCode();
                reply.text = done->text();
                reply.error = done->error();
                reply.ok = !done->isTransportError() && !done->isHttpError();
            }
            ended = Judge(entry, label, isA, reply, replies[side]) == StepEnd::End;
        }
        if (ended) {
            allWritten = false;
            break;
        }
        allWritten = WriteReplyFile(label, replies[0], replies[1]) && allWritten;
        if (i + 1 == testData.size()) runComplete = allWritten;
    }
    if (testData.empty()) runComplete = true;
    EndRun();
    running_ = false;
}

ABCheck::Request ABCheck::Prepare(const TestData& entry, const Json& document, bool isA) {
    const ServerData& server = isA ? aData : bData;
    LocalData& local = isA ? *aLocal : *bLocal;
    Json req = document;
    const ServerData::UserData user = server.id.empty() ? ServerData::UserData{} : server.id.front();
    for (auto it = req.begin(); it != req.end(); ++it) {
        const std::string& k = it.key();
        if (k == "pf") it.value() = user.pf;
        else if (k == "uid") it.value() = user.uid;
        else if (k == "uuid") it.value() = user.uuid;
        else if (k == "base") it.value() = user.base;
        else if (k == "ver") it.value() = user.ver;
    }
    uuid = user.uuid;
    for (auto it = req.begin(); it != req.end(); ++it) {
        if (!entry.json_param.is_array()) break;
        for (const Json& p : entry.json_param) {
            const Json* getter = Member(p, it.key().c_str());
            if (!getter || !getter->is_string()) continue;
            auto value = Function_Invoke(getter->get<std::string>(), server, local);
            if (!value) continue;
            it.value() = *value;
            if (it.key() == "uniq") {
                local.uniq = Text(*value);
                if (isA) Dev("a uniq " + local.uniq);
            }
        }
    }
    for (auto it = req.begin(); it != req.end(); ++it) {
        const std::string& k = it.key();
        if (std::find(entry.json_getobj_param.begin(), entry.json_getobj_param.end(), k) ==
            entry.json_getobj_param.end())
            continue;
        if (k == "uniq" && !local.uniq.empty()) it.value() = local.uniq;
        else if (k == "sno") it.value() = local.sno;
        else if (k == "usr" && !local.usr.is_null()) it.value() = local.usr;
        else if (k == "usrCom" && !local.usrCom.is_null()) it.value() = local.usrCom;
        else if (k == "usrStage" && !local.usrStage.is_null()) it.value() = local.usrStage;
        else if (k == "rname" && !local.rname.is_null()) it.value() = local.rname;
    }
    platform::HttpFields fields{{"json", req.dump()}};
    if (entry.other.is_object() && entry.other_param.is_object()) {
        for (auto it = entry.other.begin(); it != entry.other.end(); ++it) {
            std::string value = Text(it.value());
            if (const Json* getter = Member(entry.other_param, it.key().c_str()); getter && getter->is_string())
                if (auto got = Function_Invoke(getter->get<std::string>(), server, local)) value = Text(*got);
            fields.emplace_back(it.key(), value);
            Dev("php field add " + it.key() + ", " + (Secret(it.key()) ? std::string(kHidden) : value));
        }
    }
    const std::string url = server.url + entry.php;
    Dev(url + ", " + RedactedForm(fields));
    return Request{url, std::move(fields)};
}

ABCheck::StepEnd ABCheck::Judge(const TestData& entry, const std::string& label, bool isA, const PostResult& reply,
                                std::string& replyText) {
    const ServerData& server = isA ? aData : bData;
    LocalData& local = isA ? *aLocal : *bLocal;
    const std::string x = isA ? "a" : "b";
    Dev(label + " " + x + " reply: status " + std::to_string(reply.status) + ", " + std::to_string(reply.text.size()) +
        " bytes");
    if (!reply.ok) {
        WriteLog("{1} " + x + " www error : {0}", reply.error, label);
        return StepEnd::End;
    }
    if (reply.text.find(kSeparator) != std::string::npos) {
        replyText = RemoveMD5(reply.text);
    } else if (server.digest) {
        // A deployment that signs its replies sent one without its digest: nothing proves it is its own.
        WriteLog("{0} " + x + " md5 missing", label);
        return StepEnd::End;
    } else {
        replyText = reply.text;
    }
    if (replyText.empty()) {
        WriteLog("{0} " + x + " md5 false", label);
        return StepEnd::End;
    }
    const Json parsed = Lib::JsonText::ParseOrDiscarded(replyText);
    const Json* result = Member(parsed, "result");
    if (!result || !result->is_boolean()) {
        WriteLog("{0} " + x + " reply has no result", label);
        return StepEnd::End;
    }
    const Json* act = Member(parsed, "act");
    const std::string code = act ? Text(*act) : "";
    if (!result->get<bool>() && entry.check.result) {
        WriteLog("{0} " + x + " result is not true", label);
        if (act) WriteLog("{1} " + x + " result false, errCode {0}", code, label);
        return StepEnd::End;
    }
    if (!result->get<bool>()) {
        if (act) {
            const std::string target = std::to_string(entry.check.errCode);
            const bool same = act->is_number_integer() && act->get<int>() == entry.check.errCode;
            if (same) WriteLog("{2} " + x + " result false, errCode target {0}, server {1}", target, code, label);
            else WriteLog("{2} " + x + " result false errCode not match, target {0}, server {1}", target, code, label);
        }
        return StepEnd::Go;
    }
    if (entry.check.result) {
        if (const Json* data = Member(parsed, "data"); data && data->is_object()) {
            for (const std::string& name : entry.json_setobj_param) {
                const Json* v = Member(*data, name.c_str());
                if (!v) continue;
                if (name == "usr") local.usr = *v;
                else if (name == "usrCom") local.usrCom = *v;
                else if (name == "usrStage") local.usrStage = *v;
                else if (name == "rname") local.rname = *v;
            }
        }
        WriteLog("{0} " + x + " result completed.", label);
    } else {
        WriteLog("{0} " + x + " result is not false", label);
    }
    return StepEnd::Go;
}

PostResult ABCheck::Post(const std::string& url, const platform::HttpFields& fields) {
    if (poster) return poster(url, fields);
    PostResult r;
    platform::HttpRequestPtr req = platform::HttpClient::Shared().PostForm(url, fields);
    // The client's own time-outs end every request; this bound only keeps a stuck worker from holding us.
    if (!req->Wait(std::chrono::minutes(6))) {
        req->Cancel();
        r.error = "no reply in time";
        return r;
    }
    r.status = req->responseCode();
    r.text = req->text();
    r.error = req->error();
    r.ok = !req->isTransportError() && !req->isHttpError();
    return r;
}

std::optional<Json> ABCheck::Function_Invoke(const std::string& name, const ServerData& s, LocalData& l) {
    using Getter = std::optional<Json> (ABCheck::*)(const ServerData&, LocalData&);
    static const std::pair<const char*, Getter> kGetters[] = {
        {"GetPf", &ABCheck::GetPf},
        {"GetBase", &ABCheck::GetBase},
        {"GetVer", &ABCheck::GetVer},
        {"SetUniq", &ABCheck::SetUniq},
        {"GetUid", &ABCheck::GetUid},
        {"GetRegid", &ABCheck::GetRegid},
        {"GetSno", &ABCheck::GetSno},
        {"GetRname", &ABCheck::GetRname},
        {"GetUniq", &ABCheck::GetUniq},
        {"GetUniqLocal", &ABCheck::GetUniqLocal},
        {"GetFalseUniq", &ABCheck::GetFalseUniq},
        {"GetCode", &ABCheck::GetCode},
        {"GetJPCode", &ABCheck::GetJPCode},
        {"GetUsrCode", &ABCheck::GetUsrCode},
        {"GetMd5", &ABCheck::GetMd5},
        {"GetUsr", &ABCheck::GetUsr},
        {"GetUsrCom", &ABCheck::GetUsrCom},
        {"GetUsrStage", &ABCheck::GetUsrStage},
        {"GetMd51", &ABCheck::GetMd51},
        {"GetMd52", &ABCheck::GetMd52},
        {"GetUltra", &ABCheck::GetUltra},
    };
    for (const auto& [n, getter] : kGetters)
        if (name == n) return (this->*getter)(s, l);
    return std::nullopt;
}

bool ABCheck::Function_Invoke(const std::string& name) {
    if (name == "DevSelect") DevSelect();
    else if (name == "TFSelect") TFSelect();
    else if (name == "LoadJson") LoadJson();
    else if (name == "StartTest") (void)StartTest();
    else if (name == "ClearLog") ClearLog();
    else return false;
    return true;
}

bool ABCheck::Function_Invoke(LocalData& target, const std::string& field, const std::string& name,
                              const ServerData& server) {
    const bool known = field == "uniq" || field == "usr" || field == "usrCom" || field == "usrStage" ||
                       field == "sno" || field == "rname";
    if (!known) return false;
    auto value = Function_Invoke(name, server, target);
    if (!value) return false;
    if (field == "uniq") target.uniq = Text(*value);
    else if (field == "sno" && value->is_number_integer()) target.sno = value->get<int>();
    else if (field == "usr") target.usr = *value;
    else if (field == "usrCom") target.usrCom = *value;
    else if (field == "usrStage") target.usrStage = *value;
    else if (field == "rname") target.rname = *value;
    else return false;
    return true;
}

std::optional<Json> ABCheck::GetUid(const ServerData& s, LocalData&) {
    return std::to_string(s.id.empty() ? 0 : s.id.front().uid);
}
std::optional<Json> ABCheck::GetRegid(const ServerData& s, LocalData&) {
    return s.id.empty() ? std::string() : s.id.front().uuid;
}
std::optional<Json> ABCheck::GetSno(const ServerData&, LocalData&) { return sno; }
std::optional<Json> ABCheck::GetRname(const ServerData&, LocalData& l) { return Text(l.rname); }
std::optional<Json> ABCheck::GetUniq(const ServerData&, LocalData&) { return Lib::UtilTime::Uniq(); }
std::optional<Json> ABCheck::GetUniqLocal(const ServerData&, LocalData& l) { return l.uniq; }
std::optional<Json> ABCheck::GetFalseUniq(const ServerData&, LocalData& l) {
    l.uniq = Lib::UtilTime::Uniq();
    return l.uniq;
}
std::optional<Json> ABCheck::GetCode(const ServerData&, LocalData&) { return Lib::UtilTime::Opt(uuid); }
std::optional<Json> ABCheck::GetJPCode(const ServerData&, LocalData& l) { return Lib::UtilTime::Opt(l.uniq); }
std::optional<Json> ABCheck::GetUsrCode(const ServerData& s, LocalData& l) {
    return Lib::UtilTime::Opt(Text(*GetMd5(s, l)));
}
std::optional<Json> ABCheck::GetMd5(const ServerData&, LocalData& l) {
    const Json wrapped = {{"usr", l.usr.dump(2)}};
    return Lib::Crypt::GetMd5Hash(wrapped.dump());
}
std::optional<Json> ABCheck::GetUsr(const ServerData&, LocalData& l) { return l.usr.dump(2); }
std::optional<Json> ABCheck::GetUsrCom(const ServerData&, LocalData& l) {
    return Json{{"usrStageComm", l.usrCom}}.dump();
}
std::optional<Json> ABCheck::GetUsrStage(const ServerData&, LocalData& l) {
    return Json{{"usrStageClass", l.usrStage}}.dump();
}
std::optional<Json> ABCheck::GetMd51(const ServerData& s, LocalData& l) {
    return Lib::Crypt::GetMd5Hash(Text(*GetUsrCom(s, l)));
}
std::optional<Json> ABCheck::GetMd52(const ServerData& s, LocalData& l) {
    return Lib::Crypt::GetMd5Hash(Text(*GetUsrStage(s, l)));
}
std::optional<Json> ABCheck::GetUltra(const ServerData& s, LocalData& l) {
    Json j = Json::object();
    j["rname"] = Text(l.rname);
    j["uname"] = "user";
    j["uid"] = s.id.empty() ? 0 : s.id.front().uid;
    j["lev"] = 1;
    j["tbm"] = 100;
    return j.dump(2);
}

} // namespace Tarvo::Tool
