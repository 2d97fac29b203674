#pragma once
// Registers the spin cycle engine's scene components under the engine's scope, with their fields and
// bound methods.

namespace Tarvo::StageScene::Play {
void RegisterEngineComponents();
}
