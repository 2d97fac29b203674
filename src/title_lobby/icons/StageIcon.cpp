#include "title_lobby/icons/StageIcon.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/errors/EnumActionState.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/StageSetting.h"
#include "core/settings/TutorialSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/util/UtilPrefs.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/net/HttpClient.h"

namespace Tarvo::LobbyScene {

using Lib::EnumActionState;
using Lib::EnumEvent;
using Lib::EventBag;
using Lib::GlobalData;
using Lib::TextFormat;
using Lib::UtilPrefs;

namespace {

void Show(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

std::string IconFolder(const std::string& language) { return "assets/game/lobby/icon/" + language + "/"; }

bool Has(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

} // namespace

void StageIcon::Awake() {
    gData = GlobalData::Instance();
    if (!button) button = GetComponent<engine::Button>();
}

void StageIcon::OnDestroy() { JoinWriter(); }

const Lib::StageListData* StageIcon::Entry() const {
    const GlobalData* g = gData.get();
    if (!g) return nullptr;
    auto it = g->stageInfo.find(sNo);
    return it == g->stageInfo.end() ? nullptr : &it->second;
}

Lib::StageListData* StageIcon::Entry() {
    GlobalData* g = gData.get();
    if (!g) return nullptr;
    auto it = g->stageInfo.find(sNo);
    return it == g->stageInfo.end() ? nullptr : &it->second;
}

StageIcon* StageIcon::MakeOn(engine::GameObject& slot) {
    auto* picture = slot.GetComponent<engine::Image>();
    if (!picture) picture = slot.AddComponent<engine::Image>();
    auto* tap = slot.GetComponent<engine::Button>();
    if (!tap) tap = slot.AddComponent<engine::Button>();
    auto* icon = slot.AddComponent<StageIcon>();
    icon->iconImage = picture;
    icon->button = tap;
    tap->onClick.AddListener([self = engine::Ref<StageIcon>(icon)] {
        if (StageIcon* i = self.get()) i->OnClick();
    });
    return icon;
}

StageIcon* StageIcon::Init(const Lib::StageListData& data) {
    // The lobby builds its pages as it wakes, which can come before this icon's own wake.
    if (!gData) gData = GlobalData::Instance();
    if (!button) button = GetComponent<engine::Button>();
    if (!gData) return nullptr;
    GlobalData& g = *gData;
    sNo = data.sNo;
    const auto held = downloaded.find(sNo);
    version = held == downloaded.end() ? 0 : held->second;
    engine::Sprite picture;
    const std::string bundlePicture = IconFolder(g.language) + std::to_string(sNo) + ".png";
    if (g.iconBundle && g.iconBundle->Contains(bundlePicture)) {
        if (const engine::Sprite* s = engine::SpriteAtlas::Current().Find(bundlePicture)) picture = *s;
        else picture.name = bundlePicture;
    } else if (const engine::Sprite* s = engine::SpriteAtlas::Current().Load(
                   engine::Assets::Get().resources(), "LobbyScene/icons/stage" + std::to_string(sNo))) {
        picture = *s;
    }
    if (!picture.valid()) return nullptr;
    if (iconImage) {
        iconImage->SetSprite(picture);
        iconImage->SetColor(engine::Color{1, 1, 1, 1});
    }
    state = IconState::Locked;
    if (button) button->SetInteractable(true);
    (void)SetBanner();
    SetIcon();
    return this;
}

void StageIcon::PlayableLook() {
    state = IconState::Normal;
    Show(darkBack, false);
    Show(gaugeObject, false);
    Show(downloadImage, false);
}

void StageIcon::DownloadLook() {
    state = IconState::Download;
    if (gauge) gauge->SetFillAmount(1);
    Show(downloadImage, true);
    Show(gaugeObject, true);
}

bool StageIcon::SetBanner() {
    GlobalData& g = *gData;
    Show(banner, false);
    Show(jackpotBanner, false);
    Lib::StageListData* entry = Entry();
    if (sNo == 0 || !entry) return false;
    if (entry->bundle) {
        // A newer bundle ends the stage's maintenance.
        if (version != 0 && version < entry->bundle->ver) {
            g.maintenanceStage.erase(std::remove(g.maintenanceStage.begin(), g.maintenanceStage.end(), sNo),
                                     g.maintenanceStage.end());
            g.maintenanceStageLocal.erase(sNo);
            nlohmann::json list = g.maintenanceStage;
            nlohmann::json local = nlohmann::json::object();
            for (const auto& [stage, day] : g.maintenanceStageLocal) local[std::to_string(stage)] = day;
            UtilPrefs::SetString(GlobalData::kMaintenanceKey, list.dump());
            UtilPrefs::SetString(GlobalData::kMaintenanceLocalKey, local.dump());
        }
    } else {
        entry->state = 3;
    }
    if (Has(g.maintenanceStage, sNo)) entry->state = 4;
    Show(maintenance, false);
    if (button) button->SetInteractable(true);
    switch (entry->state) {
    case 1: bannerState = IconBanner::New; break;
    case 2: bannerState = IconBanner::Hot; break;
    case 5: bannerState = IconBanner::Jackpot; break;
    case 3:
        Show(darkBack, true);
        Show(comingSoon, true);
        if (button) button->SetInteractable(false);
        return false;
    case 4:
        Show(darkBack, true);
        Show(maintenance, true);
        if (button) button->SetInteractable(false);
        return false;
    default: break;
    }
    if (entry->bundle && entry->bundle->base > g.aabBase) {
        Show(darkBack, true);
        Show(updateNow, true);
        state = IconState::Update;
        return true;
    }
    if (g.usr.uInfo.lev >= entry->unLockLev || Has(g.usr.uExt.sNoBuy, sNo)) {
        Show(lockImage, false);
        const auto file = StageBundleStore::HeldFile(sNo);
        const int ver = entry->bundle ? entry->bundle->ver : 0;
        if (sNo == 100 && ver == UtilPrefs::GetInt(kOrigVerKey, 0)) {
            PlayableLook();
        } else if (!file || !BundleFile::Exists(*file)) {
            DownloadLook();
        } else if (version < ver) {
            BundleFile::Remove(*file);
            DownloadLook();
        } else {
            PlayableLook();
        }
    } else {
        state = IconState::Locked;
        if (gauge) gauge->SetFillAmount(1);
        Show(gaugeObject, true);
        Show(lockImage, true);
        if (level) level->SetText(std::to_string(entry->unLockLev));
    }
    switch (bannerState) {
    case IconBanner::Jackpot:
        Show(jackpotBanner, true);
        if (jackpotTextAni) jackpotTextAni->gameObject()->SetActive(true);
        jackpotBannerOn = true;
        break;
    case IconBanner::Hot:
        Show(banner, true);
        Show(hotBanner, true);
        Show(newBanner, false);
        break;
    case IconBanner::New:
        Show(banner, true);
        Show(newBanner, true);
        Show(hotBanner, false);
        break;
    default: break;
    }
    return true;
}

void StageIcon::SetIcon() {
    if (state != IconState::Normal) return;
    GlobalData& g = *gData;
    const std::string name = "stage" + std::to_string(sNo);
    std::string path = IconFolder(g.language) + name;
    if (!g.iconBundle || !g.iconBundle->Contains(name)) {
        engine::Log::Warning("lobby bundle does not contains " + name + " action icon");
        return;
    }
    if (!g.iconBundle->Contains(path)) path = IconFolder("en") + name;
    if (!contentRoot) return;
    auto made = engine::SceneLoader::InstantiateResource(path, nullptr);
    if (!made) {
        engine::Log::Warning("action icon " + path + " not made: " + made.error());
        return;
    }
    const std::vector<engine::GameObject*> old = contentRoot->children();
    for (engine::GameObject* child : old) engine()->Destroy(child);
    engine::GameObject* icon = made.value();
    icon->SetParent(contentRoot.get(), false);
    icon->transform()->SetLocalPosition({0, 0, 0});
    icon->transform()->SetLocalScale({1, 1, 1});
    contentRoot->SetActive(false);
}

void StageIcon::PlayAni() {
    if (state != IconState::Normal) return;
    if (!isActive) {
        Show(contentRoot, false);
        return;
    }
    StartCoroutine(PlayAniCor());
}

engine::Routine StageIcon::PlayAniCor() {
    if (!contentRoot) co_return;
    contentRoot->SetActive(true);
    engine::Animator* ani = contentRoot->GetComponentInChildren<engine::Animator>();
    if (!ani) co_return;
    co_await engine::WaitForSeconds(ani->GetCurrentAnimatorStateInfo(0).length);
    Show(contentRoot, false);
}

void StageIcon::SetActive(bool active) {
    isActive = active;
    if (!active && state == IconState::Normal) Show(contentRoot, false);
}

void StageIcon::OnClick() {
    if ((IsPageMoving && IsPageMoving()) || !isActive) return;
    GlobalData& g = *gData;
    EventBag::Trigger(EnumEvent::EvPop_Close);
    EventBag::Invoke(EnumEvent::EvSn_Button);
    g.selectSNo = sNo;
    const Lib::StageListData* entry = Entry();
    if (entry) g.selectedStage = *entry;
    switch (state) {
    case IconState::Normal:
        EventBag::Invoke(EnumEvent::EvNet_GetJPCoin);
        g.useLocalBundle = false;
        g.ActionStart(EnumActionState::SelectClass, 5);
        if (entry && Has(g.usr.uExt.sNoBuy, sNo) && g.usr.uInfo.lev >= entry->unLockLev) {
            Lib::SendAct(g, 21300);
        }
        break;
    case IconState::Download:
        state = IconState::Downloading;
        Show(darkBack, false);
        Show(downloadMsg, true);
        downloadProgress = 0;
        if (gauge) gauge->SetFillAmount(1);
        Show(gaugeObject, true);
        Show(downloadImage, false);
        g.downloadStage = sNo;
        EventBag::Trigger(EnumEvent::EvLobby_StartDownload);
        break;
    case IconState::Locked:
        if (!entry || entry->state == 3 || entry->state == 4) break;
        if (g.usr.uExt.chip < g.stage.unLockBuyCnt) EventBag::Invoke(EnumEvent::EvPop_NoChip);
        else EventBag::Trigger(EnumEvent::EvPop_UnlockStage);
        break;
    case IconState::Update: EventBag::Trigger(EnumEvent::EvPop_StoreUpdateSelect); break;
    default: break;
    }
}

void StageIcon::TutorialClick() { StartCoroutine(TutorialCor()); }

engine::Routine StageIcon::TutorialCor() {
    GlobalData& g = *gData;
    g.selectSNo = sNo;
    state = IconState::Downloading;
    Show(darkBack, false);
    Show(downloadMsg, true);
    downloadProgress = 0;
    if (gauge) gauge->SetFillAmount(1);
    Show(gaugeObject, true);
    Show(downloadImage, false);
    isTutorial = true;
    g.downloadStage = sNo;
    EventBag::Invoke(EnumEvent::EvLobby_StartDownload);
    co_return;
}

void StageIcon::Download() { StartCoroutine(DownloadCor()); }

engine::Routine StageIcon::DownloadCor() {
    GlobalData& g = *gData;
    engine::Log::Info(TextFormat::Format("stage {0} download", sNo));
    state = IconState::Downloading;
    Show(darkBack, false);
    downloadProgress = 0;
    gaugeFull = false;
    if (gauge) gauge->SetFillAmount(1);
    Show(gaugeObject, true);
    Show(downloadImage, false);
    const Lib::StageListData* entry = Entry();
    downloadBundleInfo = entry ? entry->bundle : std::nullopt;
    if (downloadBundleInfo) {
        BundleFile::MakeFolder(StageBundleStore::StageFolder(sNo));
        downloadPath = StageBundleStore::StageFile(sNo, downloadBundleInfo->ver);
        gaugeCor_ = StartCoroutine(GaugeCor());
        co_await RequestCor(downloadBundleInfo->url, downloadBundleInfo->crc);
    } else {
        engine::Log::Warning(TextFormat::Format("stage {0} has no bundle to download", sNo));
    }
    if (state == IconState::Normal) {
        while (!gaugeFull) co_await engine::NextFrame{};
        while (job_ && !job_->done.load()) co_await engine::NextFrame{};
        JoinWriter();
        Show(downloadMsg, false);
        if (lastWrite_ == BundleFile::Outcome::Written) {
            writeComplete = true;
            if (gauge) gauge->SetFillAmount(0);
            Show(darkBack, false);
            Show(gaugeObject, false);
            Show(downloadImage, false);
            version = downloadBundleInfo->ver;
            StageBundleStore::RecordDownload(sNo, version);
            (void)SetBanner();
            SetIcon();
        } else {
            // The write failed: a failed download, nothing recorded and no file left.
            state = IconState::Downloading;
        }
    }
    if (state == IconState::Downloading) {
        StopCoroutine(gaugeCor_);
        state = IconState::Download;
        Show(darkBack, false);
        Show(downloadMsg, false);
        downloadProgress = 0;
        if (gauge) gauge->SetFillAmount(1);
        Show(gaugeObject, true);
        Show(downloadImage, true);
    }
    if (state != IconState::Normal || sNo != g.lastDownloadStage) {
        EventBag::Trigger(EnumEvent::EvLobby_EndDownload);
        co_return;
    }
    g.selectSNo = sNo;
    if (const Lib::StageListData* e = Entry()) g.selectedStage = *e;
    if (isTutorial) {
        co_await Lib::UtilRoutine::WaitPopup();
        TutorialEntry();
        co_return;
    }
    if (Lib::HasFlag(g.topState, Lib::EnumTopState::Es_Popup)) {
        EventBag::Trigger(EnumEvent::EvLobby_EndDownload);
        co_return;
    }
    EventBag::Invoke(EnumEvent::EvNet_GetJPCoin);
    g.ActionStart(EnumActionState::SelectClass, 5);
    EventBag::Trigger(EnumEvent::EvLobby_EndDownload);
}

engine::Routine StageIcon::RequestCor(std::string url, std::uint32_t crc) {
    GlobalData& g = *gData;
    state = IconState::Downloading;
    for (int attempt = 0; attempt < GlobalData::networkRetry; ++attempt) {
        auto req = platform::HttpClient::Shared().PostRaw(url, "", "application/octet-stream");
        while (!req->isDone()) {
            downloadProgress = req->downloadProgress();
            co_await engine::NextFrame{};
        }
        if (!req->error().empty()) {
            status = req->error();
            GlobalData::SendError(TextFormat::Format("stage {0} download failed, msg {1}", sNo, status));
            engine::Log::Info("retrying..");
            continue;
        }
        status = "load bundle";
        auto test = engine::AssetBundle::LoadFromBytes(req->text(), url, crc);
        if (!test.bundle) {
            status = "stage bundle CRC error.";
            engine::Log::Warning(status + " " + test.error);
            co_return;
        }
        if (g.stageBundle) {
            engine::Assets::Get().UnloadBundle(g.stageBundle->Name(), true);
            g.stageBundle.reset();
        }
        test.bundle->Unload();
        downloadProgress = 1;
        status = "download successed";
        engine::Log::Info(status);
        writeComplete = false;
        StartWrite(req->text());
        state = IconState::Normal;
        co_return;
    }
    g.commonPopupString = Lib::TextModule::KeyString::downloadfail_s1;
    EventBag::Trigger(EnumEvent::EvPop_ErrorStop);
    GlobalData::SendError(TextFormat::Format("stage bundle download from {0} fail. {1}", url, status));
}

void StageIcon::StartWrite(std::string bytes) {
    JoinWriter();
    job_ = std::make_shared<WriteJob>();
    // The worker touches only the job and the bytes it was handed.
    writer_ = std::thread([job = job_, path = downloadPath, bytes = std::move(bytes)] {
        job->result = BundleFile::Write(path, bytes);
        job->done.store(true);
    });
}

void StageIcon::JoinWriter() {
    if (writer_.joinable()) writer_.join();
    if (job_ && job_->done.load()) {
        lastWrite_ = job_->result.outcome;
        if (!job_->result.ok()) {
            GlobalData& g = *gData;
            const std::string url = downloadBundleInfo ? downloadBundleInfo->url : std::string();
            GlobalData::SendError(
                TextFormat::Format("stage bundle download from {0} fail. {1}", url, job_->result.error));
            g.commonPopupString = job_->result.outcome == BundleFile::Outcome::DiskFull
                                      ? Lib::TextModule::KeyString::downloadfail_diskfull
                                      : Lib::TextModule::KeyString::downloadfail_s1;
            EventBag::Trigger(EnumEvent::EvPop_ErrorStop);
        }
        job_.reset();
    }
}

engine::Routine StageIcon::GaugeCor() {
    float current = 0;
    for (;;) {
        current = std::min(current + engine::Time::smoothDeltaTime() * downloadProgress, downloadProgress);
        if (gauge) gauge->SetFillAmount(1 - current);
        if (current >= 1) break;
        co_await engine::NextFrame{};
    }
    gaugeFull = true;
}

void StageIcon::TutorialEntry() {
    GlobalData& g = *gData;
    (void)g.GetUserStage(sNo);
    EventBag::Invoke(EnumEvent::EvNet_PeriodStop);
    g.selectRClass = 0;
    g.usr.uLoc.lastRClass = 0;
    const Lib::StageListData* entry = Entry();
    const int line = entry ? entry->line : 0;
    g.bettingTable.clear();
    for (int i = 0; i < 4; ++i)
        g.bettingTable.push_back(static_cast<float>(g.usr.uInfo.lev) * static_cast<float>(line) *
                                 static_cast<float>(1 << i));
    g.betLevel = std::clamp(g.tutorial.stBet, 0, 3);
    g.betMoney = g.bettingTable[static_cast<std::size_t>(g.betLevel)];
    const auto& rate = g.boost.rate;
    if (!rate.empty() && static_cast<std::size_t>(g.betLevel) < rate[0].size())
        g.currentBoostRate = rate[0][static_cast<std::size_t>(g.betLevel)];
    if (!g.usr.uLoc.lastBClass) g.usr.uLoc.lastBClass = std::vector<int>(3, 0);
    if (g.usr.uLoc.lastBClass->empty()) g.usr.uLoc.lastBClass->push_back(0);
    (*g.usr.uLoc.lastBClass)[0] = g.betLevel;
    g.ChangeScene();
    g.nextSceneState = Lib::EnumSceneState::Es_StageScene;
    engine()->scenes().LoadScene(GlobalData::stageLoad);
}

void StageIcon::JackpotTimeSet(std::int64_t ticks) {
    if (!jackpotBanner || !jackpotBanner->activeSelf() || !jackpotText) return;
    timeleft = ticks;
    if (jackpotTimeCor) return;
    jackpotTimeCor = StartCoroutine(JackpotTimeCor());
}

engine::Routine StageIcon::JackpotTimeCor() {
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    for (;;) {
        co_await engine::WaitForSeconds(1);
        timeleft = std::max<std::int64_t>(0, timeleft - kTicksPerSecond);
        const std::int64_t s = timeleft / kTicksPerSecond;
        if (isActive && jackpotText)
            jackpotText->SetText(TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", s / 3600, (s / 60) % 60, s % 60));
        if (timeleft <= 0) break;
    }
    jackpotTimeCor = {};
    jackpotBannerCor = {};
    if (jackpotTextAni) jackpotTextAni->gameObject()->SetActive(false);
    StopAllCoroutines();
}

void RegisterStageIcon(engine::ComponentRegistry& registry) {
    registry.Register<StageIcon>(StageIcon::kTypeName, [](engine::ComponentBuilder<StageIcon>& b) {
        b.Field("iconImage", &StageIcon::iconImage)
            .Field("contentRoot", &StageIcon::contentRoot)
            .Field("button", &StageIcon::button)
            .Field("banner", &StageIcon::banner)
            .Field("newBanner", &StageIcon::newBanner)
            .Field("hotBanner", &StageIcon::hotBanner)
            .Field("maintenance", &StageIcon::maintenance)
            .Field("comingSoon", &StageIcon::comingSoon)
            .Field("updateNow", &StageIcon::updateNow)
            .Field("darkBack", &StageIcon::darkBack)
            .Field("lockImage", &StageIcon::lockImage)
            .Field("downloadImage", &StageIcon::downloadImage)
            .Field("level", &StageIcon::level)
            .Field("gaugeObject", &StageIcon::gaugeObject)
            .Field("gauge", &StageIcon::gauge)
            .Field("downloadMsg", &StageIcon::downloadMsg)
            .Field("jackpotBanner", &StageIcon::jackpotBanner)
            .Field("jackpotTextAni", &StageIcon::jackpotTextAni)
            .Field("jackpotText", &StageIcon::jackpotText);
        b.Method("OnClick", &StageIcon::OnClick).Method("TutorialClick", &StageIcon::TutorialClick);
    });
}

} // namespace Tarvo::LobbyScene
