#pragma once
// What the bonus targets share: a fresh engine with a preferences file of its own, the player at level
// 10, and room class 0 of the stage with its bonus money and pool, as a pick game or a wheel bonus
// finds them when it is restored.

#include "FuzzSupport.h"

#include <cstdint>
#include <memory>
#include <string>

#include "core/records/user/UserStageData.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataRecords.h"
#include "engine/object/Engine.h"
#include "platform/storage/Preferences.h"

namespace fuzzsupport {

// The world of one restore. Main thread only; one at a time.
class BonusWorld {
public:
    BonusWorld(int stage, std::int64_t pool) {
        platform::Preferences::SetCurrent(std::make_unique<platform::Preferences>(Setup() + "/prefs.db"));
        Tarvo::Lib::GlobalData& gd = *Tarvo::Lib::GlobalData::Instance();
        gd.selectRClass = 0;
        gd.usr.uInfo.lev = 10;
        auto& record = gd.userStageData[stage];
        if (record.rClass.empty()) record.rClass.resize(1);
        if (!record.rClass[0]) record.rClass[0].emplace();
        room_ = &*record.rClass[0];
        room_->sExt.emplace();
        room_->sExt->bm = 100000;
        room_->sInfo.tbm = pool;
    }
    BonusWorld(const BonusWorld&) = delete;
    BonusWorld& operator=(const BonusWorld&) = delete;

    [[nodiscard]] engine::Engine& engine() { return engine_; }
    [[nodiscard]] Tarvo::Lib::UserStageClass& room() { return *room_; }

private:
    engine::LogCapture log_;
    engine::Engine engine_;
    Tarvo::Lib::UserStageClass* room_ = nullptr;
};

} // namespace fuzzsupport
