#include "stage_v1/cycle/spinbar/LogicSpinBar.h"

#include <algorithm>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::SpinBar {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;

namespace {
void Write(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

void LogicSpinBar::Start() {
    gData_ = Lib::GlobalData::Instance();
    sData_ = StageSceneData::Instance();
    if (!gData_ || !sData_) return;
    sData_->betLevel = gData_->betLevel;
    SetBet();
    Write(txtHitMoney, "");
    Write(txtHitMent, "WIN");
    const std::pair<EnumEvent, void (LogicSpinBar::*)()> listens[] = {
        {EnumEvent::EvSpinBar_SpinStart, &LogicSpinBar::EvSpinBar_SpinStart},
        {EnumEvent::EvSpinBar_SpinEnd, &LogicSpinBar::EvSpinBar_SpinEnd},
        {EnumEvent::EvSpinBar_ChangeNS, &LogicSpinBar::EvSpinBar_ChangeNS},
        {EnumEvent::EvSpinBar_PayoutAdd, &LogicSpinBar::EvSpinBar_Nothing},
        {EnumEvent::EvSpinBar_PayoutEnd, &LogicSpinBar::EvSpinBar_Nothing},
        {EnumEvent::EvSpinBar_MentAdd, &LogicSpinBar::EvSpinBar_Nothing},
        {EnumEvent::EvSpinBar_MentEnd, &LogicSpinBar::EvSpinBar_Nothing},
        {EnumEvent::EvSpinBar_ButtonOff, &LogicSpinBar::EvSpinBar_ButtonOff},
        {EnumEvent::EvSpinBar_ButtonOn, &LogicSpinBar::EvSpinBar_ButtonOn},
    };
    for (const auto& [e, handler] : listens) EventBag::AddListening(e, this, handler);
}

void LogicSpinBar::SetBet() {
    if (!sData_) return;
    StageSceneData& s = *sData_;
    s.betLevel = std::clamp(s.betLevel, betLevelSt, std::max(betLevelSt, betLevelEn));
    const auto level = static_cast<std::size_t>(std::max(s.betLevel, 0));
    betMoney = level < s.betMoneyList.size() ? s.betMoneyList[level] : 0.0f;
    const std::string text = Lib::TextFormat::Format("{0:0,0}", static_cast<std::int64_t>(betMoney));
    Write(txtBetMoney, text);
    Write(txtBetMoneyFS, text);
    const bool top = s.betLevel >= betLevelEn, bottom = s.betLevel <= betLevelSt;
    Show(imgBetMax, top);
    Show(imgBetTotal, !top);
    if (btnBetPlus) btnBetPlus->Interactable(!top);
    if (btnBetMax) btnBetMax->Interactable(!top);
    if (btnBetMinus) btnBetMinus->Interactable(!bottom);
}

void LogicSpinBar::Click_BtnBetMinus() {
    if (!sData_) return;
    sData_->betLevel -= 1;
    SetBet();
}
void LogicSpinBar::Click_BtnBetPlus() {
    if (!sData_) return;
    sData_->betLevel += 1;
    SetBet();
}
void LogicSpinBar::Click_BtnBetMax() {
    if (!sData_) return;
    sData_->betLevel = betLevelEn;
    SetBet();
}

void LogicSpinBar::Others(bool on) {
    for (const auto* b : {&btnPayTable, &btnBetMinus, &btnBetPlus, &btnBetMax})
        if (*b) on ? (*b)->On() : (*b)->Off();
}

void LogicSpinBar::EvSpinBar_SpinStart() {
    if (!sData_ || !gData_) return;
    sData_->stageSceneState |= SS::Es_Spin;
    Show(txtSpin, false);
    if (btnSpin) btnSpin->Interactable(false);
    StartCoroutine(SpinLater());
    gData_->usr.uInfo.coin -= kSpinCost;
    gData_->usr.uInfo.exp += kSpinCost;
    // The coins change by what the spin took; the experience by what it gave.
    gData_->evTop_CoinChange = -static_cast<float>(kSpinCost);
    gData_->evTop_ExpChange = kSpinCost;
    EventBag::Trigger(EnumEvent::EvTop_CoinChange);
    EventBag::Trigger(EnumEvent::EvTop_ExpChange);
    EventBag::Trigger(EnumEvent::Ev_Spin);
    if (!Lib::UtilEnum::HasState(sData_->stageSceneState, SS::Es_Auto)) Others(false);
}

engine::Routine LogicSpinBar::SpinLater() {
    co_await engine::WaitForSeconds(1);
    if (sData_) sData_->stageSceneState &= ~SS::Es_Spin;
    if (btnStop) btnStop->SetActive(true);
}

void LogicSpinBar::EvSpinBar_SpinEnd() {
    if (!sData_ || Lib::UtilEnum::HasState(sData_->stageSceneState, SS::Es_FS)) return;
    StageSceneData& s = *sData_;
    s.stageSceneState &= ~SS::Es_Spin;
    if (Lib::UtilEnum::HasState(s.stageSceneState, SS::Es_Auto)) {
        s.autoCnt -= 1;
        Write(txtAutoCnt, std::to_string(s.autoCnt));
        if (s.autoCnt > 0) return;
    }
    s.stageSceneState &= ~(SS::Es_Auto | SS::Es_Spin);
    if (btnAuto) btnAuto->SetActive(false);
    Show(txtSpin, true);
    if (btnSpin) {
        btnSpin->SetActive(true);
        btnSpin->Interactable(true);
    }
    if (btnStop) btnStop->SetActive(false);
    Others(true);
}

void LogicSpinBar::EvSpinBar_ChangeNS() {
    Show(spinBarNS, true);
    Show(spinBarFS, false);
}

void LogicSpinBar::EvSpinBar_ButtonOff() {
    if (btnSpin) btnSpin->Interactable(false);
    Others(false);
}

void LogicSpinBar::EvSpinBar_ButtonOn() {
    if (btnSpin) btnSpin->Interactable(true);
    Others(true);
}

void LogicSpinBar::Click_BtnStop() {
    EventBag::Trigger(EnumEvent::Ev_SpinStop);
    if (btnStop) btnStop->SetActive(false);
    if (btnSpin) btnSpin->SetActive(true);
}

void LogicSpinBar::Click_BtnAuto() {
    if (!sData_) return;
    sData_->stageSceneState &= ~(SS::Es_Auto | SS::Es_Spin);
    if (btnAuto) btnAuto->Interactable(false);
}

bool LogicSpinBar::AutoMenuOpen() const {
    return sData_ && Lib::UtilEnum::HasState(sData_->stageSceneState, SS::Es_AutoMenu);
}

void LogicSpinBar::AutoMenu(bool open) {
    if (!sData_) return;
    if (open) sData_->stageSceneState |= SS::Es_AutoMenu;
    else sData_->stageSceneState &= ~SS::Es_AutoMenu;
    Show(autoMenu, open);
    if (btnSpin) btnSpin->Interactable(!open);
}

void LogicSpinBar::SpinPointerDown() {
    if (!sData_ || Lib::UtilEnum::HasState(sData_->stageSceneState, SS::Es_Spin)) return;
    bSpinPointerDown = true;
    bSpinPointerAuto = false;
    bSpinPointerExit = false;
    menuAtPress_ = AutoMenuOpen();
    Show(txtSpin, false);
    longPress_ = StartCoroutine(LongPress());
}

engine::Routine LogicSpinBar::LongPress() {
    bCoSpinPointerDown = true;
    co_await engine::WaitForSeconds(kLongPress);
    bCoSpinPointerDown = false;
    if (!bSpinPointerDown) co_return;
    bSpinPointerAuto = true;
    AutoMenu(!AutoMenuOpen());
}

void LogicSpinBar::SpinPointerUp() {
    if (!bSpinPointerDown) return;
    bSpinPointerDown = false;
    if (longPress_.IsRunning()) StopCoroutine(longPress_);
    bCoSpinPointerDown = false;
    if (bSpinPointerExit) return;
    if (menuAtPress_ && AutoMenuOpen() && !bSpinPointerAuto) {
        AutoMenu(false);
        Show(txtSpin, true);
        return;
    }
    if (bSpinPointerAuto) return; // the long press opened or closed the menu
    EvSpinBar_SpinStart();
}

void LogicSpinBar::SpinPointerExit() {
    if (!bSpinPointerDown) return;
    bSpinPointerExit = true;
    bSpinPointerDown = false;
    if (longPress_.IsRunning()) StopCoroutine(longPress_);
    AutoMenu(false);
    Show(txtSpin, true);
}

void LogicSpinBar::Click_BtnAutoMenu(int cnt) {
    if (!sData_) return;
    AutoMenu(false);
    engine::Log::Info("Auto Cnt : " + std::to_string(cnt));
    sData_->autoCnt = cnt;
    sData_->stageSceneState |= SS::Es_Auto;
    if (btnAuto) btnAuto->SetActive(true);
    if (btnSpin) btnSpin->Off();
    Others(false);
    Write(txtAutoCnt, std::to_string(cnt));
    EventBag::Trigger(EnumEvent::EvSpinBar_SpinStart);
}

void LogicSpinBarFS::Start() {
    sData_ = StageSceneData::Instance();
    EventBag::AddListening(EnumEvent::EvSpinBar_SpinStartFS, this, &LogicSpinBarFS::EvSpinBar_SpinStartFS);
    EventBag::AddListening(EnumEvent::EvSpinBar_ChangeFS, this, &LogicSpinBarFS::EvSpinBar_ChangeFS);
    EventBag::AddListening(EnumEvent::EvSpinBar_SpinEnd, this, &LogicSpinBarFS::EvSpinBar_SpinEnd);
}

void LogicSpinBarFS::SpinsLeft() {
    if (sData_) Write(txtSpinsLeft, std::to_string(sData_->fsCnt) + "/" + std::to_string(sData_->fsMax));
}

void LogicSpinBarFS::EvSpinBar_ChangeFS() {
    Show(spinBarNS, false);
    Show(spinBarFS, true);
    SpinsLeft();
}

void LogicSpinBarFS::EvSpinBar_SpinStartFS() {
    if (!sData_) return;
    sData_->stageSceneState |= SS::Es_Spin;
    if (btnSpin) btnSpin->SetActive(false);
    if (btnStop) btnStop->SetActive(true);
    sData_->fsCnt -= 1;
    SpinsLeft();
    EventBag::Trigger(EnumEvent::Ev_Spin);
}

void LogicSpinBarFS::EvSpinBar_SpinEnd() {
    if (!sData_ || !Lib::UtilEnum::HasState(sData_->stageSceneState, SS::Es_FS)) return;
    sData_->stageSceneState &= ~SS::Es_Spin;
    if (btnSpin) btnSpin->SetActive(true);
    if (btnStop) btnStop->SetActive(false);
}

void LogicSpinBarFS::Click_BtnStop() { EventBag::Trigger(EnumEvent::Ev_SpinStop); }

void RegisterLogicSpinBars(engine::ComponentRegistry& r) {
    r.Register<LogicSpinBar>("v1:LogicSpinBar", [](engine::ComponentBuilder<LogicSpinBar>& b) {
        using L = LogicSpinBar;
        b.Field("autoMenu", &L::autoMenu)
            .Field("btnPayTable", &L::btnPayTable)
            .Field("btnBetMinus", &L::btnBetMinus)
            .Field("btnBetPlus", &L::btnBetPlus)
            .Field("btnBetMax", &L::btnBetMax)
            .Field("btnFast", &L::btnFast)
            .Field("btnSpin", &L::btnSpin)
            .Field("btnStop", &L::btnStop)
            .Field("btnAuto", &L::btnAuto)
            .Field("txtBetMoney", &L::txtBetMoney)
            .Field("txtBetMoneyFS", &L::txtBetMoneyFS)
            .Field("txtHitMoney", &L::txtHitMoney)
            .Field("txtHitMent", &L::txtHitMent)
            .Field("txtAutoCnt", &L::txtAutoCnt)
            .Field("imgBetTotal", &L::imgBetTotal)
            .Field("imgBetMax", &L::imgBetMax)
            .Field("txtSpin", &L::txtSpin)
            .Field("txtAutoMent", &L::txtAutoMent)
            .Field("spinBarNS", &L::spinBarNS)
            .Field("spinBarFS", &L::spinBarFS)
            .Field("betLevelSt", &L::betLevelSt)
            .Field("betLevelEn", &L::betLevelEn)
            .Method("Click_BtnBetMinus", &L::Click_BtnBetMinus)
            .Method("Click_BtnBetPlus", &L::Click_BtnBetPlus)
            .Method("Click_BtnBetMax", &L::Click_BtnBetMax)
            .Method("Click_BtnStop", &L::Click_BtnStop)
            .Method("Click_BtnAuto", &L::Click_BtnAuto)
            .Method("Click_BtnAutoMenu", &L::Click_BtnAutoMenu);
    });
    r.Register<LogicSpinBarFS>("v1:LogicSpinBarFS", [](engine::ComponentBuilder<LogicSpinBarFS>& b) {
        using L = LogicSpinBarFS;
        b.Field("txtSpinsLeft", &L::txtSpinsLeft)
            .Field("txtHitMoney", &L::txtHitMoney)
            .Field("txtHitMent", &L::txtHitMent)
            .Field("btnSpin", &L::btnSpin)
            .Field("btnStop", &L::btnStop)
            .Field("spinBarNS", &L::spinBarNS)
            .Field("spinBarFS", &L::spinBarFS)
            .Method("Click_BtnStop", &L::Click_BtnStop);
    });
}

} // namespace Tarvo::StageScene::SpinBar
