#pragma once
// The engine-v1 spin bar's scene components, under the scope "v1": the bar, its layout, the chip panel
// and the pay-table popup.

namespace Tarvo::StageScene::SpinBar {

void RegisterSpinBarComponents();

} // namespace Tarvo::StageScene::SpinBar
