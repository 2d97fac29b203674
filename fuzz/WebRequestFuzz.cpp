// What a client may send the local game web server. The input is one request: its first line the
// address, the rest form fields, one "name=value" a line. Whatever comes, the answer is the game's reply
// form with a digest that matches (or, for the plain pages and refused addresses, a plain answer), and
// "result" says true or false.

#include "FuzzSupport.h"

#include "platform/crypto/Crypto.h"
#include "web_server/GameService.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace {

webserver::GameService& Service() {
    static const std::unique_ptr<webserver::GameService> service = [] {
        webserver::ServiceOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.databasePath = fuzzsupport::Setup() + "/web.db";
        auto opened = webserver::GameService::Open(o);
        if (!opened) fuzzsupport::Broken("the service does not open: " + opened.error());
        // one signed-in player, so that requests in its name get past the login check
        (void)(*opened)->Records().Transact([](webserver::RecordStore::Tx& tx) {
            const int uid = tx.CreatePlayer("lu", "fuzz");
            tx.SetLogin(uid, "1");
            return true;
        });
        return std::move(*opened);
    }();
    return *service;
}

bool Plain(const std::string& path) {
    return path.find("/fbLogin.php") != std::string::npos || path.find("/missionDow.php") != std::string::npos ||
           path.starts_with("/bundles/");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzzsupport::Text(data, size);
    webserver::WebCall call;
    const auto line = [&] {
        const auto nl = text.find('\n');
        std::string out(text.substr(0, nl));
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        return out;
    };
    call.path = line();
    call.method = call.path.find("/fbLogin.php") != std::string::npos ||
                          call.path.find("/missionDow.php") != std::string::npos ||
                          call.path.find("/giftReceive.php") != std::string::npos || call.path.starts_with("/bundles/")
                      ? "GET"
                      : "POST";
    while (!text.empty()) {
        const std::string field = line();
        const auto eq = field.find('=');
        call.fields.emplace_back(field.substr(0, eq), eq == std::string::npos ? "" : field.substr(eq + 1));
    }
    const webserver::WebAnswer a = Service().Answer(call);
    if (a.status != 200 && a.status != 404 && a.status != 405 && a.status != 500)
        fuzzsupport::Broken("status " + std::to_string(a.status));
    if (a.status == 404 || Plain(call.path)) return 0;
    const auto sep = a.body.find("@KQ@");
    if (sep == std::string::npos) fuzzsupport::Broken("a reply without its digest: " + a.body.substr(0, 200));
    const std::string json = a.body.substr(0, sep);
    if (a.body.substr(sep + 4) != platform::crypto::Md5Hex(json)) fuzzsupport::Broken("a digest that does not match");
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object() || !j.contains("result") || !j["result"].is_boolean())
        fuzzsupport::Broken("a reply without its result: " + json.substr(0, 200));
    return 0;
}
