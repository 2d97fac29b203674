#pragma once
// The component behind the text tables (TextTables.h): it fills the class-wide tables from four JSON
// text assets, the ones the title scene sets or the shipped ones under data/text/ (jsonText.json,
// stageCodes.json, stageNames.json, missionText.json). A reader of the tables alone includes
// TextTables.h, which knows nothing of the engine's objects.

#include <optional>
#include <string>

#include "core/base/SingleTon.h"
#include "core/text/TextTables.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

class TextModule : public SingleTon<TextModule>, public TextTables {
public:
    // The text assets: the JSON texts themselves; an unset asset leaves its table empty.
    std::optional<std::string> jsonText;
    std::optional<std::string> stageCodes;
    std::optional<std::string> stageNames;
    std::optional<std::string> missionText;

    // Parses each set asset into its table; each unset one is logged as an engine error.
    void Init();
    // The shipped assets (data/text/), for a module that no scene set up.
    void UseShippedAssets();

protected:
    // When the object comes up: Init() (with the shipped assets when the scene set none), then the
    // object is kept across scene loads.
    void Awake() override;
};

// Registers TextModule for scene descriptions (part of RegisterCoreComponents).
void RegisterTextModule(engine::ComponentRegistry& r);

} // namespace Tarvo::Lib
