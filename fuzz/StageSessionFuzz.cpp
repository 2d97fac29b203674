// The whole sample stage session with one hostile input in place of a shipped one: the first byte picks
// which (the stage rules on the scene's hub, the stage info, the game data, the stage scene, the whole
// bundle), the rest is its text. The player enters the stage and plays up to two spins within a bound
// of frames. A session that cannot enter or spin says why; nothing escapes, hangs or breaks.

#include "StageFuzzSupport.h"

#include "app/harness/StageSession.h"
#include "core/json/JsonText.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Zip.h"
#include "engine/base/Settings.h"

#include <system_error>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

enum Slot { kRules, kStageInfo, kGameData, kScene, kBundle, kSlots };

constexpr const char* kScenePath = "scenes/StageScene_100.json";
// A spin of the sample stage takes a few hundred frames; a stage that does not come back stops here.
constexpr int kMaxFramesPerSpin = 900;

struct Shipped {
    std::string gameData, stageInfo;
    std::vector<engine::AssetBundleEntry> assets; // the bundle's, in manifest order
    Json scene;
};

const Shipped& Sample() {
    static const Shipped s = [] {
        Shipped out;
        out.gameData = fuzzsupport::DataText("game_data.json");
        out.stageInfo = fuzzsupport::DataText("stage_v2/100/info.json");
        const std::string path = std::string(TARVO_DEFAULT_DATA_DIR) + "/bundles/stage_100.zip";
        const auto loaded = engine::AssetBundle::LoadFromFile(path);
        if (!loaded.bundle) fuzzsupport::Broken("the shipped bundle: " + loaded.error);
        for (const std::string& asset : loaded.bundle->AssetPaths()) {
            auto text = loaded.bundle->LoadText(asset);
            auto type = loaded.bundle->TypeOf(asset);
            if (!text || !type) fuzzsupport::Broken("the shipped bundle lost " + asset);
            if (asset == kScenePath) out.scene = Tarvo::Lib::JsonText::Parse(*text);
            out.assets.push_back({asset, *type, std::move(*text)});
        }
        if (out.scene.is_null()) fuzzsupport::Broken("the shipped bundle has no stage scene");
        return out;
    }();
    return s;
}

// The bundle file of these assets, whatever their text (the loader's checks are what is fuzzed).
std::string Pack(const std::vector<engine::AssetBundleEntry>& assets) {
    Json list = Json::array();
    for (const auto& a : assets) list.push_back({{"path", a.path}, {"type", engine::AssetTypeName(a.type)}});
    const Json manifest = {
        {"name", "stage_100"}, {"version", 1}, {"crc", engine::AssetBundle::ContentCrc(assets)}, {"assets", list}};
    engine::ZipWriter zip;
    // Stored, not deflated: the bundle is read back at once, and inflating is fuzzed on its own.
    if (!zip.Add("manifest.json", manifest.dump(2), engine::ZipMethod::Store)) fuzzsupport::Broken(zip.Error());
    for (const auto& a : assets)
        if (!zip.Add(a.path, a.data, engine::ZipMethod::Store)) fuzzsupport::Broken(zip.Error());
    return zip.Finish();
}

// The sample scene with these rules on its hub in place of its own; nothing when they are no object.
std::optional<std::string> SceneWithRules(std::string_view text) {
    const Json rules = Tarvo::Lib::JsonText::ParseOrDiscarded(text);
    if (!rules.is_object()) return std::nullopt;
    Json scene = Sample().scene;
    for (Json& object : scene["objects"]) {
        if (object.value("name", "") != "StageSceneData") continue;
        for (Json& component : object["components"]) {
            if (component.value("type", "") != "StageSceneData") continue;
            Json& fields = component["fields"];
            for (const char* key : {"jsonRule_Engine", "jsonRule_Line", "jsonRule_Pay", "jsonRule_Symbol"})
                fields.erase(key);
            for (auto it = rules.begin(); it != rules.end(); ++it)
                if (it.key().rfind("jsonRule_", 0) == 0) fields[it.key()] = it.value();
        }
    }
    return scene.dump(1);
}

void Write(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fuzzsupport::Broken("cannot write " + path.string());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto slot = static_cast<Slot>(data[0] % kSlots);
    const std::string_view body = fuzzsupport::Text(data + 1, size - 1);
    const Shipped& sample = Sample();

    std::string gameData = sample.gameData, stageInfo = sample.stageInfo, bundle;
    std::vector<engine::AssetBundleEntry> assets = sample.assets;
    switch (slot) {
    case kRules: {
        auto scene = SceneWithRules(body);
        if (!scene) return 0;
        for (auto& a : assets)
            if (a.path == kScenePath) a.data = std::move(*scene);
        break;
    }
    case kStageInfo: stageInfo = body; break;
    case kGameData: gameData = body; break;
    case kScene:
        for (auto& a : assets)
            if (a.path == kScenePath) a.data = body;
        break;
    case kBundle: bundle = body; break;
    case kSlots: return 0;
    }
    if (slot != kBundle) bundle = Pack(assets);

    const fuzzsupport::ProcessScope scope;
    // A hostile bundle may announce far more than a stage needs.
    engine::Settings::Set("bundle_max_inflated_bytes", std::to_string(8u << 20));
    const std::filesystem::path root = std::filesystem::path(fuzzsupport::Setup()) / "session";
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    Write(root / "data" / "game_data.json", gameData);
    Write(root / "data" / "stage_v2" / "100" / "info.json", stageInfo);
    Write(root / "data" / "bundles" / "stage_100.zip", bundle);

    Tarvo::StageScene_v2::StageSessionOptions options;
    options.dataDir = (root / "data").string();
    options.homeDir = (root / "home").string();
    options.seed = 3;
    {
        engine::LogCapture log;
        Tarvo::StageScene_v2::StageSession session(options);
        if (session.Enter()) {
            for (int k = 0; k < 2; ++k)
                if (!session.Spin(kMaxFramesPerSpin)) break;
        }
    }
    std::filesystem::remove_all(root, ec);
    return 0;
}
