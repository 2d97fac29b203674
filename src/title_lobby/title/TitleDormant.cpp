// Calls of the title that no path of the game makes: an older start-up, the lobby load by progress,
// socket callbacks and the built-in stage-100 copy with the lobby load from fixed names.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/errors/EnumActionState.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "server_link/signin/Facebook.h"
#include "server_link/web/WWWHandler.h"
#include "title_lobby/bundles/BundleFile.h"
#include "title_lobby/title/Title.h"

namespace Tarvo::LoadScene::StageLoad {

using Lib::GlobalData;

engine::Routine Title::SceneLoad() { co_await LoadSceneAsyncByName(sceneName); }

engine::Routine Title::LoadSceneAsyncByName(std::string name) {
    engine::AsyncOperation op = engine()->scenes().LoadSceneAsync(name, engine::LoadSceneMode::Single);
    while (!op.isDone()) {
        OnLoadLevelProgressUpdate(op.progress());
        co_await engine::NextFrame{};
    }
    if (op.failed()) engine::Log::Error("scene " + name + " not loaded: " + op.error());
}

void Title::OnLoadLevelProgressUpdate(float progress) { currentGaugeSize = progress; }

void Title::InitFaceBook() {
    engine::Ref<Title> self(this);
    Lib::Facebook::Init([self] {
        if (Title* t = self.get()) t->RefreshFacebook();
    });
}

void Title::RefreshFacebook() {
    if (!Lib::Facebook::IsAccessTokenValid()) {
        SetLogin();
        return;
    }
    engine::Ref<Title> self(this);
    const bool asked = Lib::Facebook::RefreshToken([self](const platform::FacebookResult* result) {
        Title* t = self.get();
        if (!t) return;
        if (!result || !result->error.empty() || result->cancelled) {
            t->SetLogin();
            return;
        }
        t->gData->loginplatform = 0;
        t->Load();
    });
    if (!asked) SetLogin();
}

void Title::SetLogin() {
    gData->UdpCheckFinish(Lib::EnumActionState::Title_init);
    if (loginButtons) loginButtons->SetActive(true);
}

void Title::AfterLogin() { engine::Log::Info("title: socket login answered"); }

void Title::AfterLogin_old() { engine::Log::Info("title: socket login answered (older form)"); }

void Title::OnSocketError() { engine::Log::Warning("title: socket error"); }

engine::Routine Title::WriteBundle() {
    GlobalData& g = *gData;
    const std::string folder = engine::Application::PersistentDataPath() + "/Games/" + g.usr.uExt.sPack.value_or("") +
                               "/stage/100";
    const std::string target = folder + "/100";
    if (!LobbyScene::BundleFile::Exists(target)) {
        // The sample stage's bundle as it ships.
        std::ifstream in(engine::Application::DataPath() + "/bundles/stage_100.zip", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        currentGaugeSize = 0.15f;
        co_await engine::NextFrame{};
        LobbyScene::BundleFile::MakeFolder(folder);
        if (bytes.empty()) {
            engine::Log::Warning("title: no built-in stage 100 bundle");
        } else if (const auto w = LobbyScene::BundleFile::Write(target, bytes); !w.ok()) {
            engine::Log::Warning("title: stage 100 bundle not copied: " + w.error);
        }
    }
    currentGaugeSize = 0.3f;
    adwrite = true;
}

engine::Routine Title::LobbyLocalLoadCor() {
    while (!adwrite) co_await engine::WaitForSeconds(0.5f);
    GlobalData& g = *gData;
    const std::string folder = engine::Application::PersistentDataPath() + "/Games/" + g.usr.uExt.sPack.value_or("") +
                               "/lobby/";
    for (auto [name, slot] : {std::pair{"ad", &g.adBundle}, {"lobbyicon", &g.iconBundle}, {"lobby", &g.lobbyBundle}}) {
        slot->reset();
        const std::string path = folder + name;
        if (!LobbyScene::BundleFile::Exists(path)) continue;
        auto req = engine::Assets::Get().LoadBundleAsync(path);
        co_await req;
        *slot = req.assetBundle();
    }
}

engine::Routine Title::GetGameInfo() {
    auto req = co_await platform::HttpClient::Shared().Get(Lib::WWWHandler::Url(GlobalData::gameInfoUrl));
    if (!req->error().empty()) engine::Log::Warning("title: game info not fetched: " + req->error());
    InitFaceBook();
}

engine::Routine Title::WebLoad_gl(std::string jsonStr) {
    GlobalData& g = *gData;
    const std::string url = Lib::WWWHandler::Url(GlobalData::url) + "?" +
                            platform::Url::FormEncode({{"json", jsonStr}});
    auto req = co_await platform::HttpClient::Shared().Get(url);
    if (!req->error().empty()) {
        engine::Log::Warning("title: first call by GET failed: " + req->error());
        co_return;
    }
    const Lib::WWWHandler::Reply reply = Lib::WWWHandler::CheckReply(req->text());
    if (!reply.ok() || !reply.result()) {
        engine::Log::Warning("title: first call by GET refused");
        co_return;
    }
    const auto data = reply.json.find("data");
    if (data == reply.json.end() || !data->is_object()) co_return;
    const auto aab = data->find("aab");
    if (aab == data->end() || !aab->is_object()) co_return;
    if (auto err = aab->find("errUrl"); err != aab->end() && err->is_string())
        GlobalData::SetErrorUrl(err->get<std::string>());
    const auto newBase = aab->find("newBase");
    if (newBase != aab->end() && newBase->is_number_integer() && newBase->get<int>() > g.aabBase) {
        Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_StoreUpdateSelect);
        co_return;
    }
    InitFaceBook();
}

} // namespace Tarvo::LoadScene::StageLoad
