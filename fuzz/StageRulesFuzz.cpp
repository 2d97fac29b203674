// Stage rules (the engine, line, pay and symbol records) as a stage scene carries them on its hub. A
// record that reads writes a form that reads back the same; and the rules, put on the sample stage's
// hub in place of its own, start the stage (or are refused) and a stage that started draws and scores
// two windows, never broken.

#include "StageFuzzSupport.h"

#include "core/json/JsonFields.h"
#include "core/json/JsonText.h"
#include "engine/base/Log.h"
#include "stage_v2/data/JsonRule_Engine.h"
#include "stage_v2/data/JsonRule_Pay.h"
#include "stage_v2/data/JsonRule_Symbol.h"

namespace {

using Json = nlohmann::ordered_json;
using Tarvo::Lib::JsonFields;

template <class T>
void RoundTrip(const Json& doc, const char* key) {
    const auto it = doc.find(key);
    if (it == doc.end()) return;
    const auto read = JsonFields::FromJson<T>(*it, Tarvo::Lib::kRecordJson);
    if (!read) return;
    const Json written = JsonFields::ToJson(*read);
    const auto again = JsonFields::FromJson<T>(written, Tarvo::Lib::kRecordJson);
    if (!again) fuzzsupport::Broken(std::string(key) + " does not read back its own form: " + again.error());
    if (JsonFields::ToJson(*again) != written) fuzzsupport::Broken(std::string(key) + " writes another form");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto doc = JsonFields::ParseText(fuzzsupport::Text(data, size));
    if (!doc || !doc->is_object()) return 0;
    RoundTrip<Tarvo::StageScene_v2::JsonRule_Engine>(*doc, "jsonRule_Engine");
    RoundTrip<Tarvo::StageScene_v2::JsonRule_Line>(*doc, "jsonRule_Line");
    RoundTrip<Tarvo::StageScene_v2::JsonRule_Pay>(*doc, "jsonRule_Pay");
    RoundTrip<Tarvo::StageScene_v2::JsonRule_Symbol>(*doc, "jsonRule_Symbol");

    // The sample hub with these rules in place of its own.
    Json scene = Tarvo::Lib::JsonText::Parse(fuzzsupport::SampleHubScene());
    Json& hub = scene["objects"][0]["components"][0]["fields"];
    for (const char* key : {"jsonRule_Engine", "jsonRule_Line", "jsonRule_Pay", "jsonRule_Symbol"}) hub.erase(key);
    for (auto it = doc->begin(); it != doc->end(); ++it)
        if (it.key().rfind("jsonRule_", 0) == 0) hub[it.key()] = it.value();

    fuzzsupport::StageWorld world;
    engine::LogCapture log;
    static const std::string info = fuzzsupport::DataText("stage_v2/100/info.json");
    const auto entry = fuzzsupport::EnterSampleHub(world, info, {}, scene.dump());
    if (!entry.hub || *entry.sentBack || log.Count(engine::LogType::Error) > 0 ||
        log.Count(engine::LogType::Exception) > 0 || !entry.hub->gen)
        return 0;
    for (int k = 0; k < 2; ++k) Tarvo::Lib::EventBag::Invoke(Tarvo::Lib::EnumEvent::EvGn_Gen);
    world.Engine().RunFrames(1);
    return 0;
}
