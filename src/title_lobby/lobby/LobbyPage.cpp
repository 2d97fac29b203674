#include "title_lobby/lobby/LobbyPage.h"

#include <algorithm>

#include "core/records/stage/StageOrderData.h"
#include "core/scene/UtilScreen.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "title_lobby/lobby/ILobbyIcon.h"
#include "title_lobby/lobby/LobbyLayout.h"
#include "title_lobby/lobby/LobbyManager.h"

namespace Tarvo::LobbyScene {

ILobbyIcon* LobbyIconSeam::IconOf(engine::GameObject& slot) {
    if (auto* own = slot.GetComponent<ILobbyIcon>()) return own;
    const Maker& maker = Slot();
    return maker ? maker(slot) : nullptr;
}

void LobbyPage::Awake() { Layout(); }

void LobbyPage::Start() { StartCoroutine(Play()); }

void LobbyPage::Layout() {
    const Lib::GlobalData* g = Lib::GlobalData::Instance();
    if (!g || !g->lobbyLayout) return;
    const Lib::CustomLayout& layout = *g->lobbyLayout;
    const LayoutRow at = LayoutRowOf(layout, Lib::UtilScreen::GetRatio());
    Widen(transform(), layout, at, -1);
    for (std::size_t k = 0; k < icons.size(); ++k) {
        engine::GameObject* slot = icons[k].get();
        if (!slot) continue;
        Widen(slot->transform(), layout, at, static_cast<int>(k + 1));
        Place(slot->transform(), layout, at, k + 1);
    }
}

ILobbyIcon* LobbyPage::IconAt(std::size_t i) const {
    if (i >= icons.size() || i >= filled_.size() || !filled_[i]) return nullptr;
    engine::GameObject* slot = icons[i].get();
    return slot ? slot->GetComponent<ILobbyIcon>() : nullptr;
}

int LobbyPage::Init(LobbyManager& manager, int page, int startindex, int count) {
    currentpage = page;
    filled_.assign(icons.size(), false);
    const Lib::GlobalData* g = Lib::GlobalData::Instance();
    if (!g) return 0;
    const auto& order = g->stageOrder;
    int skipped = 0;
    const std::size_t first = FirstSlot();
    for (std::size_t i = first; i < first + static_cast<std::size_t>(std::max(count, 0)) && i < icons.size(); ++i) {
        engine::GameObject* slot = icons[i].get();
        if (!slot) continue;
        bool placed = false;
        for (;;) {
            const std::size_t at = static_cast<std::size_t>(startindex) + (i - first) +
                                   static_cast<std::size_t>(skipped);
            if (at >= order.size()) break; // the order ran out
            const int sno = order[at].sNo;
            const auto info = g->stageInfo.find(sno);
            ILobbyIcon* icon = nullptr;
            if (info != g->stageInfo.end() && !manager.stageIcons.contains(sno)) {
                slot->SetActive(true);
                icon = LobbyIconSeam::IconOf(*slot);
            }
            if (!icon || !icon->Init(info->second)) {
                // No picture, no stage list entry or a stage already shown: the slot takes the next stage.
                if (info == g->stageInfo.end() || manager.stageIcons.contains(sno))
                    engine::Log::Warning("lobby order entry " + std::to_string(sno) + " skipped");
                ++skipped;
                continue;
            }
            manager.stageIcons[sno] = engine::Ref<engine::Component>(icon->IconComponent());
            placed = true;
            break;
        }
        filled_[i] = placed;
        if (!placed) slot->SetActive(false);
    }
    return skipped;
}

void LobbyPage::Active() {
    isactive = true;
    for (std::size_t i = 0; i < icons.size(); ++i)
        if (ILobbyIcon* icon = IconAt(i)) icon->SetActive(true);
}

void LobbyPage::InActive() {
    isactive = false;
    for (std::size_t i = 0; i < icons.size(); ++i)
        if (ILobbyIcon* icon = IconAt(i)) icon->SetActive(false);
}

void LobbyPage::UpdateState() {
    for (std::size_t i = FirstSlot(); i < icons.size(); ++i)
        if (ILobbyIcon* icon = IconAt(i)) icon->UpdateState();
}

engine::Routine LobbyPage::Play() {
    const Lib::GlobalData* g = Lib::GlobalData::Instance();
    if (!g || g->common.iconPlay.empty() || g->common.iconTime.empty()) co_return;
    const auto pick = [this](std::size_t n) {
        return std::min(static_cast<std::size_t>(std::max(currentpage, 0)), n - 1);
    };
    const auto rows = g->common.iconPlay[pick(g->common.iconPlay.size())];
    const auto times = g->common.iconTime[pick(g->common.iconTime.size())];
    if (rows.empty()) co_return;
    for (std::size_t group = 0;; group = (group + 1) % rows.size()) {
        while (!isactive) co_await engine::WaitForSeconds{0.5f};
        const auto& slots = rows[group];
        for (std::size_t j = 0; j < slots.size(); ++j) {
            if (isactive && slots[j] >= 0)
                if (ILobbyIcon* icon = IconAt(static_cast<std::size_t>(slots[j]))) icon->PlayAni();
            // A row shorter than its group waits a frame for each missing time.
            co_await engine::WaitForSeconds{j < times.size() ? times[j] : 0.0f};
        }
    }
}

void RegisterLobbyPage(engine::ComponentRegistry& registry) {
    registry.Register<LobbyPage>("LobbyPage", [](engine::ComponentBuilder<LobbyPage>& b) {
        b.Field("mainPage", &LobbyPage::mainPage)
            .Field("icons", &LobbyPage::icons)
            .Field("currentpage", &LobbyPage::currentpage);
    });
}

} // namespace Tarvo::LobbyScene
