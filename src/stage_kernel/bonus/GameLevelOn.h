#pragma once
// A pick level on one stage engine's hubs: the level's hub fields, its pick objects of the engine's own
// kind, and the reads of the stage data hub that every engine's level makes alike (the stage's reward
// shares, the extra picks of its fail bonus, whether the owning game replays this one level).
//
// `SceneT` is the engine's stage data hub, `GameT` its pick-bonus game, `PickT` its pick object. The members
// read the hubs, so each engine instantiates this once in its level's source, where they are complete
// (the engine's level header declares that instantiation extern).

#include <vector>

#include "core/store/GlobalData.h"
#include "engine/object/Ref.h"
#include "stage_kernel/bonus/GameLevel.h"

namespace Tarvo::StageKernel::PickBonus {

template <class SceneT, class GameT, class PickT>
class GameLevelOn : public GameLevel {
public:
    // --- Fields, in declaration order ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<SceneT> sData;
    engine::Ref<GameT> bonusRoot;
    std::vector<engine::Ref<PickT>> selectObjects;

    [[nodiscard]] int ObjectCount() const override { return static_cast<int>(selectObjects.size()); }
    [[nodiscard]] PickT* Object(int i) const override;
    [[nodiscard]] GameT* Game() const;

protected:
    void Awake() override;
    void TakeHubs() override;
    [[nodiscard]] const std::vector<float>* StageShares() const override;
    [[nodiscard]] int FailBonus() const override;
    [[nodiscard]] bool RepeatsLevel() const override;
};

template <class SceneT, class GameT, class PickT>
PickT* GameLevelOn<SceneT, GameT, PickT>::Object(int i) const {
    if (i < 0 || i >= ObjectCount()) return nullptr;
    return selectObjects[static_cast<std::size_t>(i)].get();
}

template <class SceneT, class GameT, class PickT>
GameT* GameLevelOn<SceneT, GameT, PickT>::Game() const {
    return bonusRoot.get();
}

template <class SceneT, class GameT, class PickT>
void GameLevelOn<SceneT, GameT, PickT>::Awake() {
    TakeHubs();
}

template <class SceneT, class GameT, class PickT>
void GameLevelOn<SceneT, GameT, PickT>::TakeHubs() {
    if (!gData) gData = Lib::GlobalData::Instance();
    if (!sData) sData = SceneT::Instance();
}

template <class SceneT, class GameT, class PickT>
const std::vector<float>* GameLevelOn<SceneT, GameT, PickT>::StageShares() const {
    const SceneT* sd = sData.get();
    return sd ? &sd->currentSelPer : nullptr;
}

template <class SceneT, class GameT, class PickT>
int GameLevelOn<SceneT, GameT, PickT>::FailBonus() const {
    const SceneT* sd = sData.get();
    return sd ? sd->bonusFailCount : 0;
}

template <class SceneT, class GameT, class PickT>
bool GameLevelOn<SceneT, GameT, PickT>::RepeatsLevel() const {
    const GameT* g = bonusRoot.get();
    return g && g->pageChangeType == EnumBonusNextType::Repeat;
}

} // namespace Tarvo::StageKernel::PickBonus
