// Scene and template descriptions as they come from bundles and files: built as a template and as a
// scene, and, when they build, copied live and described again.

#include "FuzzSupport.h"

#include "core/CoreComponents.h"
#include "core/containers/ContainerFields.h"
#include "core/containers/IntArray2D.h"
#include "core/containers/IntArray3D.h"
#include "core/containers/IntDictionary.h"
#include "core/containers/SceneObjectArray2D.h"

#include "engine/EngineComponents.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/SceneManager.h"

namespace {

// A stage part holding every storable container, so stored forms arrive through scenes too.
struct PayTable : engine::Component {
    Tarvo::Lib::IntArray2D line;
    Tarvo::Lib::IntArray3D pays;
    Tarvo::Lib::IntDictionary jackpots;
    Tarvo::Lib::SceneObjectArray2D marks;
};

void Register() {
    static const bool once = [] {
        engine::RegisterEngineComponents();
        Tarvo::Lib::RegisterCoreComponents();
        engine::ComponentRegistry::Global().Register<PayTable>("PayTable", [](engine::ComponentBuilder<PayTable>& b) {
            b.Field("line", &PayTable::line)
                .Field("pays", &PayTable::pays)
                .Field("jackpots", &PayTable::jackpots)
                .Field("marks", &PayTable::marks);
        });
        return true;
    }();
    (void)once;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Setup();
    const std::string text(fuzzsupport::Text(data, size));
    engine::Engine e;
    Register();
    auto made = engine::SceneLoader::InstantiateText(text, "fuzz:templates/t.json", nullptr);
    if (made) {
        auto copy = engine::SceneLoader::Instantiate(made.value(), nullptr);
        if (!copy) fuzzsupport::Broken("a live copy of a built template failed: " + copy.error());
        (void)engine::SceneLoader::Describe(copy.value());
    }
    auto scene = e.scenes().LoadSceneFromText({text, "fuzz:scenes/s.json", -1}, "s", engine::LoadSceneMode::Additive);
    if (scene) e.RunFrames(1);
    return 0;
}
