#include "title_lobby/title/TitleComponents.h"

#include "title_lobby/title/Title.h"

namespace Tarvo::LoadScene::StageLoad {

void RegisterTitleComponents(engine::ComponentRegistry& registry) { RegisterTitle(registry); }

} // namespace Tarvo::LoadScene::StageLoad
