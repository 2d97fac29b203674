/*
 * Runs the global store's life from wake-up to quit and keeps its popup stack, stage hooks and
 * process-wide collector addresses. Awake readies the shared generator and the error state before
 * it adds the error handler and the log hook, so later steps can already report. Update then
 * refreshes the report context and handles errors counted by other threads. Popups push themselves
 * as raw pointers with an object id, and dead ones are pruned before the stack is read. Collector
 * addresses and feature popup types sit outside the store object behind mutexes, because several
 * threads use them. Quit, destruction and the destructor overlap, so their shared clean-up can run
 * more than once.
 */
#include "core/store/GlobalData.h"
#include "core/store/IPopup.h"
#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "core/base/SharedRandom.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalDataErrorState.h"
#include "core/store/GlobalDataRecords.h"
#include "core/text/StoreLanguageHook.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"
#include "platform/services/DeviceBridge.h"
#include "platform/storage/Preferences.h"

namespace Tarvo::Lib {

namespace {

// The collector addresses: read by report threads, changed by the title and the game data parse.
struct Collectors {
    std::mutex mutex;
    bool loaded = false;
    std::string errorUrl;
    int errorPort = GlobalData::errorPortDefault;
    std::string gamelogUrl;
    int gamelogPort = GlobalData::gamelogPortDefault;

    // The caller holds the mutex. The settings are read once; after that `loaded` keeps the
    // values, including those a setter has changed.
    void LoadLocked() {
        if (loaded) return;
        errorUrl = engine::Settings::Get("error_url", "127.0.0.1");
        errorPort = static_cast<int>(engine::Settings::GetInt("error_port", GlobalData::errorPortDefault));
        gamelogUrl = engine::Settings::Get("gamelog_url", "127.0.0.1");
        gamelogPort = static_cast<int>(engine::Settings::GetInt("gamelog_port", GlobalData::gamelogPortDefault));
        loaded = true;
    }
};

Collectors& TheCollectors() {
    static Collectors c;
    return c;
}

// Runs `get` under the lock and returns its result by value, so a string is copied out before
// another thread can change it.
template <class T, class F>
T ReadCollector(F get) {
    Collectors& c = TheCollectors();
    std::lock_guard lock(c.mutex);
    c.LoadLocked();
    return get(c);
}

// Loads the settings before it applies `set`. Otherwise a first call of SetErrorPort(5000) would
// leave `loaded` false, and the next read would put the setting's port over the 5000.
template <class F>
void WriteCollector(F set) {
    Collectors& c = TheCollectors();
    std::lock_guard lock(c.mutex);
    c.LoadLocked();
    set(c);
}

// Every stage hub registers its popup as it comes up, on whatever thread runs its engine.
std::mutex& FeaturePopupsMutex() {
    static std::mutex m;
    return m;
}

// Touch the set only while FeaturePopupsMutex is held; the reference itself gives no protection.
std::set<std::type_index>& FeaturePopups() {
    static std::set<std::type_index> types;
    return types;
}

// Compares exact types: a class derived from a registered popup does not count unless it is
// registered too.
bool IsFeaturePopup(std::type_index type) {
    std::lock_guard lock(FeaturePopupsMutex());
    return FeaturePopups().count(type) > 0;
}

// The texts' reader of the running store's text language (StoreLanguageHook.h); "ko" (the store's own
// default) when none runs on this thread's engine.
std::string RunningStoreLanguage() {
    // Looks the store up on each call, so no pointer to a store is kept that could outlive it.
    if (engine::Engine* e = engine::Engine::Current())
        if (const GlobalData* gd = e->FindObjectOfType<GlobalData>()) return gd->language;
    return "ko";
}

} // namespace

// Read from the settings at each call, unlike the collector values, which are cached and can be
// set.
std::string GlobalData::urlbase() { return engine::Settings::Get("url_base", "http://127.0.0.1:8080/"); }
std::string GlobalData::market() { return engine::Settings::Get("market_url", "market://details?id={0}"); }

std::string GlobalData::errorUrl() {
    return ReadCollector<std::string>([](Collectors& c) { return c.errorUrl; });
}
void GlobalData::SetErrorUrl(std::string value) {
    WriteCollector([&](Collectors& c) { c.errorUrl = std::move(value); });
}
int GlobalData::errorPort() {
    return ReadCollector<int>([](Collectors& c) { return c.errorPort; });
}
void GlobalData::SetErrorPort(int value) {
    WriteCollector([&](Collectors& c) { c.errorPort = value; });
}
std::string GlobalData::gamelogUrl() {
    return ReadCollector<std::string>([](Collectors& c) { return c.gamelogUrl; });
}
void GlobalData::SetGamelogUrl(std::string value) {
    WriteCollector([&](Collectors& c) { c.gamelogUrl = std::move(value); });
}
int GlobalData::gamelogPort() {
    return ReadCollector<int>([](Collectors& c) { return c.gamelogPort; });
}
void GlobalData::SetGamelogPort(int value) {
    WriteCollector([&](Collectors& c) { c.gamelogPort = value; });
}
// Drops whatever the setters wrote and loads again under one lock, so no reader sees a mix of old
// and new values.
void GlobalData::ResetCollectors() {
    Collectors& c = TheCollectors();
    std::lock_guard lock(c.mutex);
    c.loaded = false;
    c.LoadLocked();
}

// Binds each record member to its place inside records_. References cannot be bound again, so
// records_ must keep the same object for the store's whole life; replacing it would leave them all
// dangling.
GlobalData::GlobalData()
    : records_(std::make_unique<GlobalDataRecords>()),
      usr(records_->usr),
      qUser(records_->qUser),
      userStageData(records_->userStageData),
      friends(records_->friends),
      defaultPortrait(records_->defaultPortrait),
      fbPortrait(records_->fbPortrait),
      userPortrait(records_->userPortrait),
      genGift(records_->genGift),
      currentProduct(records_->currentProduct),
      netReceived(records_->netReceived),
      selectedStage(records_->selectedStage),
      stageInfo(records_->stageInfo),
      stageOrder(records_->stageOrder),
      jackpotTimeStages(records_->jackpotTimeStages),
      bet(records_->bet),
      bigWin(records_->bigWin),
      bonus(records_->bonus),
      boost(records_->boost),
      boostWheel(records_->boostWheel),
      chip(records_->chip),
      coin(records_->coin),
      collect(records_->collect),
      common(records_->common),
      dailyWheel(records_->dailyWheel),
      exp(records_->exp),
      fs(records_->fs),
      goldLotto(records_->goldLotto),
      goldWheel(records_->goldWheel),
      levelUp(records_->levelUp),
      lotto(records_->lotto),
      luckyBox(records_->luckyBox),
      netSync(records_->netSync),
      network(records_->network),
      noti(records_->noti),
      jpSetting(records_->jpSetting),
      reel(records_->reel),
      shopSetting(records_->shopSetting),
      roomClass(records_->roomClass),
      spin(records_->spin),
      stage(records_->stage),
      socialSetting(records_->socialSetting),
      tutorial(records_->tutorial),
      vip(records_->vip),
      sPackBuy(records_->sPackBuy),
      buyNow(records_->buyNow),
      evaluation(records_->evaluation),
      timeOffer(records_->timeOffer),
      topLayout(records_->topLayout),
      lobbyLayout(records_->lobbyLayout),
      bottomLayout(records_->bottomLayout),
      dGift(records_->dGift),
      adBundleInfo(records_->adBundleInfo),
      lobbyBundleInfo(records_->lobbyBundleInfo),
      lobbyIconBundleInfo(records_->lobbyIconBundleInfo),
      langpackBundleInfo(records_->langpackBundleInfo),
      currentAdBundleInfo(records_->currentAdBundleInfo),
      currentLobbyBundleInfo(records_->currentLobbyBundleInfo),
      currentLobbyIconBundleInfo(records_->currentLobbyIconBundleInfo),
      adData(records_->adData),
      mainMission(records_->mainMission),
      dailyTotalMissions(records_->dailyTotalMissions),
      dailyMissions(records_->dailyMissions),
      dailyTotalMission(records_->dailyTotalMission),
      dailyMission(records_->dailyMission),
      currentMainMission(records_->currentMainMission),
      currentMissionold(records_->currentMissionold),
      mission(records_->mission),
      dailyMissionRewards(records_->dailyMissionRewards),
      dailyMissionData(records_->dailyMissionData),
      uMissionStage(records_->uMissionStage),
      uMission(records_->uMission),
      ultraNoti(records_->ultraNoti),
      noticeData(records_->noticeData),
      noticePlayed(records_->noticePlayed),
      notiReceived(records_->notiReceived),
      notiPlayed(records_->notiPlayed),
      socialSends(records_->socialSends),
      roomInfo(records_->roomInfo),
      newUser(records_->newUser),
      delUser(records_->delUser),
      udpCoinData(records_->udpCoinData),
      udpBoData(records_->udpBoData),
      allinudpobj(records_->allinudpobj),
      allinjsonobj(records_->allinjsonobj),
      buyudpobj(records_->buyudpobj),
      adudpobj(records_->adudpobj),
      bodetail(records_->bodetail),
      boudpobj(records_->boudpobj),
      iconSpr(records_->iconSpr),
      tipSprites(records_->tipSprites) {
    // Installs a plain function that captures nothing, so the hook stays callable after this store
    // is gone and then answers "ko".
    StoreLanguageHook::reader.store(&RunningStoreLanguage);
    facebookID = engine::Settings::Get("facebook_placeholder_id", "0");
    privateUrl = engine::Settings::Get("privacy_url", "http://127.0.0.1:8080/privacy.html");
    // An empty std::function throws when called, so the hooks get their defaults before anyone can
    // ask them.
    ResetStageHooks();
}

GlobalData::~GlobalData() { RemoveLogHook(); }

// Assigning new functions also drops whatever the last stage's hooks captured, so they no longer
// reach into a stage that is going away.
void GlobalData::ResetStageHooks() {
    CheckState = [](EnumStageSceneState) { return false; };
    IsWinLevel = [](EnumWinLevel) { return false; };
    IsScatterHit = [] { return false; };
    CheckScatterCount = [] { return 0; };
    IsShutdownWait = [] { return false; };
    GetBetLevel = [] { return 0; };
    GetBetMoney = [] { return 0; };
}

// Keeps the size and its inverse in step for CanvasToOrtho. With size 72 the inverse is about
// 0.0139, so 144 canvas units become 2. Size 0 gives inverse 0, which turns conversions into 0
// instead of infinity.
void GlobalData::SetOrthoSize(float size) {
    orthoSize_ = size;
    OrthoSizeInv = size != 0 ? 1.0f / size : 0.0f;
}

// --- Lifecycle ---

void GlobalData::Awake() {
    engine::Engine& e = *engine();
    e.input().multiTouchEnabled = false;
    rnd = engine::SysRandom(); // seeded from the clock
    // The engine is handed the address of a member, so OnDestroy has to take it back before the
    // store's memory goes.
    SetSharedRandom(e, &rnd);
    udpBoData.Init(*this);

    platform::Preferences& prefs = platform::Preferences::Current();
    // Tests whether the key is present, not its value.
    isFirst = !prefs.HasKey(kFirstKey);

    // The error handler installs its channel as it wakes, so errors in the rest of the come-up reach it.
    errorState_ = std::make_shared<ErrorState>();
    errorState_->mainThread = std::this_thread::get_id();
    errorState_->engineSerial = e.serial();
    errorState_->owner = engine::Ref<GlobalData>(this);
    // `published` is the copy that Update compares on the main thread, `snapshot` the one for
    // other threads. Both can be assigned directly here because the state is not current yet.
    errorState_->published = MakeReportContext();
    errorState_->snapshot = errorState_->published;
    // Made current only once its fields are filled, and before the handler is created, so the
    // handler finds a complete state as it wakes.
    ErrorState::SetCurrent(errorState_);
    // Found by registered name, so the core needs no include of the floor above. Without a
    // registration the store still comes up and only warns.
    const engine::ComponentType* handlerType = engine::ComponentRegistry::Global().Find(kErrorHandlerType);
    if (handlerType && handlerType->create) {
        engine::Component* handler = gameObject()->AddComponentInstance(handlerType->create());
        // The cast gives null when the component does not implement the channel; the component
        // stays on the object all the same.
        errorHandlerCor = engine::Ref<IErrorChannel>(dynamic_cast<IErrorChannel*>(handler));
        if (!errorHandlerCor) engine::Log::Warning("GlobalData: the registered error handler is no error channel");
    } else {
        engine::Log::Warning("GlobalData: no error handler registered; error reports go to the log only");
    }

    chipGauge = prefs.GetInt(kJackpotGaugeKey, 0);

    // Engine error lines of every thread are handled from here on, but for a thread that runs another
    // engine: its lines belong to that engine's store.
    std::weak_ptr<ErrorState> weak = errorState_;
    // The hook holds the serial by value and the state weakly, so it neither touches the store
    // directly nor keeps the state alive. A line that arrives after the state is gone is dropped.
    const std::uint32_t serial = e.serial();
    logHook_ = engine::Log::AddHook(
        [weak, serial](const std::string& condition, const std::string& stack, engine::LogType type) {
            // A thread with no running engine passes this test, so errors from plain worker
            // threads are handled by this store.
            if (const engine::Engine* running = engine::Engine::Current(); running && running->serial() != serial)
                return;
            if (auto st = weak.lock()) ErrorState::HandleEngineLog(st, condition, stack, type);
        });

    RestoreFromPreferences(prefs);

    // The root is what gets kept, since these objects may sit deeper in a tree. References that
    // are not set are skipped.
    for (engine::Ref<engine::GameObject>* keep : {&topCanvas, &popupCanvas, &commonCanvas, &wheelObject}) {
        if (engine::GameObject* go = keep->get()) e.DontDestroyOnLoad(go->root());
    }
    if (EventBag* bag = EventBag::Instance()) e.DontDestroyOnLoad(bag->gameObject()->root());
    e.DontDestroyOnLoad(gameObject()->root());
}

void GlobalData::Start() {
    // Zero means no size was set yet; a size given before Start is left alone.
    if (orthoSize_ == 0) SetOrthoSize(72);
}

void GlobalData::Update() {
    if (!errorState_) return;
    // Report threads read the last frame's context; it is built again only once what it carries changed.
    if (!ReportContextIs(errorState_->published)) {
        errorState_->published = MakeReportContext();
        errorState_->SetSnapshot(errorState_->published);
    }
    // Errors logged on other threads are handled here, once per frame however many came in.
    // Most frames have none: the plain read spares them the locked exchange.
    if (errorState_->pendingErrors.load(std::memory_order_relaxed) > 0 && errorState_->pendingErrors.exchange(0) > 0)
        ActionOnError();
}

void GlobalData::OnApplicationPause(bool paused) {
    // Saves on going to the background, not on return, and not while the title scene is up.
    if (paused && enumSceneState != EnumSceneState::Es_Title) SerializeUserData();
}

void GlobalData::OnApplicationQuit() {
    isQuitting = true;
    if (errorState_) errorState_->quitting = true;
    // Taken off before the bundles are unloaded, so error lines logged during the unload no longer
    // reach the store.
    RemoveLogHook();
    // The stage and icon bundles go with what was loaded from them; the others stay until the process ends.
    for (std::shared_ptr<const engine::AssetBundle>* bundle : {&stageBundle, &iconBundle}) {
        if (!*bundle) continue;
        engine::Assets* assets = engine::Engine::Get().FindSystem<engine::Assets>();
        // Unloads only when the asset system still holds this very bundle under that name; another
        // bundle loaded under the same name is left in place.
        if (assets && assets->FindBundle((*bundle)->Name()) == *bundle) assets->UnloadBundle((*bundle)->Name());
        bundle->reset();
    }
}

void GlobalData::OnDestroy() {
    RemoveLogHook();
    if (errorState_) {
        errorState_->quitting = true;
        ErrorState::ClearCurrent(errorState_);
    }
    // Another generator may have been installed since Awake, so it is cleared only when it is
    // still this store's own.
    if (&SharedRandom(*engine()) == &rnd) SetSharedRandom(*engine(), nullptr);
}

// Zero means no hook is held. Resetting the id makes the repeated calls from quit, OnDestroy and
// the destructor harmless.
void GlobalData::RemoveLogHook() {
    if (logHook_ != 0) {
        engine::Log::RemoveHook(logHook_);
        logHook_ = 0;
    }
}

// --- Popup stack ---

void GlobalData::RegisterFeaturePopup(std::type_index type) {
    std::lock_guard lock(FeaturePopupsMutex());
    // A set, so a hub that registers the same type again changes nothing.
    FeaturePopups().insert(type);
}

// Entries with a null owner id are popups that are no engine objects. Their life cannot be
// checked, so they stay until they are removed.
void GlobalData::PrunePopups() {
    // A popup whose object died without taking itself off can never be closed; keeping it would leave a
    // dangling entry on top.
    std::erase_if(popupStack_,
                  [](const PopupEntry& en) { return !en.owner.IsNull() && !engine::detail::ResolveLive(en.owner); });
}

void GlobalData::PushPopup(IPopup* popup) {
    if (!popup) return;
    PopupEntry en;
    en.popup = popup;
    // The id lets PrunePopups notice a dead popup without touching its raw pointer.
    if (auto* obj = dynamic_cast<engine::Object*>(popup)) en.owner = obj->Id();
    en.type = std::type_index(typeid(*popup));
    en.typeName = ShortTypeName(typeid(*popup));
    popupStack_.push_back(std::move(en));
    // The entry is already on the stack when the pause event goes out, so a listener that asks for
    // PopupCount counts the new popup.
    if (enumSceneState == EnumSceneState::Es_StageScene && !IsFeaturePopup(popupStack_.back().type)) {
        EventBag::Invoke(EnumEvent::EvSn_Pause);
    }
}

IPopup* GlobalData::PopupRemove(bool soundResume) {
    PrunePopups();
    if (popupStack_.empty()) return nullptr;
    // Counted after pruning and before the pop. With a dead popup above a live one, pruning leaves
    // one entry, so taking it off clears the flag and may resume the sound.
    if (popupStack_.size() == 1) {
        topState = topState & ~EnumTopState::Es_Popup;
        if (soundResume && enumSceneState == EnumSceneState::Es_StageScene) EventBag::Trigger(EnumEvent::EvSn_Resume);
    }
    PopupEntry top = std::move(popupStack_.back());
    popupStack_.pop_back();
    engine::Log::Info("remove popup " + top.typeName);
    return top.popup;
}

IPopup* GlobalData::PeekPopup() {
    PrunePopups();
    return popupStack_.empty() ? nullptr : popupStack_.back().popup;
}

bool GlobalData::IsLastPopup() { return PopupCount() == 1; }

int GlobalData::PopupCount() {
    PrunePopups();
    return static_cast<int>(popupStack_.size());
}

// Only asks the top popup to close; the entry stays on the stack until PopupRemove takes it off.
void GlobalData::ClosePopup() {
    if (IPopup* top = PeekPopup()) top->ClosePopup();
}

void GlobalData::ClearPopup() {
    PrunePopups();
    // Taken out first: a popup that removes itself while it is disabled finds an empty stack.
    std::vector<PopupEntry> open = std::move(popupStack_);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    popupStack_.clear();
    // Goes from the top popup down to the oldest.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        // Checked again although the stack was just pruned, because disabling one popup may
        // destroy another that is still in this list.
        if (!it->owner.IsNull() && !engine::detail::ResolveLive(it->owner)) continue;
        it->popup->DisablePopup();
    }
    // Unlike PopupRemove, this sends no resume event.
    topState = topState & ~EnumTopState::Es_Popup;
}

// --- Scene and layout ---

void GlobalData::ChangeScene() {
    engine::GameObject* top = topObject.get();
    engine::GameObject* canvas = topCanvas.get();
    // The layout is touched only when both the bar and its canvas exist; the popup flag below is
    // cleared either way.
    if (top && canvas) {
        top->SetParent(canvas, false);
        top->SetAsFirstSibling();
        top->transform()->SetLocalScale(engine::Vector3(1, 1, 0));
        if (auto* rect = dynamic_cast<engine::RectTransform*>(top->transform())) {
            rect->SetAnchoredPosition(engine::Vector2(0, 0));
            rect->SetSizeDelta(engine::Vector2(0, 77));
        }
    }
    // Clears the flag alone; the popup entries stay on the stack.
    topState = topState & ~EnumTopState::Es_Popup;
}

void GlobalData::RestartApp() { platform::DeviceBridge::Current().RestartApp(); }

void GlobalData::ChangeLanguage(const std::string& langcode) {
    // Changes localLanguage, while RunningStoreLanguage answers with `language`, so this call
    // alone does not alter what the text reader returns.
    localLanguage = langcode;
    platform::Preferences& prefs = platform::Preferences::Current();
    prefs.SetString(kLangCodeKey, langcode);
    prefs.Save();
}

} // namespace Tarvo::Lib
