// Calls of the title that no path of the game makes: an older start-up, the lobby load by progress,
// socket callbacks and the built-in stage-100 copy with the lobby load from fixed names.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/errors/EnumActionState.h"
#include "core/store/GlobalData.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "server_link/signin/Facebook.h"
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

} // namespace Tarvo::LoadScene::StageLoad
