#include "stage_v1/plots/stage500/Plot_Don.h"

#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonFields.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v1/bonus/multi/MultiBonusController.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

namespace {

// "lockstate" as a list of flags; absent, or (with a warning) of another kind, it is none.
std::optional<std::vector<bool>> Locks(const nlohmann::ordered_json& saved, const std::string& what) {
    const auto it = saved.find("lockstate");
    if (it == saved.end()) return std::nullopt;
    std::vector<bool> locks;
    if (it->is_array()) {
        for (const auto& flag : *it) {
            if (!flag.is_boolean()) break;
            locks.push_back(flag.get<bool>());
        }
        if (locks.size() == it->size()) return locks;
    }
    Lib::JsonFields::Warn(what + ".lockstate: expected a list of flags (the reel locks are left as they were)");
    return std::nullopt;
}

} // namespace

// The controller restores its own state from the same text; only the reel locks are read here. A lock
// table of another length than the reels is kept as it stands.
void Plot_Don::Ev_ImportPlot() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (!sd->plotString.empty()) {
        const std::string what = "stage " + std::to_string(sd->gameId) + " plot";
        auto parsed = Lib::JsonFields::ParseText(sd->plotString);
        if (parsed && parsed->is_object()) {
            if (std::optional<std::vector<bool>> locks = Locks(*parsed, what)) sd->lockedReel = std::move(*locks);
        } else {
            Lib::JsonFields::Warn(what + ": not a JSON object (the reel locks are left as they were)");
        }
    }
    ProgressAdd(0.2f);
}

void Plot_Don::Ev_ExportPlot() {
    if (Bonus::MultiBonusController* c = controller.get()) c->Ev_ExportPlot();
}

void Plot_Don::SetExternalData() {
    if (Bonus::MultiBonusController* c = controller.get()) c->SetExternalData();
}

void RegisterPlot_Don(engine::ComponentRegistry& r) {
    using C = Plot_Don;
    r.Register<C>("v1:Plot_Don", [](engine::ComponentBuilder<C>& b) {
        b.Field("sData", &C::sData).Field("controller", &C::controller);
    });
}

} // namespace Tarvo::StageScene::Play
