#include "title_lobby/loading/LoadingComponents.h"

#include "title_lobby/loading/StageLoadScene.h"

namespace Tarvo::LoadScene::StageLoad {

void RegisterLoadingComponents(engine::ComponentRegistry& registry) { RegisterStageLoadScene(registry); }

} // namespace Tarvo::LoadScene::StageLoad
