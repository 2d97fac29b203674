#include "core/base/UtilEnum.h"
#include "core/records/user/User.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "top_bar/notices/TopBarNotices.h"

namespace Tarvo::Top {

using Lib::GlobalData;

namespace {

// Characters, not bytes: a name cut inside a letter would not draw.
std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

std::string FirstCodePoints(const std::string& s, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (seen == count) return s.substr(0, i);
            ++seen;
        }
    }
    return s;
}

} // namespace

std::string TopBarNotices::ShortName(const std::string& name) {
    if (name.empty()) return "NoName";
    if (CodePoints(name) >= 7) return Lib::TextFormat::Format("{0}..", FirstCodePoints(name, 6));
    return name;
}

void TopBarNotices::CheckNotice() {
    GlobalData& g = *GlobalData::Instance();
    if (g.noticeData.empty()) return;
    currentNotice = g.noticeData.front();
    const Lib::WinData& n = *currentNotice;
    if (n.ti > lastNoticeTime && n.uid != g.usr.uInfo.uid) {
        switch (n.type) {
        case Lib::EnumNoticeType::UltraWin: EvPop_BigwinNotice(); break;
        case Lib::EnumNoticeType::JackpotTime: EvPop_JackpotTimeNotice(); break;
        case Lib::EnumNoticeType::Jackpot: EvPop_JackpotNotice(); break;
        }
        lastNoticeTime = n.ti;
    }
    g.noticePlayed.push_back(n);
    g.noticeData.erase(g.noticeData.begin());
}

engine::Routine TopBarNotices::NoticeCheck() {
    for (;;) {
        co_await Lib::UtilRoutine::WaitPopup();
        CheckNotice();
        currentNotice.reset();
        co_await engine::WaitForSeconds(waitsixsec);
    }
}

engine::Routine TopBarNotices::ShowFor(engine::Ref<engine::Animator> notice) {
    if (!notice) co_return;
    notice->gameObject()->SetActive(true);
    co_await engine::WaitForSeconds(notice->GetCurrentAnimatorStateInfo(0).length);
    if (notice) notice->gameObject()->SetActive(false);
}

void TopBarNotices::EvPop_BigwinNotice() {
    const GlobalData& g = *GlobalData::Instance();
    // A bar slid out keeps its big-win notices to itself.
    if (Lib::UtilEnum::HasState(g.topState, Lib::EnumTopState::Es_Disappear) || !bigwinUserName || !currentNotice) {
        return;
    }
    for (auto& o : bigwinType) {
        if (o) o->SetActive(false);
    }
    if (bigwinType.size() > 2 && bigwinType[2]) bigwinType[2]->SetActive(true);
    if (bigwinAmount) bigwinAmount->SetText(Lib::TextFormat::Format("{0:n0}", currentNotice->tCoin));
    bigwinUserName->SetText(ShortName(currentNotice->name));
    StartCoroutine(ShowFor(bigwinNotice));
}

void TopBarNotices::EvPop_JackpotNotice() {
    if (!currentNotice) return;
    const GlobalData& g = *GlobalData::Instance();
    // The amount as the viewer would win it: the notice's coins times the viewer's own level.
    const std::int64_t amount = currentNotice->tCoin * static_cast<std::int64_t>(g.usr.uInfo.lev);
    if (jackpotAmount) jackpotAmount->SetText(Lib::TextFormat::Format("{0:n0}", amount));
    if (jackpotUserName) {
        jackpotUserName->SetText(Lib::TextFormat::Format("{0} win JACKPOT in", ShortName(currentNotice->name)));
    }
    if (jackpotStage) jackpotStage->SetText(Lib::TextModule::StageName(currentNotice->sNo));
    StartCoroutine(ShowFor(jackpotNotice));
}

void TopBarNotices::EvPop_JackpotTimeNotice() {
    if (!currentNotice) return;
    if (jackpotTimeStageName) jackpotTimeStageName->SetText(Lib::TextModule::StageName(currentNotice->sNo));
    StartCoroutine(ShowFor(jackpotTimeNotice));
}

} // namespace Tarvo::Top
