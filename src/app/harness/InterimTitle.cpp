#include "app/harness/InterimTitle.h"

#include <fstream>
#include <optional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "app/harness/InterimStageIcon.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/RecordJson.h"
#include "core/store/GlobalData.h"
#include "core/store/INetworkHandler.h"
#include "core/util/UtilPrefs.h"
#include "core/util/UtilTime.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "server_link/web/WWWHandler.h"
#include "title_lobby/loading/StageBundleSeam.h"
#include "title_lobby/loading/StageLoadScene.h"

namespace Tarvo::App {

namespace {

using Json = nlohmann::ordered_json;

// The device's guest identity, made once and kept with the player.
constexpr const char* kGuestKey = "guestuuid";

std::string GuestId() {
    if (auto kept = Lib::UtilPrefs::GetString(kGuestKey); kept && !kept->empty()) return *kept;
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += kHex[rd() % 16];
    Lib::UtilPrefs::SetString(kGuestKey, id);
    return id;
}

std::optional<Json> ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

} // namespace

engine::Result<void> PlaceShippedStageBundles(const Lib::GlobalData& gd, const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    nlohmann::json list = nlohmann::json::object();
    if (auto kept = Lib::UtilPrefs::GetString(LoadScene::StageLoad::StageBundleSeam::downloadCheckString)) {
        list = nlohmann::json::parse(*kept, nullptr, false);
        if (!list.is_object()) list = nlohmann::json::object();
    }
    const std::string package = gd.usr.uExt.sPack.value_or(gd.package);
    for (const auto& [sno, stage] : gd.stageInfo) {
        if (!stage.bundle) continue;
        const fs::path shipped = dataDir / "bundles" / ("stage_" + std::to_string(sno) + ".zip");
        std::error_code ec;
        if (!fs::is_regular_file(shipped, ec)) continue;
        const int ver = stage.bundle->ver;
        const std::string key = std::to_string(sno);
        const fs::path path = LoadScene::StageLoad::StageLoadScene::StageBundlePath(package, sno, ver);
        if (list.contains(key) && list[key] == ver && fs::is_regular_file(path, ec)) continue;
        fs::create_directories(path.parent_path(), ec);
        if (ec) return engine::Error{"cannot create " + path.parent_path().string() + ": " + ec.message()};
        fs::copy_file(shipped, path, fs::copy_options::overwrite_existing, ec);
        if (ec) return engine::Error{"cannot put the stage bundle at " + path.string() + ": " + ec.message()};
        list[key] = ver;
    }
    Lib::UtilPrefs::SetString(LoadScene::StageLoad::StageBundleSeam::downloadCheckString, list.dump());
    return {};
}

engine::Result<void> EnterLobbyWithoutTitle(Lib::GlobalData& gd, const InterimTitleOptions& options,
                                            const std::function<void()>& step) {
    engine::GameObject* host = gd.gameObject();
    auto* web = host->AddComponent<Lib::WWWHandler>();
    gd.webHandler = engine::Ref<Lib::IWebHandler>(web);

    // The guest's first request: the login the other requests need, the game data and the kept player.
    const std::string uuid = GuestId();
    gd.uuid = uuid;
    gd.uniq = Lib::UtilTime::Uniq();
    Json req = Json::object();
    req["pf"] = "lu";
    req["uuid"] = uuid;
    req["uid"] = gd.usr.uInfo.uid;
    req["uniq"] = gd.uniq;
    req["base"] = gd.aabBase;
    req["ver"] = std::to_string(gd.version);
    req["code"] = Lib::UtilTime::Opt(uuid);
    std::optional<Json> reply;
    web->GetWWWString(Lib::WWWHandler::Url(Lib::GlobalData::url), {{"json", req.dump()}},
                      [&reply](const Json& r) { reply = r; });
    const auto until = std::chrono::steady_clock::now() + options.wait;
    while (!reply && std::chrono::steady_clock::now() < until) step();

    Json gameData;
    if (reply && reply->contains("data") && (*reply)["data"].is_object()) {
        const Json& data = (*reply)["data"];
        if (data.contains("uid") && data["uid"].is_number_integer()) gd.usr.uInfo.uid = data["uid"].get<int>();
        if (data.contains("gData") && data["gData"].is_object()) gameData = data["gData"];
        if (options.newPlayer && data.contains("usr") && data["usr"].is_object() && !data["usr"].empty()) {
            if (auto kept = Lib::RecordFromJson<Lib::User>(data["usr"])) {
                const int uid = gd.usr.uInfo.uid;
                gd.usr = std::move(*kept);
                gd.usr.uInfo.uid = uid;
            }
        }
    } else {
        engine::Log::Warning("the game web server gave no first answer; the local game data copy is used");
    }
    if (gameData.is_null() || gameData.empty()) {
        auto local = ReadJson(options.dataDir / "game_data.json");
        if (!local) return engine::Error{(options.dataDir / "game_data.json").string() + " does not parse"};
        gameData = std::move(*local);
    }
    gd.usr.pf = 2; // the game's own device-bound account
    auto* server = host->AddComponent<Lib::LocalHandler>();
    gd.networkHandler = engine::Ref<Lib::INetworkHandler>(server);
    if (auto set = server->SetGameData(gameData); !set) return engine::Error{"game data: " + set.error()};
    gd.actID = Lib::kActLogin;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvNet_Send);

    if (auto placed = PlaceShippedStageBundles(gd, options.dataDir); !placed) return placed;
    UseInterimStageIcons();
    gd.SerializeUserData();
    gd.enumSceneState = Lib::EnumSceneState::Es_Title;
    engine::Engine::Get().scenes().LoadScene("Lobby");
    return {};
}

} // namespace Tarvo::App
