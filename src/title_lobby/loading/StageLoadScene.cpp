#include "title_lobby/loading/StageLoadScene.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

#include "core/base/SharedRandom.h"
#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/settings/StageSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilPrefs.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFields.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shared_ui/popups/LobbyLoadSeam.h"
#include "title_lobby/loading/StageBundleSeam.h"

namespace Tarvo::LoadScene::StageLoad {

using Lib::EnumEvent;
using Lib::EnumSceneState;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

// The gauge every loading scene of one engine shares with the stage start-ups.
struct SharedGauge : engine::EngineSystem {
    float target = 0;
    bool full = false;
    engine::Ref<StageLoadScene> current;
};

SharedGauge* Gauge() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->System<SharedGauge>() : nullptr;
}

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// The player's package code, the store's default until the record has one.
std::string Package(const GlobalData& gd) { return gd.usr.uExt.sPack.value_or(gd.package); }

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Lets go of a held bundle with the objects made from it.
void Drop(std::shared_ptr<const engine::AssetBundle>& bundle) {
    if (!bundle) return;
    engine::Assets::Get().UnloadBundle(bundle->Name(), true);
    bundle.reset();
}

// Nothing of the scene left refers to its assets any more; the engine frees them with their objects.
void ReleaseUnused() {}

// The stage's scene in its bundle: the one named by the stage number, else the bundle's only scene.
std::string StageSceneName(const engine::AssetBundle& bundle, int sno) {
    const std::string named = std::to_string(sno);
    std::vector<std::string> scenes;
    for (const std::string& path : bundle.AssetPaths()) {
        if (bundle.TypeOf(path) != engine::AssetType::Scene) continue;
        std::string name = std::filesystem::path(path).stem().string();
        if (name == named) return named;
        scenes.push_back(std::move(name));
    }
    return scenes.size() == 1 ? scenes.front() : named;
}

// A bundle's sprite sheets go into the atlas before its scenes name them.
bool AddSprites(const engine::AssetBundle& bundle) {
    for (const std::string& path : bundle.AssetPaths()) {
        if (bundle.TypeOf(path) != engine::AssetType::Sprite) continue;
        const auto text = bundle.LoadText(path);
        if (!text) {
            engine::Log::Error(bundle.Source() + ": " + path + " cannot be read");
            return false;
        }
        if (auto added = engine::SpriteAtlas::Current().LoadJson(*text, bundle.Source() + ":" + path); !added) {
            engine::Log::Error(added.error());
            return false;
        }
    }
    return true;
}

} // namespace

// --- The shared gauge ---

float StageLoadScene::currentGaugeSize() {
    const SharedGauge* g = Gauge();
    return g ? g->target : 0;
}

void StageLoadScene::SetCurrentGaugeSize(float value) {
    if (SharedGauge* g = Gauge()) g->target = value;
}

bool StageLoadScene::gaugeFull() {
    const SharedGauge* g = Gauge();
    return !g || g->full;
}

void StageLoadScene::SetGaugeFull(bool full) {
    if (SharedGauge* g = Gauge()) g->full = full;
}

void StageLoadScene::ProgressAdd(float val) {
    if (SharedGauge* g = Gauge()) g->target += val;
}

StageLoadScene* StageLoadScene::Current() {
    SharedGauge* g = Gauge();
    return g ? g->current.get() : nullptr;
}

// --- Paths ---

std::string StageLoadScene::StageBundlePath(const std::string& package, int sno, int version) {
    return Lib::TextFormat::Format("{0}/Games/{1}/stage/{2}/{3}_stage{2}", engine::Application::PersistentDataPath(),
                                   Lower(package), sno, version);
}

std::string StageLoadScene::LobbyBundlePath(const std::string& package, int version, const std::string& kind) {
    return Lib::TextFormat::Format("{0}/Games/{1}/lobby/{2}_{3}", engine::Application::PersistentDataPath(),
                                   Lower(package), version, kind);
}

// --- Coming up ---

GlobalData& StageLoadScene::gd() {
    if (!gData) gData = GlobalData::Instance();
    return *gData.get();
}

void StageLoadScene::Awake() {
    gData = GlobalData::Instance();
    if (!gData) return;
    GlobalData& g = *gData.get();
    if (SharedGauge* shared = Gauge()) shared->current = this;
    Drop(g.iconBundle);
    Drop(g.stageBundle);
    if (engine::Camera* cam = mainCamera.get()) {
        for (engine::GameObject* canvas : {g.popupCanvas.get(), g.commonCanvas.get()})
            if (engine::Canvas* c = canvas ? canvas->GetComponent<engine::Canvas>() : nullptr) c->SetWorldCamera(cam);
    }
    g.ClearPopup();
    g.AbortAll();
    Show(g.darkBack.get(), false);
    SetGaugeFull(false);
    g.ResetStageHooks();
    // The common popup's way back to the lobby reaches this scene while it is up.
    engine::Ref<StageLoadScene> self(this);
    Lib::LobbyLoadSeam::Set([self] {
        if (StageLoadScene* s = self.get()) s->LobbyLoad();
    });
}

void StageLoadScene::OnDestroy() {
    SharedGauge* shared = Gauge();
    if (!shared || shared->current.get() != this) return;
    shared->current = {};
    Lib::LobbyLoadSeam::Clear();
}

void StageLoadScene::Start() {
    SetCurrentGaugeSize(0);
    SetGauge();
    Load();
}

void StageLoadScene::SetGauge() {
    const float v = std::min(currentGaugeSize(), 1.0f);
    SetCurrentGaugeSize(v);
    for (engine::Image* img : {gauge.get(), gaugeEffect.get()})
        if (img) img->SetFillAmount(v);
}

// --- What the scene shows ---

void StageLoadScene::LobbyTitle() {
    engine::Image* img = TitleImg.get();
    if (img && !titleSpr.empty()) {
        img->gameObject()->SetActive(true);
        img->SetSprite(titleSpr[0]);
        if (engine::Text* t = Title.get()) t->SetText("");
    } else {
        if (img) img->gameObject()->SetActive(false);
        if (engine::Text* t = Title.get()) t->SetText(lobbyloadingStr);
    }
    if (engine::Image* t = tip.get()) t->gameObject()->SetActive(false);
}

void StageLoadScene::StageTitle(int sno) {
    const auto at = std::find(stageId.begin(), stageId.end(), sno);
    const std::size_t i = static_cast<std::size_t>(at - stageId.begin());
    engine::Image* img = TitleImg.get();
    if (img && at != stageId.end() && i + 1 < titleSpr.size()) {
        img->gameObject()->SetActive(true);
        img->SetSprite(titleSpr[i + 1]);
        if (engine::Text* t = Title.get()) t->SetText("");
    } else {
        if (img) img->gameObject()->SetActive(false);
        if (engine::Text* t = Title.get()) t->SetText(Upper(Lib::TextModule::StageName(sno)));
    }
    if (engine::Image* t = tip.get()) t->gameObject()->SetActive(true);
}

std::string StageLoadScene::TitleText() const {
    const engine::Text* t = Title.get();
    return t ? t->text() : std::string();
}

const StageTip* StageLoadScene::TipsOf(int sno) const {
    for (const StageTip& t : tipSprites)
        if (t.sNo == sno && t.tip.Count() > 0) return &t;
    return nullptr;
}

void StageLoadScene::ShowTipPicture(int index) {
    const StageTip* tips = TipsOf(gd().selectedStage ? gd().selectedStage->sNo : 0);
    engine::Image* img = tip.get();
    if (!tips || !img || index < 0 || index >= tips->tip.Count()) return;
    img->SetSprite(tips->tip.Item(index));
    img->SetNativeSize();
    tipShown_ = index;
}

void StageLoadScene::TipPick(int sno) {
    const StageTip* tips = TipsOf(sno);
    if (!tips) return;
    engine::Random& rnd = engine::Engine::Get().random();
    rnd.InitState(Lib::SeedMillisecond());
    ShowTipPicture(rnd.Range(0, tips->tip.Count()));
    if (tipCor_) StopCoroutine(tipCor_);
    tipCor_ = StartCoroutine(ShowTip(sno));
}

engine::Routine StageLoadScene::ShowTip(int sno) {
    const StageTip* tips = TipsOf(sno);
    if (!tips) co_return;
    const int n = tips->tip.Count();
    tipOrder_.clear();
    for (int i = 0; i < n; ++i) tipOrder_.push_back(i);
    Lib::UtilArray::Shuffle(tipOrder_, 0, -1);
    tipPos_ = 0;
    // A frame at the least between two tips, whatever the game data says.
    const float interval = std::max(gd().stage.toolTipTi, engine::Time::fixedDeltaTime());
    for (;;) {
        GlobalData& g = gd();
        if (!g.pause && !Lib::UtilEnum::HasState(g.topState, Lib::EnumTopState::Es_Popup)) {
            tipPos_ = (tipPos_ + 1) % n;
            ShowTipPicture(tipOrder_[static_cast<std::size_t>(tipPos_)]);
        }
        co_await engine::WaitForSeconds{interval};
    }
}

// --- The way through ---

void StageLoadScene::BeginGauge() {
    if (progressCor_) StopCoroutine(progressCor_);
    progressCor_ = StartCoroutine(Progress());
}

void StageLoadScene::BeginLobbyLoad() { StartCoroutine(SceneLoad("Lobby")); }

void StageLoadScene::Load() {
    GlobalData& g = gd();
    Show(g.topObject.get(), false);
    Show(g.topCanvas.get(), false);
    g.preSceneState = g.enumSceneState;
    const EnumSceneState current = g.enumSceneState;
    const EnumSceneState next = g.nextSceneState;
    using S = EnumSceneState;
    if (current == S::Es_StageScene && next != S::Es_StageScene) {
        g.enumSceneState = S::Es_LoadingScene;
        Lib::SendAct(g, Lib::kActRoomOut);
        EventBag::Invoke(EnumEvent::EvMs_StageOut);
        ReleaseUnused();
        Drop(g.iconBundle);
        Lib::SendAct(g, Lib::kActLobbyEntry);
        ReleaseUnused();
        LobbyTitle();
        Drop(g.stageBundle);
        BeginLobbyLoad();
        g.nextSceneState = S::Es_LoadingScene;
        BeginGauge();
    } else if (current == S::Es_StageScene) {
        g.enumSceneState = S::Es_LoadingScene;
        Lib::SendAct(g, Lib::kActRoomOut);
        EventBag::Invoke(EnumEvent::EvMs_StageOut);
        ReleaseUnused();
        Drop(g.iconBundle);
        EventBag::Invoke(EnumEvent::EvMs_StageIn);
        const int sno = g.selectedStage ? g.selectedStage->sNo : 0;
        StageTitle(sno);
        TipPick(sno);
        StageEntry();
    } else if (current == S::Es_LobbyScene && next == S::Es_LobbyScene) {
        LobbyTitle();
        Drop(g.stageBundle);
        BeginLobbyLoad();
        g.nextSceneState = S::Es_LoadingScene;
        BeginGauge();
    } else if (current == S::Es_LobbyScene && next == S::Es_StageScene) {
        EventBag::Invoke(EnumEvent::EvMs_StageIn);
        g.enumSceneState = S::Es_LoadingScene;
        const int sno = g.selectedStage ? g.selectedStage->sNo : 0;
        StageTitle(sno);
        TipPick(sno);
        StageEntry();
    } else {
        g.nextSceneState = S::Es_LoadingScene;
        BeginGauge();
    }
}

void StageLoadScene::StageEntry() {
    GlobalData& g = gd();
    const int sno = g.selectedStage ? g.selectedStage->sNo : 0;
    const std::optional<int> version = StageBundleSeam::DownloadedVersion(sno);
    std::string path;
    if (g.useLocalBundle)
        path = Lib::TextFormat::Format("{0}/Games/{1}/stage/{2}/{2}", engine::Application::PersistentDataPath(),
                                       Package(g), sno);
    else if (version) path = StageBundlePath(Package(g), sno, *version);
    if (path.empty()) {
        // The lobby offers only downloaded stages; anything else goes back with the crash notice.
        GlobalData::SendError(Lib::TextFormat::Format("stage {0} has no downloaded bundle", sno));
        g.nextSceneState = EnumSceneState::Es_LoadingScene;
        BeginGauge();
        EventBag::Invoke(EnumEvent::EvPop_ErrorLobby);
        return;
    }
    // The text still holds the stage played before; only this stage's document may end the wait.
    g.stageStateString.clear();
    Lib::SendAct(g, Lib::kActStageEntry);
    StartCoroutine(SceneLoad(std::to_string(sno), path));
    g.nextSceneState = EnumSceneState::Es_LoadingScene;
    BeginGauge();
}

engine::Routine StageLoadScene::LoadBundleFile(std::string path, float low, float span, bool required,
                                               std::shared_ptr<const engine::AssetBundle>* out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (required) engine::Log::Error("no bundle file " + path);
        else engine::Log::Warning("no bundle file " + path + "; the lobby uses its own pictures");
        co_return;
    }
    engine::AssetBundleRequest request = engine::Assets::Get().LoadBundleAsync(path);
    while (!request.isDone()) {
        SetCurrentGaugeSize(low + span * request.progress());
        co_await engine::NextFrame{};
    }
    auto bundle = request.assetBundle();
    if (!bundle) {
        engine::Log::Error("bundle " + path + " does not load: " + request.error());
        co_return;
    }
    if (!AddSprites(*bundle)) co_return;
    *out = std::move(bundle);
}

engine::Routine StageLoadScene::SceneLoad(std::string sceneName, std::string localpath) {
    co_await engine::NextFrame{};
    GlobalData& g = gd();
    // Bounded: offline, or with a server that never answers, nothing else ends this wait.
    float waited = 0;
    while (g.stageStateString.empty()) {
        co_await engine::WaitForSeconds{halfSeconds};
        waited += halfSeconds;
        if (g.nextSceneState == EnumSceneState::Es_LobbyScene) {
            LobbyTitle();
            BeginLobbyLoad();
            co_return;
        }
        if (waited >= stageInfoWait) {
            GlobalData::SendError(Lib::TextFormat::Format("stage info of stage {0} did not come in {1} s", sceneName,
                                                          static_cast<int>(stageInfoWait)));
            EventBag::Invoke(EnumEvent::EvPop_ErrorLobby);
            co_return;
        }
    }
    g.ActionStart(Lib::EnumActionState::StageLoad, 5);
    const auto own = engine::Engine::Get().scenes().GetSceneByHandle(gameObject()->sceneHandle());
    const std::string ownScene = own ? own->name : std::string(GlobalData::stageLoad);
    engine::Camera* cam = engine::Camera::main();
    engine::Ref<engine::AudioListener> listener(cam ? cam->GetComponent<engine::AudioListener>() : nullptr);

    Drop(g.stageBundle);
    if (g.useLocalBundle) engine::Log::Info("load streaming file " + localpath);
    else engine::Log::Info("load bundle file " + localpath);
    std::shared_ptr<const engine::AssetBundle> bundle;
    co_await LoadBundleFile(localpath, 0, 0, true, &bundle);
    g.useLocalBundle = false;
    if (!bundle) co_return; // the engine error is answered by the error handling of the scene
    g.stageBundle = bundle;
    g.stageBundleLoaded = -1;

    const std::string stageScene = StageSceneName(*bundle, std::stoi(sceneName));
    engine::AsyncOperation op = engine::Engine::Get().scenes().LoadSceneAsync(stageScene,
                                                                              engine::LoadSceneMode::Additive);
    op.SetAllowSceneActivation(false);
    StartCoroutine(WaitChecker());
    co_await engine::NextFrame{};
    while (op.progress() < 0.8f && !op.isDone()) {
        SetCurrentGaugeSize(0.4f * op.progress());
        co_await engine::NextFrame{};
    }
    SetCurrentGaugeSize(0.4f);
    op.SetAllowSceneActivation(true);
    if (engine::AudioListener* l = listener.get()) l->SetEnabled(false);
    while (!gaugeFull()) co_await engine::NextFrame{};
    g.ActionFinish(Lib::EnumActionState::StageLoad);
    engine::Engine::Get().scenes().UnloadSceneAsync(ownScene);
    Drop(g.lobbyBundle);
}

engine::Routine StageLoadScene::WaitChecker() {
    while (!gaugeFull()) {
        co_await engine::WaitForSeconds{halfSeconds};
        if (gaugeFull()) break;
        gd().ActionExtend(Lib::EnumActionState::StageLoad, halfSeconds);
    }
}

engine::Routine StageLoadScene::SceneLoad(std::string sceneName) {
    co_await engine::NextFrame{};
    GlobalData& g = gd();
    const std::string package = Package(g);
    std::shared_ptr<const engine::AssetBundle> icons;
    co_await LoadBundleFile(LobbyBundlePath(package, Lib::UtilPrefs::GetInt("lobbyiconver"), "lobbyicons"), 0, 0.4f,
                            false, &icons);
    g.iconBundle = icons;
    if (!g.lobbyBundle) {
        std::shared_ptr<const engine::AssetBundle> lobby;
        co_await LoadBundleFile(LobbyBundlePath(package, Lib::UtilPrefs::GetInt("lobbyver"), "lobby"), 0.4f, 0.4f,
                                false, &lobby);
        g.lobbyBundle = lobby;
    }
    SetCurrentGaugeSize(0.8f);
    engine::AsyncOperation op = engine::Engine::Get().scenes().LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    op.SetAllowSceneActivation(false);
    co_await engine::NextFrame{};
    while (op.progress() < 0.8f && !op.isDone()) {
        SetCurrentGaugeSize(0.8f + 0.2f * op.progress());
        co_await engine::NextFrame{};
    }
    SetCurrentGaugeSize(1);
    while (!gaugeFull()) co_await engine::NextFrame{};
    op.SetAllowSceneActivation(true);
}

engine::Routine StageLoadScene::Progress() {
    float shown = 0;
    for (;;) {
        if (shown >= 1) {
            SetGaugeFull(true);
            co_return;
        }
        const float target = currentGaugeSize();
        shown = std::min(shown + engine::Time::smoothDeltaTime() * target, target);
        const float fill = std::clamp(shown, 0.0f, 1.0f);
        for (engine::Image* img : {gauge.get(), gaugeEffect.get()})
            if (img) img->SetFillAmount(fill);
        co_await engine::NextFrame{};
    }
}

void StageLoadScene::LobbyLoad() {
    LobbyTitle();
    if (engine::Image* t = tip.get()) t->gameObject()->SetActive(false);
    Drop(gd().stageBundle);
    SetGaugeFull(false);
    BeginLobbyLoad();
    BeginGauge();
}

// --- Ways out that no path takes ---

engine::Routine StageLoadScene::StageLoadFinish() {
    auto& scenes = engine::Engine::Get().scenes();
    for (int i = 0; i < scenes.sceneCount(); ++i) {
        const engine::Scene s = scenes.GetSceneAt(i);
        if (s.buildIndex == 2) {
            scenes.UnloadSceneAsync(s.name);
            break;
        }
    }
    co_return;
}

engine::Routine StageLoadScene::StageLoadFinish(int frames) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
    co_await StageLoadFinish();
}

engine::Routine StageLoadScene::UnLoad() { co_await StageLoadFinish(); }

engine::Routine StageLoadScene::LoadSceneAsyncByName(std::string sceneName, std::function<void(float)> callback) {
    engine::AsyncOperation op = engine::Engine::Get().scenes().LoadSceneAsync(sceneName,
                                                                              engine::LoadSceneMode::Additive);
    while (!op.isDone()) {
        if (callback) callback(op.progress());
        co_await engine::NextFrame{};
    }
    if (callback) callback(1);
}

void StageLoadScene::OnLoadLevelProgressUpdate(float progress) {
    engine::Log::Info("async.progress: " + std::to_string(progress));
    SetCurrentGaugeSize(progress);
}

void RegisterStageLoadScene(engine::ComponentRegistry& registry) {
    registry.Register<StageLoadScene>("StageLoadScene", [](engine::ComponentBuilder<StageLoadScene>& b) {
        b.Field("mainCamera", &StageLoadScene::mainCamera)
            .Field("gauge", &StageLoadScene::gauge)
            .Field("gaugeEffect", &StageLoadScene::gaugeEffect)
            .Field("Title", &StageLoadScene::Title)
            .Field("TitleImg", &StageLoadScene::TitleImg)
            .Field("titleSpr", &StageLoadScene::titleSpr)
            .Field("stageId", &StageLoadScene::stageId)
            .Field("tip", &StageLoadScene::tip)
            .Field("tipSprites", &StageLoadScene::tipSprites)
            .Field("halfSeconds", &StageLoadScene::halfSeconds)
            .Field("stageInfoWait", &StageLoadScene::stageInfoWait);
    });
}

} // namespace Tarvo::LoadScene::StageLoad
