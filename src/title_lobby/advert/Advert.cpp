#include "title_lobby/advert/Advert.h"

#include <algorithm>
#include <cctype>

#include "core/events/EventBag.h"
#include "core/records/stage/StageListData.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

namespace Tarvo::LobbyScene {

namespace {

constexpr float kCloseDelay = 0.5f;
// The stage an advert asks for; the in-app server has no handler for it.
constexpr int kActAdvertStage = 25000;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsStorePage(std::string_view url) {
    static constexpr std::string_view prefix = "market://details?id=";
    if (url.substr(0, prefix.size()) != prefix || url.size() == prefix.size()) return false;
    const std::string_view id = url.substr(prefix.size());
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_'; });
}

} // namespace

bool Advert::IsAllowedUrl(std::string_view url, const std::vector<std::string>& hosts) {
    if (IsStorePage(url)) return true;
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    const std::string lower = Lower(url);
    static constexpr std::string_view scheme = "https://";
    if (lower.rfind(scheme, 0) != 0) return false;
    std::string_view rest = std::string_view(lower).substr(scheme.size());
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (authority.find('@') != std::string_view::npos) return false; // no user part hiding the host
    const std::size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (host.empty()) return false;
    return std::any_of(hosts.begin(), hosts.end(), [&](const std::string& h) { return Lower(h) == host; });
}

std::vector<std::string> Advert::AllowedHosts() {
    std::vector<std::string> hosts;
    const std::string list = engine::Settings::Get("advert_url_hosts", "");
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        std::string h = list.substr(start, comma - start);
        h.erase(std::remove_if(h.begin(), h.end(), [](unsigned char c) { return std::isspace(c) != 0; }), h.end());
        if (!h.empty()) hosts.push_back(h);
        start = comma + 1;
    }
    return hosts;
}

Lib::GlobalData* Advert::gd() {
    if (!gData) gData = Lib::GlobalData::Instance();
    return gData.get();
}

void Advert::ToShop(int event) {
    if (!react) return;
    if (!banner) Close();
    Lib::EventBag::Trigger(static_cast<Lib::EnumEvent>(event));
}

void Advert::BuyCoin() { ToShop(static_cast<int>(Lib::EnumEvent::EvPop_BuyCoin)); }
void Advert::BuyBox() { ToShop(static_cast<int>(Lib::EnumEvent::EvPop_BuyBox)); }
void Advert::BuyBooster() { ToShop(static_cast<int>(Lib::EnumEvent::EvPop_BuyBooster)); }

void Advert::OpenUrl(std::string url) {
    if (!react) return;
    if (!IsAllowedUrl(url, AllowedHosts())) {
        engine::Log::Warning("advert url refused: " + url);
        return;
    }
    (void)engine::Application::OpenURL(url);
}

void Advert::OpenStage(int stageid) {
    if (!react) return;
    Lib::GlobalData* g = gd();
    if (!g) return;
    const auto it = g->stageInfo.find(stageid);
    if (it == g->stageInfo.end() || !it->second.bundle) {
        // A stage the lobby does not list (or has no bundle for) is not offered.
        engine::Log::Warning("advert stage " + std::to_string(stageid) + " is not in the stage list");
        return;
    }
    if (it->second.bundle->base > g->aabBase) {
        Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_StageUpdate);
        return;
    }
    g->selectSNo = stageid;
    g->selectedStage = it->second;
    Lib::SendAct(g, kActAdvertStage);
}

void Advert::Close() {
    Lib::EventBag::Trigger(Lib::EnumEvent::Ev_AdClose);
    if (!popupAnim) {
        gameObject()->SetActive(false);
        return;
    }
    popupAnim->Play("disappear");
    StartCoroutine(Hide());
}

engine::Routine Advert::Hide() {
    co_await engine::WaitForSeconds(kCloseDelay);
    gameObject()->SetActive(false);
}

void Advert::EventRegister() {
    Lib::EventBag::AddListening(Lib::EnumEvent::EvLobby_Active, this, &Advert::Active);
    Lib::EventBag::AddListening(Lib::EnumEvent::EvLobby_InActive, this, &Advert::InActive);
}

void Advert::EventUnRegister() {
    Lib::EventBag::RemoveListening(Lib::EnumEvent::EvLobby_Active, this, &Advert::Active);
    Lib::EventBag::RemoveListening(Lib::EnumEvent::EvLobby_InActive, this, &Advert::InActive);
}

void Advert::OnDestroy() {
    if (!isquitting) EventUnRegister();
}

void RegisterAdvert(engine::ComponentRegistry& registry) {
    registry.Register<Advert>("Advert", [](engine::ComponentBuilder<Advert>& b) {
        b.Field("banner", &Advert::banner).Field("popupAnim", &Advert::popupAnim).Field("react", &Advert::react);
        b.Method("BuyCoin", &Advert::BuyCoin)
            .Method("BuyBox", &Advert::BuyBox)
            .Method("BuyBooster", &Advert::BuyBooster)
            .Method("OpenUrl", &Advert::OpenUrl)
            .Method("OpenStage", &Advert::OpenStage)
            .Method("Close", &Advert::Close)
            .Method("ButtonOn", &Advert::ButtonOn)
            .Method("ButtonOff", &Advert::ButtonOff);
    });
}

} // namespace Tarvo::LobbyScene
