#include "tools/screen/SetScreen.h"

#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage_v2/StageSceneInit.h"
#include "stage_v2/cycle/spinbar/SpinBar.h"
#include "stage_v2/data/StageSceneData.h"
#include "title_lobby/lobby/LobbyManager.h"
#include "tools/base/ToolPaths.h"

namespace Tarvo::Tool {

std::string StageScreenSetter::SourceFolder() const { return "그래픽/build/stage/" + sStageNo + "/"; }
std::string StageScreenSetter::DestFolder() const { return "Assets/Game/" + sStageNo + "/"; }
bool StageScreenSetter::FoldersValid() const {
    if (SafeName(sStageNo)) return true;
    engine::Log::Error("stage number not allowed as a folder: " + sStageNo);
    return false;
}

void SetScreen::Init() { engine::Log::Warning("SetScreen: no engine-v1 stage scene in this build"); }

void SetScreen_v2::Init() {
    auto* sd = StageScene_v2::StageSceneData::Instance();
    if (!sd) return;
    wildId = sd->jsonRule_Symbol.wildId;
    if (engine::Engine* e = engine::Engine::Current()) {
        if (auto* init = e->FindObjectOfType<StageScene_v2::StageSceneInit>()) {
            stageSceneInit = init;
            genType = init->genType;
            hitType = init->hitType;
        }
    }
    engine::Transform* parent = sd->spinBarParent.get();
    if (!parent) return;
    canvasRect = dynamic_cast<engine::RectTransform*>(parent->parent());
    auto* bar = parent->gameObject()->GetComponentInChildren<StageScene_v2::SpinBar>(true);
    spinbar = bar;
    if (!bar) return;
    engine::GameObject* root = bar->gameObject();
    const auto image = [&](const char* path) -> engine::Image* {
        engine::GameObject* o = root->FindChild(path);
        return o ? o->GetComponent<engine::Image>() : nullptr;
    };
    const auto child = [&](const char* path) -> engine::Transform* {
        engine::GameObject* o = root->FindChild(path);
        return o ? o->transform() : nullptr;
    };
    const auto fontSize = [&](const char* path, float& out) {
        engine::GameObject* o = root->FindChild(path);
        if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr) out = static_cast<float>(t->fontSize);
        return o != nullptr;
    };
    infoButton = image("InfoBack/Info");
    totalBet = image("total");
    jackpotTrans = child("jackpot");
    autoTrans = child("Auto");
    spinTrans = child("spinBack");
    (void)fontSize("total/totalWinBack/winText", totalFontSize);
    // Stage 1100 keeps its auto-play label one level down; others may hang it under a root of its own.
    if (sd->gameId == 1100) (void)fontSize("AutoText/Text", autoFontSize);
    else if (!fontSize("AutoText", autoFontSize)) (void)fontSize("autoTextRoot/AutoText", autoFontSize);
}

void SetScreen_Lobby::Init() {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) return;
    canvasRect = dynamic_cast<engine::RectTransform*>(canvas->transform());
    if (engine::GameObject* center = canvas->FindChild("Center"))
        lobbymanager = center->GetComponent<LobbyScene::LobbyManager>();
}

} // namespace Tarvo::Tool
