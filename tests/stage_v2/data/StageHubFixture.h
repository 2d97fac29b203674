#pragma once
// A fresh engine and global store with one stage data hub on a scene object, a stage record for the
// stage, a seeded shared generator, and the error reports and raised events recorded.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/SharedRandom.h"
#include "core/errors/ErrorCapture.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/GameObject.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::testing {

class StageHubFixture : public Lib::testing::GlobalDataFixture {
protected:
    StageHubFixture() : rnd_(1234) {
        Lib::SetSharedRandom(&rnd_);
        gd().selectRClass = 0;
        gd().usr.uInfo.lev = 10;
        // The scene sets the stage number before the hub comes up.
        engine::GameObject* go = engine::GameObject::Create("StageSceneData");
        go->SetActive(false);
        sd = go->AddComponent<StageSceneData>();
        sd->gameId = 100;
        go->SetActive(true);
        sd->userStage = &gd().userStageData[100];
        sd->boRnd = engine::SysRandom(77);
    }
    ~StageHubFixture() override { Lib::SetSharedRandom(nullptr); }

    // Records every raise of `e` into `events` under `name`.
    void Hear(Lib::EnumEvent e, const std::string& name) {
        Lib::EventBag::AddListening(e, [this, name] { events.push_back(name); });
    }
    [[nodiscard]] bool Reported(const std::string& fragment) const {
        for (const auto& r : reports)
            if (r.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> reports;
    Lib::testing::ErrorCapture capture_{[this](const std::string& text) { reports.push_back(text); }};
    engine::SysRandom rnd_;
    StageSceneData* sd = nullptr;
    std::vector<std::string> events;
};

// Tables built from plain nested lists.
inline IntGridRef Grid(std::vector<std::vector<int>> rows) {
    return std::make_shared<std::vector<IntRow>>(std::move(rows));
}

} // namespace Tarvo::StageScene_v2::testing
