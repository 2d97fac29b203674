#pragma once
// Registration of the engine-v1 reels' scene components (cells, symbols, reels, anticipation, groups),
// under the scope "v1".

namespace Tarvo::StageScene::Play {

void RegisterReelComponents();

} // namespace Tarvo::StageScene::Play
