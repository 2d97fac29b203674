#include "title_lobby/room/StageClassSelect.h"

#include <string>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/RoomClassSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/text/UtilString.h"
#include "core/util/UtilMath.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tarvo::LobbyScene {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

struct ClassSelectSlot : engine::EngineSystem {
    engine::Ref<StageClassSelect> current;
};

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

template <class T>
T* At(const std::vector<engine::Ref<T>>& list, std::size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

void SetText(engine::Text* t, const std::string& s) {
    if (t) t->SetText(s);
}

// 10^k, whole.
int Pow10(int k) {
    int v = 1;
    for (int i = 0; i < k; ++i) v *= 10;
    return v;
}

} // namespace

StageClassSelect* StageClassSelect::Current() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->System<ClassSelectSlot>().current.get() : nullptr;
}

GlobalData& StageClassSelect::gd() {
    if (!gData) gData = GlobalData::Instance();
    return *gData.get();
}

void StageClassSelect::Awake() {
    gData = GlobalData::Instance();
    if (!popupAni && popup) popupAni = popup->GetComponent<engine::Animator>();
    disappearHash_ = engine::Animator::StringToHash("disappear");
    engine::Engine::Get().System<ClassSelectSlot>().current = this;
}

void StageClassSelect::OnDestroy() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    auto& slot = e->System<ClassSelectSlot>();
    if (slot.current.get() == this) slot.current = {};
}

bool StageClassSelect::IsOpen() const {
    const engine::GameObject* p = popup.get();
    return p && p->activeSelf();
}

void StageClassSelect::Init() {
    if (IsOpen()) return;
    selected = false;
    EventBag::Trigger(EnumEvent::EvPop_Close);
    EventBag::Trigger(EnumEvent::EvLobby_InActive);
    GlobalData& g = gd();
    if (!g.selectedStage) return;
    const Lib::StageListData& stage = *g.selectedStage;
    const Lib::UserStageData* record = g.GetUserStage(stage.sNo);

    if (engine::Image* img = titleImage.get()) {
        const int index = stage.sNo / 100 - 1;
        if (index >= 0 && static_cast<std::size_t>(index) < titleSpr.size()) {
            img->SetSprite(titleSpr[static_cast<std::size_t>(index)]);
            img->SetNativeSize();
        }
        SetText(title.get(), "");
    } else {
        SetText(title.get(), Lib::TextModule::StageName(stage.sNo));
    }
    SetText(stageLevel.get(), std::to_string(record ? record->comm.sInfo.lev : 1));
    if (!g.roomClass.openLev.empty()) lockLevels = g.roomClass.openLev;

    const int level = g.usr.uInfo.lev;
    for (std::size_t k = 0; k < jackpotValues.size(); ++k) {
        // A reply short of a class's amount shows nothing for that class.
        std::string jackpot;
        if (k < stage.jpCoin.size())
            jackpot = Lib::UtilString::MoneyFormat(stage.jpCoin[k] * static_cast<std::int64_t>(level) / 10);
        SetText(jackpotValues[k].get(), jackpot);
        const int low = level * stage.line * Pow10(static_cast<int>(k));
        SetText(At(betValues, k), Lib::TextFormat::Format("{0}/{1}", Lib::UtilString::BigMoneyFormat(low, true),
                                                          Lib::UtilString::BigMoneyFormat(low * 8, true)));
    }

    suitedClass = g.usr.uLoc.lastRClass;
    for (const auto& back : levelBack)
        if (engine::Image* img = back.get()) img->SetSprite(normalBack);
    for (const auto& rec : recommends) Show(rec.get(), false);
    if (suitedClass >= 0) {
        const auto s = static_cast<std::size_t>(suitedClass);
        if (engine::Image* img = At(levelBack, s)) img->SetSprite(suitedBack);
        Show(At(recommends, s), true);
    }

    for (std::size_t c = 1; c < levelBack.size(); ++c) {
        const int opens = c < lockLevels.size() ? lockLevels[c] : 0;
        if (level < opens) {
            engine::Text* t = At(unlockLevels, c - 1);
            SetText(t, std::to_string(opens));
            if (t) t->gameObject()->SetActive(true);
        } else if (engine::Button* b = At(joinButtons, c - 1)) {
            b->gameObject()->SetActive(true);
        }
    }

    const std::int64_t e = record ? record->comm.sInfo.exp : 0;
    const std::int64_t n = record ? record->comm.sInfo.nExp : 0;
    SetText(exp.get(), Lib::TextFormat::Format("{0}/{1}", Lib::UtilString::BigMoneyFormat(e, 3),
                                               Lib::UtilString::BigMoneyFormat(n, 3)));
    if (engine::Image* img = gauge.get())
        img->SetFillAmount(Lib::UtilMath::Divide(static_cast<float>(e), static_cast<float>(n), 0.0f));

    Show(darkBack.get(), true);
    Show(popup.get(), true);
    g.ActionFinish(Lib::EnumActionState::SelectClass);
    g.topState = g.topState | Lib::EnumTopState::Es_Popup;
    g.PushPopup(this);
}

void StageClassSelect::SelectClass() { SelectClass(suitedClass); }

void StageClassSelect::SelectClass(int classid) {
    if (selected) return;
    GlobalData& g = gd();
    if (!g.selectedStage || classid < 0) return;
    selected = true;
    EventBag::Invoke(EnumEvent::EvNet_PeriodStop);
    g.selectRClass = classid;
    g.usr.uLoc.lastRClass = classid;
    const Lib::StageListData& stage = *g.selectedStage;
    const int base = g.usr.uInfo.lev * stage.line * Pow10(classid);
    g.bettingTable.clear();
    for (int i = 0; i < 4; ++i) g.bettingTable.push_back(static_cast<float>(base) * static_cast<float>(1 << i));
    (void)g.GetUserStage(stage.sNo);
    auto& last = g.usr.uLoc.lastBClass;
    if (!last) last.emplace();
    if (last->size() <= static_cast<std::size_t>(classid)) last->resize(static_cast<std::size_t>(classid) + 1, 0);
    g.betLevel = (*last)[static_cast<std::size_t>(classid)];
    if (g.betLevel < 0 || g.betLevel >= static_cast<int>(g.bettingTable.size())) g.betLevel = 0;
    const auto& rates = g.boost.rate;
    const auto c = static_cast<std::size_t>(classid);
    const auto b = static_cast<std::size_t>(g.betLevel);
    g.currentBoostRate = c < rates.size() && b < rates[c].size() ? rates[c][b] : 1;
    g.betMoney = g.bettingTable[b];
    EventBag::Invoke(EnumEvent::EvSn_Button);
    g.ChangeScene();
    StartCoroutine(WaitLoading());
    g.nextSceneState = Lib::EnumSceneState::Es_StageScene;
    engine::Engine::Get().scenes().LoadScene(GlobalData::stageLoad);
}

engine::Routine StageClassSelect::WaitLoading() {
    while (gd().enumSceneState != Lib::EnumSceneState::Es_LoadingScene) co_await engine::NextFrame{};
    Show(darkBack.get(), false);
}

void StageClassSelect::ClosePopup() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    SelectCancel();
}

void StageClassSelect::DisablePopup() {
    Show(darkBack.get(), false);
    Show(popup.get(), false);
}

void StageClassSelect::SelectCancel() {
    GlobalData& g = gd();
    g.stageBundleLoaded = -1;
    if (g.stageBundle) {
        engine::Assets::Get().UnloadBundle(g.stageBundle->Name(), true);
        g.stageBundle.reset();
    }
    Show(darkBack.get(), false);
    if (engine::Animator* a = popupAni.get()) a->Play(disappearHash_);
    StartCoroutine(Closing());
}

engine::Routine StageClassSelect::Closing() {
    co_await engine::WaitForSeconds{closeWait};
    Show(popup.get(), false);
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    GlobalData& g = gd();
    if (g.PeekPopup() == this) g.PopupRemove(true);
}

void RegisterStageClassSelect(engine::ComponentRegistry& registry) {
    registry.Register<StageClassSelect>("StageClassSelect", [](engine::ComponentBuilder<StageClassSelect>& b) {
        b.Field("darkBack", &StageClassSelect::darkBack)
            .Field("popup", &StageClassSelect::popup)
            .Field("titleImage", &StageClassSelect::titleImage)
            .Field("titleSpr", &StageClassSelect::titleSpr)
            .Field("title", &StageClassSelect::title)
            .Field("stageLevel", &StageClassSelect::stageLevel)
            .Field("gauge", &StageClassSelect::gauge)
            .Field("exp", &StageClassSelect::exp)
            .Field("jackpotValues", &StageClassSelect::jackpotValues)
            .Field("betValues", &StageClassSelect::betValues)
            .Field("lockLevels", &StageClassSelect::lockLevels)
            .Field("unlockLevels", &StageClassSelect::unlockLevels)
            .Field("joinButtons", &StageClassSelect::joinButtons)
            .Field("normalBack", &StageClassSelect::normalBack)
            .Field("suitedBack", &StageClassSelect::suitedBack)
            .Field("levelBack", &StageClassSelect::levelBack)
            .Field("recommends", &StageClassSelect::recommends)
            .Field("popupAni", &StageClassSelect::popupAni)
            .Field("closeWait", &StageClassSelect::closeWait);
        b.Method("Init", &StageClassSelect::Init)
            .Method("ClosePopup", &StageClassSelect::ClosePopup)
            .Method("SelectClass", static_cast<void (StageClassSelect::*)()>(&StageClassSelect::SelectClass))
            .Method("SelectClass", static_cast<void (StageClassSelect::*)(int)>(&StageClassSelect::SelectClass));
    });
}

} // namespace Tarvo::LobbyScene
