#include "stage_v1/cycle/spinbar/SpinBar.h"

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "stage_kernel/spinbar/SpinBarFrame.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::SpinBar {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
namespace sb = StageKernel::spinbar;

namespace {
void Write(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
void Enable(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->SetInteractable(on);
}
void ShowButton(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}
std::string Dollars(float v) { return "$" + sb::Money(v); }
} // namespace

void SpinBar::Awake() {
    gData_ = Lib::GlobalData::Instance();
    sData_ = StageSceneData::Instance();
    const std::pair<EnumEvent, void (SpinBar::*)()> listens[] = {
        {EnumEvent::EvUI_Spin, &SpinBar::EvUI_Spin},
        {EnumEvent::EvUI_Stop, &SpinBar::EvUI_Stop},
        {EnumEvent::EvUI_Bet, &SpinBar::EvUI_Bet},
        {EnumEvent::EvUI_Auto, &SpinBar::EvUI_Auto},
        {EnumEvent::EvUI_SpinEnd, &SpinBar::EvUI_SpinEnd},
        {EnumEvent::EvUI_FreeSpinMoney, &SpinBar::EvUI_FreeSpinMoney},
        {EnumEvent::EvUI_SpinbarMove, &SpinBar::EvUI_SpinbarMove},
        {EnumEvent::EvUI_Mission, &SpinBar::EvUI_Mission},
        {EnumEvent::EvUI_Info, &SpinBar::EvUI_Info},
    };
    for (const auto& [e, handler] : listens) EventBag::AddListening(e, this, handler);
    Init();
}

void SpinBar::Init() {
    const engine::Ref<SpinBar> self(this);
    auto bind = [&self](const engine::Ref<engine::Button>& b, void (SpinBar::*handler)()) {
        if (b)
            b->onClick.AddListener([self, handler] {
                if (self) (self.get()->*handler)();
            });
    };
    bind(spin, &SpinBar::EvUI_Spin);
    bind(stop, &SpinBar::EvUI_Stop);
    bind(skip, &SpinBar::EvUI_Stop);
    bind(autoButton, &SpinBar::EvUI_Auto);
    bind(betSelect, &SpinBar::EvUI_Bet);
    bind(mission, &SpinBar::EvUI_Mission);
    bind(payTable, &SpinBar::EvUI_Info);
    for (std::size_t k = 0; k < betItem.size() && k < betValue.size(); ++k)
        Write(sb::ItemText(betItem[k].get()), sb::Money(betValue[k]));
    for (std::size_t k = 0; k < autoItem.size() && k < autoValue.size(); ++k)
        Write(sb::ItemText(autoItem[k].get()), std::to_string(autoValue[k]));
    if (autoMenu) autoMenu->gameObject()->SetActive(false);
    if (betMenu) betMenu->gameObject()->SetActive(false);
    if (!betValue.empty()) Write(bet, Dollars(betValue.front()));
}

bool SpinBar::Active() const { return gameObject()->activeInHierarchy() && sData_ && gData_; }

void SpinBar::EvUI_Spin() {
    if (!Active() || !Lib::UtilEnum::HasState(sData_->stageSceneState, SS::Es_Play)) return;
    if (type == SpinBarType::FreeSpinBar) SpinFS();
    else SpinNS();
}

void SpinBar::StartSpin() {
    CloseMenus();
    sData_->stageSceneState |= SS::Es_Spin;
    Enable(spin, false);
    Enable(stop, true);
    StartCoroutine(ShowStopLater());
}

void SpinBar::SpinNS() {
    StageSceneData& s = *sData_;
    StartSpin();
    const bool respin = s.CheckState(SS::Es_Respin);
    if (!respin) {
        gData_->usr.uInfo.coin -= kSpinCost;
        // The coins change by what the spin took.
        gData_->evTop_CoinChange = -static_cast<float>(kSpinCost);
        EventBag::Trigger(EnumEvent::EvTop_CoinChange);
        EventBag::Trigger(EnumEvent::EvTop_ExpChange);
    }
    EventBag::Invoke(EnumEvent::EvNgRs_PlayRespinEn);
    EventBag::Trigger(EnumEvent::Ev_Spin);
    if (!Lib::UtilEnum::HasState(s.stageSceneState, SS::Es_Auto)) {
        SetButtons(false);
    } else if (!respin) {
        s.autoCnt -= 1;
        Write(autoText, std::to_string(s.autoCnt));
        if (s.autoCnt <= 0) {
            s.stageSceneState &= ~SS::Es_Auto;
            Write(autoText, "");
        }
    }
}

void SpinBar::SpinFS() {
    StageSceneData& s = *sData_;
    StartSpin();
    EventBag::Invoke(EnumEvent::EvNgRs_PlayRespinEn);
    if (!s.CheckState(SS::Es_Respin)) {
        s.fsCnt -= 1;
        Write(freeSpinCount, std::to_string(s.fsCnt));
        EventBag::Invoke(EnumEvent::EvUI_FreeSpinUI);
    }
    EventBag::Trigger(EnumEvent::Ev_Spin);
    if (!Lib::UtilEnum::HasState(s.stageSceneState, SS::Es_Auto)) SetButtons(false);
}

void SpinBar::EvUI_Stop() {
    if (!Active() || !Lib::UtilEnum::HasState(sData_->stageSceneState, SS::Es_Spin)) return;
    EventBag::Trigger(EnumEvent::Ev_SpinStop);
    Enable(stop, false);
}

void SpinBar::OpenMenu(const engine::Ref<engine::Animator>& menu, const char* state, bool& open) {
    open = true;
    if (!menu) return;
    menu->gameObject()->SetActive(true);
    menu->Play(state);
}

void SpinBar::CloseMenu(const engine::Ref<engine::Animator>& menu, const char* state, bool& open) {
    if (!open) return;
    open = false;
    if (!menu || !menu->gameObject()->activeSelf()) return;
    menu->Play(state);
    StartCoroutine(
        HideLater(engine::Ref<engine::GameObject>(menu->gameObject()), menu->GetCurrentAnimatorStateInfo(0).length));
}

void SpinBar::CloseMenus() {
    CloseMenu(betMenu, "Bet_AppearRev", betSelectOpen);
    CloseMenu(autoMenu, "Auto_AppearRev", autoSelectOpen);
}

void SpinBar::EvUI_Bet() {
    CloseMenus();
    OpenMenu(betMenu, "Bet_Appear", betSelectOpen);
}

void SpinBar::BetSelect(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= betValue.size() || !gData_ || !sData_) return;
    const float v = betValue[static_cast<std::size_t>(index)];
    Write(bet, Dollars(v));
    gData_->betMoney = v * static_cast<float>(sData_->jsonRule_Line.lineNS.size());
    Write(totalBet, Dollars(gData_->betMoney));
    CloseMenu(betMenu, "Bet_AppearRev", betSelectOpen);
}

void SpinBar::EvUI_Auto() {
    CloseMenus();
    if (!sData_) return;
    if (Lib::UtilEnum::HasState(sData_->stageSceneState, SS::Es_Auto)) {
        sData_->stageSceneState &= ~SS::Es_Auto;
        sData_->autoCnt = 0;
        Write(autoText, "");
        EventBag::Invoke(EnumEvent::Ev_AutoStop);
        return;
    }
    OpenMenu(autoMenu, "Auto_Appear", autoSelectOpen);
}

void SpinBar::AutoSelect(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= autoValue.size() || !sData_) return;
    const int n = autoValue[static_cast<std::size_t>(index)];
    sData_->autoCnt = n;
    sData_->stageSceneState |= SS::Es_Auto;
    Write(autoText, std::to_string(n));
    EvUI_Spin();
    CloseMenu(autoMenu, "Auto_AppearRev", autoSelectOpen);
}

void SpinBar::SetButtons(bool on) {
    for (const auto* b : {&spin, &autoButton, &betSelect, &mission, &payTable}) Enable(*b, on);
}

void SpinBar::EvUI_SpinEnd() {
    if (!Active()) return;
    sData_->stageSceneState &= ~SS::Es_Spin;
    ShowButton(spin, true);
    ShowButton(autoButton, true);
    Enable(spin, true);
    ShowButton(stop, false);
    SetButtons(true);
}

void SpinBar::EvUI_FreeSpinMoney() {
    if (type != SpinBarType::FreeSpinBar || !sData_) return;
    Write(freeSpinMoney, sb::Money(sData_->fsMoney));
    Write(freeSpinTotalMoney, sb::Money(static_cast<std::int64_t>(sData_->fsTotalMoney)));
}

void SpinBar::EvUI_SpinbarMove() {
    if (!sData_) return;
    const bool fs = Lib::UtilEnum::HasState(sData_->stageSceneState, SS::Es_FS);
    if (fs == (type == SpinBarType::FreeSpinBar) && spinbarAnim)
        spinbarAnim->Play(spinbarShow ? "appear" : "disappear");
    spinbarShow = !spinbarShow;
}

engine::Routine SpinBar::ShowStopLater() {
    co_await engine::WaitForSeconds(1);
    ShowButton(spin, false);
    ShowButton(stop, true);
}

engine::Routine SpinBar::HideLater(engine::Ref<engine::GameObject> object, float seconds) {
    if (seconds > 0) co_await engine::WaitForSeconds(seconds);
    if (object) object->SetActive(false);
}

void RegisterPrototypeSpinBar(engine::ComponentRegistry& r) {
    r.Register<SpinBar>("v1:SpinBar", [](engine::ComponentBuilder<SpinBar>& b) {
        using S = SpinBar;
        b.Field("type", &S::type)
            .Field("spin", &S::spin)
            .Field("stop", &S::stop)
            .Field("skip", &S::skip)
            .Field("auto", &S::autoButton)
            .Field("betSelect", &S::betSelect)
            .Field("mission", &S::mission)
            .Field("payTable", &S::payTable)
            .Field("autoMenu", &S::autoMenu)
            .Field("betMenu", &S::betMenu)
            .Field("autoItem", &S::autoItem)
            .Field("betItem", &S::betItem)
            .Field("autoText", &S::autoText)
            .Field("bet", &S::bet)
            .Field("totalBet", &S::totalBet)
            .Field("freeSpinCount", &S::freeSpinCount)
            .Field("freeSpinTotalMoney", &S::freeSpinTotalMoney)
            .Field("freeSpinMoney", &S::freeSpinMoney)
            .Field("missionIcon", &S::missionIcon)
            .Field("missionText", &S::missionText)
            .Field("spinbarAnim", &S::spinbarAnim)
            .Field("autoValue", &S::autoValue)
            .Field("betValue", &S::betValue)
            .Method("BetSelect", &S::BetSelect)
            .Method("AutoSelect", &S::AutoSelect);
    });
}

} // namespace Tarvo::StageScene::SpinBar
