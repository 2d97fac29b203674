#include "top_bar/account/LoginSelect.h"

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tarvo::Lib {

namespace {

GlobalData& Gd() { return *GlobalData::Instance(); }

bool InStage(const GlobalData& g) { return g.enumSceneState == EnumSceneState::Es_StageScene; }

} // namespace

void LoginSelect::Awake() { EventBag::AddListeningEx(EnumEvent::EvPop_Login, this, &LoginSelect::Init); }

void LoginSelect::Start() {
    gameObject()->SetActive(false);
    transform()->SetLocalPosition({0, 0, 0});
}

void LoginSelect::Fill(const User& u, engine::Text* level, engine::Image* gauge, engine::Text* coin,
                       engine::Text* boost, engine::Text* chip) {
    if (level) level->SetText(TextFormat::Format("lv.{0}", u.uInfo.lev));
    if (gauge) {
        gauge->SetFillAmount(u.uInfo.nExp == 0 ? 0.0f
                                               : static_cast<float>(static_cast<double>(u.uInfo.exp) /
                                                                    static_cast<double>(u.uInfo.nExp)));
    }
    if (coin) coin->SetText(TextFormat::Format("{0}", u.uInfo.coin));
    if (boost) boost->SetText(TextFormat::Format("{0}", u.uInfo.boPoint));
    if (chip) chip->SetText(TextFormat::Format("{0}", u.uExt.chip));
}

void LoginSelect::Init() {
    GlobalData& g = Gd();
    EventBag::Trigger(EnumEvent::EvPop_Close);
    EventBag::Trigger(EnumEvent::EvLobby_InActive);
    g.topState = g.topState | EnumTopState::Es_Popup;
    g.PushPopup(this);
    g.pause = true;
    if (InStage(g)) EventBag::Invoke(EnumEvent::EvPlay_Pause);
    Fill(g.usr, level_cur.get(), expGauge_cur.get(), coin_cur.get(), boost_cur.get(), chip_cur.get());
    if (g.qUser) Fill(*g.qUser, level_fb.get(), expGauge_fb.get(), coin_fb.get(), boost_fb.get(), chip_fb.get());
    if (darkBack) darkBack->SetActive(true);
    closing_ = false;
    gameObject()->SetActive(true);
}

void LoginSelect::ClickApply(int index) {
    GlobalData& g = Gd();
    if (index != 0) {
        if (g.usr.uExt.name != g.facebookName) {
            Lib::SendAct(g, kSockActFacebookName);
        }
        Lib::SendAct(g, kSockActUserData, {.raise = Lib::ActRaise::NextFrame});
        if (!closing_) {
            closing_ = true;
            StartCoroutine(Closing());
        }
        return;
    }
    Lib::SendAct(g, kSockActUserDataLocal, {.raise = Lib::ActRaise::NextFrame});
    ClickClose();
}

void LoginSelect::ClickClose() {
    Gd().qUser.reset();
    if (closing_) return;
    closing_ = true;
    StartCoroutine(Closing());
}

engine::Routine LoginSelect::Closing() {
    if (darkBack) darkBack->SetActive(false);
    if (popupAni) popupAni->Play("disappear");
    co_await engine::NextFrame{};
    if (popupAni) co_await engine::WaitForSeconds(popupAni->GetCurrentAnimatorStateInfo(0).length);
    GlobalData& g = Gd();
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    g.pause = false;
    if (InStage(g)) EventBag::Invoke(EnumEvent::EvPlay_PauseOff);
    closing_ = false;
    if (g.PeekPopup() == this) g.PopupRemove(true);
    gameObject()->SetActive(false);
}

void LoginSelect::DisablePopup() {
    closing_ = false;
    gameObject()->SetActive(false);
}

void RegisterLoginSelect(engine::ComponentRegistry& registry) {
    registry.Register<LoginSelect>("LoginSelect", [](engine::ComponentBuilder<LoginSelect>& b) {
        b.Field("darkBack", &LoginSelect::darkBack)
            .Field("level_cur", &LoginSelect::level_cur)
            .Field("expGauge_cur", &LoginSelect::expGauge_cur)
            .Field("coin_cur", &LoginSelect::coin_cur)
            .Field("boost_cur", &LoginSelect::boost_cur)
            .Field("chip_cur", &LoginSelect::chip_cur)
            .Field("level_fb", &LoginSelect::level_fb)
            .Field("expGauge_fb", &LoginSelect::expGauge_fb)
            .Field("coin_fb", &LoginSelect::coin_fb)
            .Field("boost_fb", &LoginSelect::boost_fb)
            .Field("chip_fb", &LoginSelect::chip_fb)
            .Field("popupAni", &LoginSelect::popupAni);
        b.Method("ClickClose", &LoginSelect::ClickClose).Method("ClickApply", &LoginSelect::ClickApply);
    });
}

} // namespace Tarvo::Lib
