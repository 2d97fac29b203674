#include "title_lobby/title/Title.h"

#include <memory>

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>

#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilPrefs.h"
#include "core/util/UtilTime.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Input.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/SceneManager.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/services/AnalyticsAuthService.h"
#include "platform/services/DeviceBridge.h"
#include "server_link/signin/Facebook.h"
#include "server_link/signin/LoginManager.h"
#include "server_link/web/Crypt.h"
#include "server_link/web/WWWHandler.h"
#include "shared_ui/popups/PopupTemplates.h"
#include "title_lobby/bundles/MissionStageBundles.h"
#include "top_bar/purchase/BuyButton.h"
#include "top_bar/top/TopBarTemplates.h"

namespace Tarvo::LoadScene::StageLoad {

using Lib::EnumActionState;
using Lib::EnumEvent;
using Lib::EventBag;
using Lib::GlobalData;
using Lib::UtilPrefs;

namespace {

constexpr const char* kGiftPopup = "LobbyScene/GiftPopup";

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace

// --- Coming up and starting ---

void Title::Awake() {
    Lib::UtilTime::InitCulture();
    GlobalData* g = GlobalData::Instance();
    gData = g;
    g->enumSceneState = Lib::EnumSceneState::Es_Title;
    // No act is sent: the number marks the reports sent from the title.
    g->actID = 30000;
    g->UdpCheckStart(EnumActionState::Title_init, kInitWatchSeconds);
    failCount = 0;
    std::error_code ec;
    std::filesystem::create_directories(engine::Application::PersistentDataPath() + "/Games/", ec);
    g->usr.uExt.sPack = "al_" + language;
    if (verText) {
        verText->alignment = engine::TextAnchor::MiddleRight;
        verText->SetText(Upper(g->usr.uExt.sPack.value_or("")) + "\n RELEASE v." + engine::Application::Version());
    }
    g->language = g->package == "jp" ? "ja" : "en";

    // The run-long canvas with its popups, the waiting overlay and the backdrop outlive the title.
    engine::Engine& e = *engine();
    if (darkBack) g->darkBack = darkBack;
    if (waitImage) g->waitImage = waitImage;
    if (commonCanvas) {
        g->commonCanvas = commonCanvas;
        e.DontDestroyOnLoad(commonCanvas->root());
        Lib::PopupTemplates::MakeCommonPopup(commonCanvas.get());
        Lib::PopupTemplates::MakeShutDownPopup(commonCanvas.get());
    }
    if (topCanvas) {
        g->topCanvas = topCanvas;
        e.DontDestroyOnLoad(topCanvas->root());
        (void)Top::TopBarTemplates::MakeTopBar(topCanvas.get());
    }
    if (popupCanvas) {
        g->popupCanvas = popupCanvas;
        e.DontDestroyOnLoad(popupCanvas->root());
        (void)Top::TopBarTemplates::MakeShop(popupCanvas.get());
        (void)Top::TopBarTemplates::MakeProfile(popupCanvas.get());
        // Before the first mission event, which only sets the missions up.
        (void)Top::TopBarTemplates::MakePopups(popupCanvas.get());
        // The booster offer and notice a stage raises as it comes up.
        (void)Top::TopBarTemplates::MakeBoosterPopups(popupCanvas.get());
        // The gift box listens before the title asks for the gift list.
        if (e.scenes().FindTemplateText(kGiftPopup)) {
            auto made = engine::SceneLoader::InstantiateResource(kGiftPopup, popupCanvas.get());
            if (!made) GlobalData::SendError(std::string("gift box not made: ") + made.error());
        }
    }
    // The mission popups download stages through the lobby's store, on the store's run-long object.
    Top::IMissionStageBundles::current = std::make_shared<LobbyScene::MissionStageBundles>(
        engine::Ref<engine::Component>(g));
    // Purchases are credited on the store's object, whatever scene is up.
    if (!g->gameObject()->GetComponent<Lib::BuyButton>()) g->gameObject()->AddComponent<Lib::BuyButton>();

    EventBag::AddListening(EnumEvent::EvNet_LoginComplete, this, &Title::Ev_LoginComplete);
    EventBag::AddListening(EnumEvent::EvNet_LoginFailed, this, &Title::EvNet_LoginFailed);
    EventBag::AddListening(EnumEvent::Ev_LangChange, this, &Title::SelectLanguage);
    EventBag::AddListening(EnumEvent::Ev_PlayOldData, this, &Title::LobbyLoadOld);
}

void Title::Start() {
    GlobalData& g = *gData;
    currentGaugeSize = 0;
    if (!g.webHandler) {
        auto* web = g.gameObject()->AddComponent<Lib::WWWHandler>();
        g.webHandler = engine::Ref<Lib::IWebHandler>(web);
    }
    SetGauge();
    if (gradeScreen) gradeScreen->SetActive(false);

    try {
        engine::Ref<Title> self(this);
        platform::AnalyticsAuthService::Current().CheckAndFixDependencies([self](int result) {
            Title* t = self.get();
            GlobalData* gd = GlobalData::Instance();
            if (!t || !gd) return;
            gd->dependencyStatus = result;
            if (result != 0) {
                engine::Log::Error("analytics dependencies not available: " + std::to_string(result));
                return;
            }
            try {
                platform::AnalyticsAuthService::Current().SetAnalyticsCollectionEnabled(true);
            } catch (const std::exception& ex) {
                engine::Log::Warning(std::string("analytics collection not enabled: ") + ex.what());
            }
            platform::AnalyticsAuthService::Current().SetSessionTimeout(std::chrono::minutes(30));
            t->analyticsReady_ = true;
        });
    } catch (const std::exception& ex) {
        GlobalData::SendError(ex.what());
    }
    StartCoroutine(BeforeLoad());
}

engine::Routine Title::BeforeLoad() {
    while (!analyticsReady_) co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    screenChanged = true;
    if (gradeScreen) gradeScreen->SetActive(false);
    if (Lib::LoginManager* login = Lib::LoginManager::Instance()) login->Login();
}

// --- Sign-in ---

void Title::Ev_LoginComplete() {
    engine::Log::Info("title: sign-in complete, platform " + std::to_string(gData->loginplatform));
    UtilPrefs::SetInt(kLoginPfKey, gData->loginplatform);
    Load();
}

void Title::EvNet_LoginFailed() {
    if (loginButtons) loginButtons->SetActive(true);
}

void Title::SelectLanguage() {
    // The tips and the logo of the device language; nothing raises the change in this game.
    engine::Log::Info("title: language " + gData->localLanguage);
}

namespace {

void ChooseButton(Title& t, int code) {
    if (UtilPrefs::HasKey(Title::kLoginChangeKey)) UtilPrefs::RemoveKey(Title::kLoginChangeKey);
    if (t.loginButtons) t.loginButtons->SetActive(false);
    GlobalData& g = *t.gData;
    g.loginplatform = code;
    g.usr.pf = code;
    UtilPrefs::SetInt(Title::kLoginPfKey, code);
}

} // namespace

void Title::FacebookLogin() {
    ChooseButton(*this, 0);
    Lib::Facebook::Init();
}

void Title::GoogleLogin() { ChooseButton(*this, 1); }

void Title::LumoraLogin() {
    ChooseButton(*this, 2);
    // The own account needs no outside sign-in.
    Load();
}

void Title::Click_Download() {
    if (!engine::Application::OpenURL(GlobalData::market()))
        engine::Log::Warning("store page not opened: " + GlobalData::market());
    engine::Engine::Get().Quit();
}

void Title::Load() {
    if (loadstart) {
        engine::Log::Info("title: load already started");
        return;
    }
    loadstart = true;
    GlobalData& g = *gData;
    g.telecom = "skt";
    platform::DeviceBridge* bridge = nullptr;
    try {
        bridge = &platform::DeviceBridge::Current();
    } catch (const std::exception& ex) {
        engine::Log::Warning(std::string("title: no device bridge: ") + ex.what());
        return;
    }
    g.telecom = bridge->GetTelecom();
    g.localCountry = Lower(bridge->GetCountry());
    g.localLanguage = g.language == "gl" ? Lower(bridge->GetLanguage()) : g.language;
    engine::Log::Info("telecom " + g.telecom + ", country " + g.localCountry);
    StartCoroutine(Progress());
    std::string json = GetFirstJson();
    std::error_code ec;
    std::filesystem::create_directories(
        engine::Application::PersistentDataPath() + "/Games/" + Lower(g.usr.uExt.sPack.value_or("")) + "/lobby/", ec);
    g.UdpCheckFinish(EnumActionState::Title_init);
    StartCoroutine(WebLoad(std::move(json)));
}

// --- Gauge and tips ---

void Title::SetGauge() {
    currentGaugeSize = std::min(currentGaugeSize, 1.0f);
    if (gauge) gauge->SetFillAmount(currentGaugeSize);
    if (gaugeEffect) gaugeEffect->SetFillAmount(currentGaugeSize);
}

engine::Routine Title::Progress() {
    shown_ = 0;
    for (;;) {
        if (shown_ >= 1) break;
        GlobalData* g = gData.get();
        if (screenChanged && g && !g->pause) {
            shown_ += engine::Time::smoothDeltaTime() * currentGaugeSize;
            shown_ = std::min(shown_, currentGaugeSize);
            if (gauge) gauge->SetFillAmount(shown_);
            if (gaugeEffect) gaugeEffect->SetFillAmount(shown_);
        }
        co_await engine::NextFrame{};
    }
    gaugeFull = true;
}

engine::Routine Title::ShowTip() {
    const int n = static_cast<int>(tipSprites.size());
    tipList.clear();
    for (int i = 0; i < n; ++i) tipList.push_back(i);
    Lib::UtilArray::Shuffle(tipList, 0, -1);
    currentTip = 0;
    if (n == 0) co_return;
    for (;;) {
        co_await engine::WaitForSeconds(wait2);
        if (gData && gData->pause) continue;
        currentTip = (currentTip + 1) % n;
        if (tipSpr) {
            tipSpr->SetSprite(tipSprites[static_cast<std::size_t>(tipList[static_cast<std::size_t>(currentTip)])]);
            tipSpr->SetNativeSize();
        }
    }
}

void Title::Update() {
    if (engine()->input().GetKeyDown(engine::KeyCode::Escape) && !popupwait) {
        if (Lib::LoginManager* login = Lib::LoginManager::Instance()) login->ClosePopup();
    }
}

void Title::EventUnregister() {
    EventBag::RemoveListening(EnumEvent::EvNet_LoginComplete, this, &Title::Ev_LoginComplete);
    EventBag::RemoveListening(EnumEvent::EvNet_LoginFailed, this, &Title::EvNet_LoginFailed);
    EventBag::RemoveListening(EnumEvent::Ev_LangChange, this, &Title::SelectLanguage);
    EventBag::RemoveListening(EnumEvent::Ev_PlayOldData, this, &Title::LobbyLoadOld);
}

void Title::OnDestroy() { EventUnregister(); }

// --- Calls no path makes ---

void Title::CheckDailyKey() {
    if (gData->usr.uExt.dwDay < Lib::UtilTime::DayLocal(0)) gData->attend = true;
}

std::string Title::GetMd5Hash(const std::string& input) { return Lib::Crypt::GetMd5Hash(input); }

engine::Routine Title::WaitPopup() {
    popupwait = true;
    GlobalData& g = *gData;
    g.commonPopupString = Lib::TextModule::KeyString::waitconnect;
    for (int left = static_cast<int>(g.srvChangeTi); left > 0; --left) {
        g.commonPopupMsg = std::to_string(left);
        co_await engine::WaitForSeconds(1);
    }
    popupwait = false;
}

engine::Routine Title::Disappear(engine::Ref<engine::Image> target) {
    co_await engine::WaitForSeconds(splashTime);
    screenChanged = true;
    while (engine::Image* image = target.get()) {
        const float a = image->color().a - engine::Time::deltaTime();
        image->SetAlpha(std::max(a, 0.0f));
        if (a <= 0) {
            image->gameObject()->SetActive(false);
            break;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine Title::Disappear(engine::Ref<engine::CanvasGroup> target) {
    co_await engine::WaitForSeconds(splashTime);
    screenChanged = true;
    while (engine::CanvasGroup* group = target.get()) {
        const float a = group->GetAlpha() - engine::Time::deltaTime();
        group->SetAlpha(a);
        if (a <= 0) {
            group->gameObject()->SetActive(false);
            break;
        }
        co_await engine::NextFrame{};
    }
}

void RegisterTitle(engine::ComponentRegistry& registry) {
    registry.Register<Title>(Title::kTypeName, [](engine::ComponentBuilder<Title>& b) {
        b.Field("language", &Title::language)
            .Field("gradeScreen", &Title::gradeScreen)
            .Field("gauge", &Title::gauge)
            .Field("gaugeEffect", &Title::gaugeEffect)
            .Field("loginButtons", &Title::loginButtons)
            .Field("tipSpr", &Title::tipSpr)
            .Field("tipSprites", &Title::tipSprites)
            .Field("verText", &Title::verText)
            .Field("commonCanvas", &Title::commonCanvas)
            .Field("topCanvas", &Title::topCanvas)
            .Field("popupCanvas", &Title::popupCanvas)
            .Field("waitImage", &Title::waitImage)
            .Field("darkBack", &Title::darkBack)
            .Field("sceneName", &Title::sceneName)
            .Field("wait2", &Title::wait2)
            .Field("resendWait", &Title::resendWait);
        b.Method("FacebookLogin", &Title::FacebookLogin)
            .Method("GoogleLogin", &Title::GoogleLogin)
            .Method("LumoraLogin", &Title::LumoraLogin)
            .Method("Click_Download", &Title::Click_Download);
    });
}

} // namespace Tarvo::LoadScene::StageLoad
