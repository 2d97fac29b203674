// The lobby, advert and lobby-icon bundles of the title, and the lobby scene's load.
#include "core/events/EventBag.h"
#include "core/records/stage/AssetBundleInfo.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/text/TextModule.h"
#include "core/util/UtilPrefs.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneManager.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/Preferences.h"
#include "title_lobby/bundles/BundleFile.h"
#include "title_lobby/bundles/BundleSprites.h"
#include "title_lobby/bundles/LobbyBundleRule.h"
#include "title_lobby/bundles/StageBundleStore.h"
#include "title_lobby/title/Title.h"

namespace Tarvo::LoadScene::StageLoad {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::GlobalData;
using Lib::UtilPrefs;
using LobbyScene::BundleFile;
using LobbyScene::BundleStep;

std::string Title::LobbyFile(int ver, const char* suffix) {
    return engine::Application::PersistentDataPath() + "/Games/" + LobbyScene::StageBundleStore::PackFolder() +
           "/lobby/" + std::to_string(ver) + suffix;
}

void Title::LobbyLoad() {
    LobbyScene::StageBundleStore::SetDownloadList();
    engine::Log::Info("lobbyload");
    EventBag::Invoke(EnumEvent::EvUI_Mission);
    StartCoroutine(LobbyLoadCor());
}

namespace {

struct Planned {
    BundleStep step = BundleStep::None;
    std::string stored; // the file of the stored version
    std::string fresh;  // the file of the named version
};

Planned Plan(const Lib::AssetBundleInfo& info, const char* verKey, const char* suffix, int appBase) {
    const int v = UtilPrefs::GetInt(verKey, 0);
    Planned p;
    p.stored = Title::LobbyFile(v, suffix);
    p.fresh = Title::LobbyFile(info.ver, suffix);
    p.step = LobbyScene::KeepOrFetch(BundleFile::Exists(p.stored), v, info.ver, info.base, appBase);
    return p;
}

} // namespace

engine::Routine Title::LobbyLoadCor() {
    GlobalData& g = *gData;
    engine::Assets::Get().UnloadAllBundles(true);
    g.lobbyBundle.reset();
    g.adBundle.reset();
    g.iconBundle.reset();

    // Without the lobby's description there is no lobby to load; the advert and the icons can be missed.
    if (!g.lobbyBundleInfo) {
        GlobalData::SendError("lobby bundle description missing from the game data");
        QuitPopup();
        co_return;
    }
    g.currentLobbyBundleInfo = g.lobbyBundleInfo;
    const Planned lobby = Plan(*g.lobbyBundleInfo, kLobbyVerKey, "_lobby", g.aabBase);
    std::string lobbyPath = lobby.stored;
    if (lobby.step == BundleStep::Replace || lobby.step == BundleStep::Fetch) {
        replacing_ = lobby.step == BundleStep::Replace ? lobby.stored : std::string();
        co_await DownloadLobbyBundle(g.lobbyBundleInfo->url, lobby.fresh);
        if (downloadSuccess) lobbyPath = lobby.fresh;
    }

    if (g.adBundleInfo) {
        g.currentAdBundleInfo = g.adBundleInfo;
        const Planned ad = Plan(*g.adBundleInfo, kAdVerKey, "_advert", g.aabBase);
        if (ad.step == BundleStep::Keep) {
            co_await LoadLocalAdBundle(ad.stored);
        } else if (ad.step == BundleStep::Replace) {
            replacing_ = ad.stored;
            co_await DownloadADAssetBundle(g.adBundleInfo->url, ad.fresh);
            // A failed replacement leaves the older file in place: it serves this run.
            if (!downloadSuccess) co_await LoadLocalAdBundle(ad.stored);
        } else if (ad.step == BundleStep::Fetch) {
            replacing_.clear();
            co_await DownloadADAssetBundle(g.adBundleInfo->url, ad.fresh);
        }
    } else {
        engine::Log::Warning("advert bundle description missing: no adverts this run");
    }

    if (g.lobbyIconBundleInfo) {
        g.currentLobbyIconBundleInfo = g.lobbyIconBundleInfo;
        const Planned icons = Plan(*g.lobbyIconBundleInfo, kIconVerKey, "_lobbyicons", g.aabBase);
        if (icons.step == BundleStep::Keep || icons.step == BundleStep::None) {
            co_await LoadIconBundle(icons.stored);
        } else {
            replacing_ = icons.step == BundleStep::Replace ? icons.stored : std::string();
            co_await DownloadIconBundle(g.lobbyIconBundleInfo->url, icons.fresh);
            co_await LoadIconBundle(downloadSuccess ? icons.fresh : icons.stored);
        }
    } else {
        engine::Log::Warning("lobby icon bundle description missing: built-in icons this run");
    }

    co_await LoadAssetBundle(lobbyPath);
}

engine::Routine Title::DownloadLobbyBundle(std::string url, std::string path) {
    co_await DownloadBundle(std::move(url), std::move(path), Kind::Lobby);
}

engine::Routine Title::DownloadADAssetBundle(std::string url, std::string path) {
    co_await DownloadBundle(std::move(url), std::move(path), Kind::Ad);
}

engine::Routine Title::DownloadIconBundle(std::string url, std::string path) {
    engine::Log::Info("download icon bundle : " + url);
    co_await DownloadBundle(std::move(url), std::move(path), Kind::Icons);
}

void Title::ReportWriteFailure(const char* report, const std::string& url, const BundleFile::WriteResult& w) {
    GlobalData& g = *gData;
    GlobalData::SendError(std::string(report) + " from " + url + " fail. " + w.error);
    g.commonPopupString = w.outcome == BundleFile::Outcome::DiskFull ? Lib::TextModule::KeyString::downloadfail_diskfull
                                                                     : Lib::TextModule::KeyString::downloadfail_s1;
    EventBag::Trigger(EnumEvent::EvPop_ErrorQuitMsg);
}

engine::Routine Title::DownloadBundle(std::string url, std::string path, Kind kind) {
    GlobalData& g = *gData;
    const std::string oldPath = std::exchange(replacing_, std::string());
    int attempts = kLobbyAttempts;
    float from = -1, arrived = 0.3f;
    const char* verKey = kLobbyVerKey;
    const char* report = "lobby bundle download";
    std::optional<Lib::AssetBundleInfo> info = g.currentLobbyBundleInfo;
    if (kind == Kind::Ad) {
        attempts = kAdAttempts, from = 0.3f, arrived = 0.6f, verKey = kAdVerKey, report = "ad bundle download";
        info = g.currentAdBundleInfo;
    } else if (kind == Kind::Icons) {
        attempts = kIconAttempts, from = 0.6f, arrived = 0.9f, verKey = kIconVerKey, report = "icon bundle download";
        info = g.currentLobbyIconBundleInfo;
    }
    downloadSuccess = false;
    int failures = 0;
    if (kind != Kind::Ad) failCount = 0;
    while (failures < attempts) {
        auto req = platform::HttpClient::Shared().Get(url);
        while (!req->isDone()) {
            if (from >= 0) currentGaugeSize = from + 0.3f * req->downloadProgress();
            co_await engine::NextFrame{};
        }
        if (!req->error().empty()) {
            status = req->error();
            ++failures;
            if (kind != Kind::Ad) ++failCount;
            continue;
        }
        currentGaugeSize = arrived;
        // What is written must be a whole bundle, and the one announced when the game data names its CRC.
        const std::optional<std::uint32_t> crc = info && info->crc != 0 ? std::optional<std::uint32_t>(info->crc)
                                                                        : std::nullopt;
        if (auto check = engine::AssetBundle::LoadFromBytes(req->text(), url, crc); !check.bundle) {
            status = "bundle check failed: " + check.error;
            ++failures;
            if (kind != Kind::Ad) ++failCount;
            continue;
        }
        const auto written = BundleFile::Write(path, req->text());
        if (!written.ok()) {
            ReportWriteFailure(report, url, written);
            co_return;
        }
        UtilPrefs::SetInt(verKey, info ? info->ver : 0);
        (void)platform::Preferences::Current().Save();
        // The older file goes only now that the new one is whole.
        if (!oldPath.empty() && oldPath != path) BundleFile::Remove(oldPath);
        if (kind == Kind::Ad) {
            co_await LoadLocalAdBundle(path);
        } else if (kind == Kind::Icons) {
            auto test = engine::AssetBundle::LoadFromFile(path);
            if (test.bundle) test.bundle->Unload();
        }
        downloadSuccess = true;
        co_return;
    }
    GlobalData::SendError(std::string(report) + " from " + url + " fail. " + status);
    EventBag::Invoke(EnumEvent::EvPop_ErrorQuit);
}

namespace {

// Loads a bundle file over frames into `out`, moving the gauge target from `from` by 0.3 and leaving it
// at `done`. A missing file loads nothing.
engine::Routine LoadInto(engine::Ref<Title> title, std::string path, float from, float done,
                         std::shared_ptr<const engine::AssetBundle>& out) {
    out.reset();
    if (!BundleFile::Exists(path)) {
        engine::Log::Info("title: no bundle file " + path);
        if (Title* t = title.get()) t->currentGaugeSize = done;
        co_return;
    }
    auto req = engine::Assets::Get().LoadBundleAsync(path);
    while (!req.isDone()) {
        if (Title* t = title.get()) t->currentGaugeSize = from + 0.3f * req.progress();
        co_await engine::NextFrame{};
    }
    if (Title* t = title.get()) t->currentGaugeSize = done;
    out = req.assetBundle();
    if (out) LobbyScene::AddBundleSprites(*out);
}

} // namespace

engine::Routine Title::LoadLocalAdBundle(std::string path) {
    co_await LoadInto(engine::Ref<Title>(this), std::move(path), 0, 0.3f, gData->adBundle);
}

engine::Routine Title::LoadIconBundle(std::string path) {
    co_await LoadInto(engine::Ref<Title>(this), std::move(path), 0.3f, 0.6f, gData->iconBundle);
}

engine::Routine Title::LoadAssetBundle(std::string path) {
    co_await LoadInto(engine::Ref<Title>(this), path, 0.3f, 0.6f, gData->lobbyBundle);
    if (!gData->lobbyBundle) {
        // No lobby to go to: the global error handling answers with the quit popup.
        engine::Log::Error("lobby bundle not loaded: " + path);
        co_return;
    }
    co_await ProcessAssetBundle();
}

engine::Routine Title::ProcessAssetBundle() {
    co_await engine::WaitForEndOfFrame{};
    engine::AsyncOperation op = engine()->scenes().LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    op.SetAllowSceneActivation(false);
    currentGaugeSize = 0.5f;
    while (op.progress() < 0.9f && !op.isDone()) {
        currentGaugeSize = 0.5f + 0.5f * op.progress();
        co_await engine::WaitForEndOfFrame{};
    }
    if (op.failed()) {
        engine::Log::Error("lobby scene " + sceneName + " not loaded: " + op.error());
        co_return;
    }
    currentGaugeSize = 1;
    co_await WaitProgress();
    co_await Lib::UtilRoutine::WaitPopup();
    op.SetAllowSceneActivation(true);
    while (!op.isDone()) co_await engine::NextFrame{};
}

engine::Routine Title::WaitProgress() {
    while (!gaugeFull) co_await engine::NextFrame{};
}

} // namespace Tarvo::LoadScene::StageLoad
