// The saved pick-bonus record of both stage engines, as a stage restores a game from it. A record that
// reads writes a form that reads back to the same record; and any record, restored into a game of two
// levels and a big or mini-jackpot level and played for a while, never crashes; in engine v1 every
// level's hidden order stays an order of its objects (a record that does not fit is refused).

#include "BonusFuzzSupport.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/RecordJson.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataRecords.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/storage/Preferences.h"
#include "stage_kernel/StageStateLevel.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/bonus/GameLevel.h"
#include "stage_v1/bonus/MiniJackpotLevel.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/bonus/GameLevel.h"
#include "stage_v2/data/StageSceneData.h"

namespace {

using Tarvo::StageKernel::BonusState;
using Tarvo::StageKernel::PickBonus::EnumBonusNextType;
using Tarvo::StageKernel::PickBonus::EnumBonusSelectReward;

constexpr int kObjects = 4;

template <class Level, class Object>
Level* MakeLevel(const std::string& name, EnumBonusSelectReward kind) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);
    Level* l = go->AddComponent<Level>();
    l->rewardType = {kind};
    Tarvo::Lib::FloatArray2D row;
    row.col = std::vector<float>{0, 1, 2, 3};
    l->rewardValue = {row};
    l->maxCount = 2;
    for (int i = 0; i < kObjects; ++i) {
        engine::GameObject* o = engine::GameObject::Create(name + std::to_string(i), go);
        Object* so = o->AddComponent<Object>();
        so->rewardText = engine::GameObject::Create("text", o)->AddComponent<engine::Text>();
        l->selectObjects.push_back(so);
    }
    go->SetActive(true);
    go->SetActive(false);
    return l;
}

void CheckOrder(const std::vector<int>& order, const char* what) {
    if (order.empty()) return;
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(sorted.size());
    std::iota(expected.begin(), expected.end(), 0);
    if (sorted != expected || static_cast<int>(order.size()) > kObjects)
        fuzzsupport::Broken(std::string(what) + " is not an order of the level's objects");
}

template <class Hub, class Game, class Level, class Object, class Big>
void RestoreInto(const BonusState& record, int stage, EnumBonusNextType page, bool v1) {
    fuzzsupport::BonusWorld world(stage, 1000);
    engine::Engine& e = world.engine();

    engine::GameObject* hubObject = engine::GameObject::Create("StageSceneData");
    hubObject->SetActive(false);
    Hub* hub = hubObject->AddComponent<Hub>();
    hub->gameId = stage;
    hubObject->SetActive(true);
    hub->currentSelPer = {0.1f, 0.2f, 0.3f, 0.4f};

    Level* a = MakeLevel<Level, Object>("a", EnumBonusSelectReward::Coin);
    Level* b = MakeLevel<Level, Object>("b", EnumBonusSelectReward::Win);
    Big* big = MakeLevel<Big, Object>("big", EnumBonusSelectReward::BigBonus);
    engine::GameObject* gameObject = engine::GameObject::Create("BonusGame");
    gameObject->SetActive(false);
    Game* game = gameObject->AddComponent<Game>();
    game->pageChangeType = page;
    for (Level* l : {a, b}) {
        l->bonusRoot = game;
        game->gameLevels.push_back(l);
    }
    big->bonusRoot = game;
    if constexpr (requires { game->miniJackpotLevel; }) game->miniJackpotLevel = big;
    else game->bigBonusLevel = big;
    gameObject->SetActive(true);

    hub->bonusSaveState = record;
    try {
        Tarvo::Lib::EventBag::Invoke(Tarvo::Lib::EnumEvent::Ev_ImportBonus);
    } catch (const std::exception&) {
        return; // a refused record
    }
    e.RunFor(8.0);
    // Engine v1 checks a saved order before it lays a level out with it.
    if (!v1) return;
    for (Level* l : {a, b}) CheckOrder(l->indexPosition, "a restored level's hidden order");
    CheckOrder(big->indexPosition, "the restored big level's hidden order");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)fuzzsupport::Setup();
    const std::string text(fuzzsupport::Text(data, size));
    const auto json = Tarvo::Lib::JsonText::ParseOrDiscarded(text);
    if (json.is_discarded()) return 0;
    const auto record = Tarvo::Lib::RecordFromJson<BonusState>(json);
    if (!record) return 0;
    const std::string written = Tarvo::Lib::RecordText(Tarvo::Lib::RecordToJson(*record, Tarvo::Lib::JsonNulls::Write));
    const auto again = Tarvo::Lib::RecordFromJson<BonusState>(Tarvo::Lib::JsonText::Parse(written));
    if (!again || !(*again == *record)) fuzzsupport::Broken("a bonus record does not read back");

    namespace V1 = Tarvo::StageScene;
    namespace V2 = Tarvo::StageScene_v2;
    for (EnumBonusNextType page : {EnumBonusNextType::Ani, EnumBonusNextType::Repeat, EnumBonusNextType::Change}) {
        RestoreInto<V1::StageSceneData, V1::Bonus::BonusGame, V1::Bonus::GameLevel, V1::Bonus::SelectObject,
                    V1::Bonus::MiniJackpotLevel>(*record, 500, page, true);
        RestoreInto<V2::StageSceneData, V2::Bonus::BonusGame, V2::Bonus::GameLevel, V2::Bonus::SelectObject,
                    V2::Bonus::BigBonusLevel>(*record, 1300, page, false);
    }
    return 0;
}
