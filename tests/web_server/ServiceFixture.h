#pragma once
// A game service on the shipped data folder and a scratch database, and requests built the way the
// game builds them: compact JSON, the digests of the uploads, the request code of this minute.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Clock.h"
#include "platform/crypto/Crypto.h"
#include "support/ScratchDir.h"
#include "web_server/GameService.h"
#include "web_server/RequestCode.h"

namespace webserver::test {

using Json = nlohmann::ordered_json;
using Fields = std::vector<std::pair<std::string, std::string>>;

// A reply in the game's form, split and checked.
struct GameAnswer {
    int status = 0;
    std::string jsonText;
    Json json;
};

// The answer as the game reads it: the JSON text, "@KQ@", the lowercase MD5 of the JSON text.
inline GameAnswer Split(const WebAnswer& a) {
    GameAnswer out;
    out.status = a.status;
    const auto sep = a.body.find("@KQ@");
    EXPECT_NE(sep, std::string::npos) << a.body;
    if (sep == std::string::npos) return out;
    out.jsonText = a.body.substr(0, sep);
    EXPECT_EQ(a.body.substr(sep + 4), platform::crypto::Md5Hex(out.jsonText)) << a.body;
    out.json = Json::parse(out.jsonText, nullptr, false);
    EXPECT_TRUE(out.json.is_object()) << a.body;
    return out;
}

inline std::string Code(const std::string& source) { return RequestCode(source, engine::Clock::UnixSeconds() / 60); }

class ServiceFixture : public ::testing::Test {
public:
    // first.php's request document, as the title writes it.
    static Json FirstJson(const std::string& uuid, const std::string& uniq, const std::string& pf = "lu") {
        return Json{{"pf", pf},  {"uuid", uuid},       {"uid", 0},           {"uniq", uniq},
                    {"base", 3}, {"ver", "202401011"}, {"code", Code(uuid)}, {"regid", uuid}};
    }

protected:
    void SetUp() override {
        ServiceOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.databasePath = (scratch_.path / "records.db").string();
        o.serverId = "srv1";
        auto opened = GameService::Open(o);
        ASSERT_TRUE(opened) << opened.error();
        service_ = std::move(*opened);
        service_->SetPublicBase("https://127.0.0.1:9/");
    }

    static std::string Page(const std::string& name) { return "/tarvo/release/" + name + ".php"; }

    WebAnswer Post(const std::string& name, Fields fields) {
        return service_->Answer({"POST", Page(name), std::move(fields)});
    }
    WebAnswer PostJson(const std::string& name, const Json& j) { return Post(name, {{"json", j.dump()}}); }
    WebAnswer GetJson(const std::string& name, const Json& j) {
        return service_->Answer({"GET", Page(name), {{"json", j.dump()}}});
    }

    // Signs in; the player id.
    int Login(const std::string& uuid, const std::string& uniq) {
        const auto r = Split(PostJson("first", FirstJson(uuid, uniq)));
        EXPECT_EQ(r.json.value("result", false), true) << r.jsonText;
        return r.json["data"].value("uid", 0);
    }

    static Fields UsrForm(int uid, const std::string& uniq, const std::string& usrText) {
        const std::string json = "{\"usr\":" + usrText + "}";
        const std::string md5 = platform::crypto::Md5Hex(json);
        return {{"code", Code(md5)}, {"uid", std::to_string(uid)}, {"uniq", uniq}, {"json", json}, {"md5", md5}};
    }
    static Fields UsrAllForm(int uid, const std::string& uniq, int sno, int rc, const std::string& usr,
                             const std::string& comm, const std::string& cls) {
        return UsrAllFormOf(uid, uniq, sno, rc, usr, comm, cls);
    }

public:
    static Fields UsrAllFormOf(int uid, const std::string& uniq, int sno, int rc, const std::string& usr,
                               const std::string& comm, const std::string& cls) {
        const std::string json = "{\"usr\":" + usr + "}";
        const std::string json1 = "{\"usrStageComm\":" + comm + "}";
        const std::string json2 = "{\"usrStageClass\":" + cls + "}";
        const std::string md5 = platform::crypto::Md5Hex(json);
        return {{"code", Code(md5)},
                {"uid", std::to_string(uid)},
                {"uniq", uniq},
                {"sno", std::to_string(sno)},
                {"rc", std::to_string(rc)},
                {"json", json},
                {"json1", json1},
                {"json2", json2},
                {"md5", md5},
                {"md51", platform::crypto::Md5Hex(json1)},
                {"md52", platform::crypto::Md5Hex(json2)}};
    }

protected:
    static Fields UsrStageForm(int uid, const std::string& uniq, int sno, int rc, const std::string& comm,
                               const std::string& cls) {
        const std::string json = "{\"usrStageComm\":" + comm + "}";
        const std::string json2 = "{\"usrStageClass\":" + cls + "}";
        const std::string md5 = platform::crypto::Md5Hex(json);
        return {{"code", Code(md5)},
                {"uid", std::to_string(uid)},
                {"uniq", uniq},
                {"sno", std::to_string(sno)},
                {"rc", std::to_string(rc)},
                {"json", json},
                {"json2", json2},
                {"md5", md5},
                {"md52", platform::crypto::Md5Hex(json2)}};
    }
    Json StageReply(int uid, const std::string& uniq, int sno, int rc, std::string* jsonText = nullptr) {
        const auto r = Split(PostJson("stage", Json{{"uid", uid}, {"uniq", uniq}, {"rc", rc}, {"sno", sno}}));
        if (jsonText) *jsonText = r.jsonText;
        return r.json;
    }
    // The player record the first reply hands back, as its text.
    std::string UsrText(const std::string& uuid, const std::string& uniq) {
        const auto r = Split(PostJson("first", FirstJson(uuid, uniq)));
        const auto at = r.jsonText.find("\"usr\":");
        if (at == std::string::npos) return "";
        // "usr" is the last member of "data" unless notices follow it
        const std::string rest = r.jsonText.substr(at + 6);
        const std::string tail = "},\"srv\":\"srv1\"}";
        const auto noti = rest.find(",\"noti\":");
        if (noti != std::string::npos) return rest.substr(0, noti);
        return rest.ends_with(tail) ? rest.substr(0, rest.size() - tail.size()) : "";
    }

    testsupport::ScratchDir scratch_{"websrv"};
    std::unique_ptr<GameService> service_;
};

} // namespace webserver::test
