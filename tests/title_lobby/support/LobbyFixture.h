#pragma once
// A fresh engine and global store with the shipped lobby scene, a stage order of `n` stages (100, 200,
// ...), and stand-in stage icons that the page slots get through the icon seam: each refuses the stages
// listed as having no picture, counts its downloads and animation plays, and keeps its active flag.

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/records/stage/StageOrderData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/EngineComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/object/Application.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/UiComponents.h"
#include "shared_ui/SharedUiComponents.h"
#include "title_lobby/TitleLobbyComponents.h"
#include "title_lobby/lobby/ILobbyIcon.h"
#include "title_lobby/lobby/LobbyManager.h"
#include "title_lobby/lobby/LobbyPage.h"
#include "title_lobby/support/LobbyCountUp.h"

namespace Tarvo::LobbyScene::testing {

// A stage icon that takes every stage with a picture.
class LobbyTestIcon : public engine::Component, public ILobbyIcon {
public:
    static inline std::set<int> noPicture;
    int sNo = 0;
    int downloads = 0, plays = 0, updates = 0, tutorialClicks = 0;
    bool active = true;
    ILobbyIcon* Init(const Lib::StageListData& data) override {
        if (noPicture.contains(data.sNo)) return nullptr;
        sNo = data.sNo;
        return this;
    }
    void UpdateState() override { ++updates; }
    void Download() override { ++downloads; }
    void PlayAni() override { ++plays; }
    void TutorialClick() override { ++tutorialClicks; }
    void SetActive(bool on) override { active = on; }
    engine::Component* IconComponent() override { return this; }
};

class LobbyFixture : public Lib::testing::GlobalDataFixture {
protected:
    LobbyFixture() {
        engine::RegisterEngineComponents();
        Lib::RegisterTitleLobbyComponents();
        Lib::RegisterSharedUiComponents(); // the scene's wheels and animation event relay
        RegisterLobbyCountUp();            // the coin count-up
        engine::ComponentRegistry::Global().Register<LobbyTestIcon>("LobbyTestIcon", [](auto&) {});
        LobbyTestIcon::noPicture.clear();
        LobbyIconSeam::Set([](engine::GameObject& slot) -> ILobbyIcon* { return slot.AddComponent<LobbyTestIcon>(); });
        e.DontDestroyOnLoad(gd().gameObject());
        gd().isFirst = false;
        Hear(Lib::EnumEvent::EvPop_ExitGame, "exit");
        Hear(Lib::EnumEvent::EvNet_Period, "period");
    }
    // The engine outlives this fixture's members: nothing of it may call into them as it goes.
    ~LobbyFixture() override {
        LobbyIconSeam::Clear();
        Lib::EventBag::ClearListening();
    }

    void Stages(int n) {
        Lib::GlobalData& g = gd();
        g.stageOrder.clear();
        for (int i = 0; i < n; ++i) {
            Lib::StageOrderData o;
            o.sNo = 100 * (i + 1);
            g.stageOrder.push_back(o);
            Lib::StageListData s;
            s.sNo = o.sNo;
            s.line = 25;
            g.stageInfo[o.sNo] = s;
        }
    }
    void Open() {
        // The lobby scene that the lobby bundle ships.
        e.scenes().AddSceneSource([](const std::string& name) -> std::optional<engine::SceneText> {
            if (name != "Lobby") return std::nullopt;
            const std::string path = engine::Application::DataPath() + "/lobby_bundles/lobby/scenes/Lobby.json";
            std::ifstream in(path, std::ios::binary);
            if (!in) return std::nullopt;
            std::stringstream text;
            text << in.rdbuf();
            return engine::SceneText{text.str(), path, -1};
        });
        auto loaded = e.scenes().LoadSceneNow("Lobby");
        ASSERT_TRUE(loaded) << loaded.error();
        e.RunFrames(2);
        ASSERT_NE(LobbyManager::Current(), nullptr);
    }
    LobbyManager& Lobby() { return *LobbyManager::Current(); }
    // The stage numbers on page p, slot by slot (0 for an empty slot).
    std::vector<int> PageStages(int p) {
        std::vector<int> out;
        LobbyPage* page = Lobby().PageAt(p);
        if (!page) return out;
        for (std::size_t i = page->FirstSlot(); i < page->icons.size(); ++i) {
            auto* icon = dynamic_cast<LobbyTestIcon*>(page->IconAt(i));
            out.push_back(icon ? icon->sNo : 0);
        }
        return out;
    }
    void Hear(Lib::EnumEvent ev, const std::string& name) {
        Lib::EventBag::AddListening(ev, [this, name] { events.push_back(name); });
    }
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    std::vector<std::string> events;
};

} // namespace Tarvo::LobbyScene::testing
