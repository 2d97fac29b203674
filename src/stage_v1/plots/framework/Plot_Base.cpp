#include "stage_v1/plots/framework/Plot_Base.h"

namespace Tarvo::StageScene::Play {

Plot_Base::Json Plot_Base::Export() { return nullptr; }
void Plot_Base::Import(const Json&) {}
bool Plot_Base::IsInitState() { return false; }

} // namespace Tarvo::StageScene::Play
