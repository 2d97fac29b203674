// Saved engine-v1 stage states as the stage record keeps them. A text that reads writes a form that reads
// back to the same text; and any text, read by a stage-400 hub as it comes up and applied, opens the
// stage in its defaults or in the saved state, never broken, and the hub's next save reads back.

#include "FuzzSupport.h"

#include <memory>
#include <string>

#include "core/store/GlobalData.h"
#include "core/store/GlobalDataRecords.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "platform/storage/Preferences.h"
#include "stage_kernel/StageState.h"
#include "stage_v1/data/StageSceneData.h"

namespace {

using Tarvo::StageKernel::ParseStageState;
using Tarvo::StageKernel::StageStateText;
using Tarvo::StageScene::StageStateLevel;

void ReadsBack(const std::string& text, const char* what) {
    const auto again = ParseStageState<StageStateLevel>(text);
    if (!again) fuzzsupport::Broken(std::string(what) + " does not read back: " + again.error());
    if (StageStateText(*again) != text) fuzzsupport::Broken(std::string(what) + " writes another form the second time");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string dir = fuzzsupport::Setup();
    const std::string text(fuzzsupport::Text(data, size));
    const auto level = ParseStageState<StageStateLevel>(text);
    if (level) ReadsBack(StageStateText(*level), "a stage state");

    engine::LogCapture log;
    engine::Engine e;
    platform::Preferences::SetCurrent(std::make_unique<platform::Preferences>(dir + "/prefs.db"));
    Tarvo::Lib::GlobalData& gd = *Tarvo::Lib::GlobalData::Instance();
    // The state is the player's own, so that it is applied.
    if (level) gd.usr.uInfo.uid = level->uid;
    gd.selectRClass = 0;
    auto& record = gd.userStageData[400];
    if (record.rClass.empty()) record.rClass.resize(1);
    if (!record.rClass[0]) record.rClass[0].emplace();
    record.rClass[0]->sState = text;

    engine::GameObject* go = engine::GameObject::Create("StageSceneData");
    go->SetActive(false);
    auto* hub = go->AddComponent<Tarvo::StageScene::StageSceneData>();
    hub->gameId = 400;
    go->SetActive(true);
    hub->ChangeState();
    hub->Ev_SaveStateLocal();
    if (const auto& saved = record.rClass[0]->sState) ReadsBack(*saved, "the hub's own save");
    return 0;
}
