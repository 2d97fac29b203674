// The multi bonus kept in the stage's plot text, of both stage engines, as a stage that opens restores it:
// any text, restored into a wheel bonus and played on for a while, never crashes, and the bonus's next save
// is an object whose state is one of the bonus's own.

#include "BonusFuzzSupport.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/json/JsonText.h"
#include "core/records/stage/StageAdd.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataRecords.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/storage/Preferences.h"
#include "shared_ui/wheel/EnumWheelSlotType.h"
#include "shared_ui/wheel/Wheel2.h"
#include "stage_v1/bonus/multi/MultiBonusController.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v2/bonus/multi/MultiBonusController.h"
#include "stage_v2/data/StageSceneData.h"

namespace {

using Tarvo::Lib::EnumWheelSlotType;

template <class Hub, class Controller>
void RestoreInto(const std::string& text, int stage) {
    fuzzsupport::BonusWorld world(stage, 50000);
    engine::Engine& e = world.engine();
    world.room().sAdd = Tarvo::Lib::StageAdd{Tarvo::Lib::StageAdd500{}};
    Controller::results().clear();

    engine::GameObject* hubObject = engine::GameObject::Create("StageSceneData");
    hubObject->SetActive(false);
    Hub* hub = hubObject->AddComponent<Hub>();
    hub->gameId = stage;
    hubObject->SetActive(true);
    hub->lineCount = 10;

    // A wheel of eight segments: free spins, a pick game, a ticket, the jackpot game and four coins.
    auto* wheel = engine::GameObject::Create("wheel")->AddComponent<Tarvo::Lib::Wheel2>();
    wheel->slotTypes = {EnumWheelSlotType::FreeSpin, EnumWheelSlotType::Coin,   EnumWheelSlotType::Bonus,
                        EnumWheelSlotType::Coin,     EnumWheelSlotType::Ticket, EnumWheelSlotType::Coin,
                        EnumWheelSlotType::Jackpot,  EnumWheelSlotType::Coin};
    wheel->amounts = {0, 100, -1, 200, 0, 300, 0, 400};
    engine::GameObject* go = engine::GameObject::Create("multi");
    go->SetActive(false);
    Controller* controller = go->AddComponent<Controller>();
    controller->wheel = wheel;
    controller->totalBonus = engine::GameObject::Create("totalBonus")->AddComponent<engine::Text>();
    go->SetActive(true);
    e.RunFrames(2);

    hub->plotString = text;
    controller->Ev_ImportPlot();
    e.RunFor(8.0);
    controller->Ev_ExportPlot();
    if (hub->plotString.empty()) return;
    const auto saved = Tarvo::Lib::JsonText::ParseOrDiscarded(hub->plotString);
    if (!saved.is_object()) fuzzsupport::Broken("the bonus's save is not a JSON object: " + hub->plotString);
    const auto state = saved.find("bonusstate");
    if (state != saved.end() && (!state->is_number_integer() || state->template get<int>() < 0 ||
                                 state->template get<int>() > static_cast<int>(Controller::BonusState::Result)))
        fuzzsupport::Broken("the bonus saves a state of its own it does not have: " + hub->plotString);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)fuzzsupport::Setup();
    const std::string text(fuzzsupport::Text(data, size));
    RestoreInto<Tarvo::StageScene::StageSceneData, Tarvo::StageScene::Bonus::MultiBonusController>(text, 500);
    RestoreInto<Tarvo::StageScene_v2::StageSceneData, Tarvo::StageScene_v2::Bonus::MultiBonusController>(text, 1000);
    return 0;
}
