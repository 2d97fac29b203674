#pragma once
// Registers the pay rules' scene components under the engine's scope, with their fields and bound methods.

namespace Tarvo::StageScene::Play {
void RegisterPayComponents();
}
