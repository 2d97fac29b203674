#pragma once
// A stage with its scatter turned into a free-spin choice: three options of count and multiplier, offered
// by buttons under the free-spin look that call the engine's FsSelect. The plain sample (1300) as it is
// otherwise, built in a copy of the shipped data, so the shipped stage stays as it is.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/JsonText.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Zip.h"

namespace testsupport {

inline constexpr int kChoiceStage = 1300;
// Count and multiplier of each option, in the buttons' order.
inline constexpr int kChoiceCounts[] = {12, 6, 3};
inline constexpr float kChoiceMultipliers[] = {1.0f, 2.0f, 4.5f};

// Copies the data folder to `to` and makes the stage's scatter a choice there; empty, or what failed.
inline std::string MakeFreeSpinChoiceData(const std::filesystem::path& to, int stage = kChoiceStage) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::copy(TARVO_DEFAULT_DATA_DIR, to, fs::copy_options::recursive, ec);
    if (ec) return "cannot copy the data: " + ec.message();
    const std::string sno = std::to_string(stage);
    const fs::path bundle = to / "bundles" / ("stage_" + sno + ".zip");
    engine::ZipOpen opened = engine::ZipArchive::OpenFile(bundle.string());
    if (!opened.archive) return opened.error;
    engine::ZipData manifestText = opened.archive->Read("manifest.json");
    if (!manifestText.data) return manifestText.error;
    const nlohmann::json manifest = nlohmann::json::parse(*manifestText.data, nullptr, false);
    if (manifest.is_discarded()) return "cannot read the bundle's manifest";
    std::vector<engine::AssetBundleEntry> assets;
    for (const auto& asset : manifest["assets"]) {
        engine::AssetBundleEntry entry;
        entry.path = asset.value("path", "");
        entry.type = engine::AssetTypeFromName(asset.value("type", "")).value_or(engine::AssetType::Text);
        engine::ZipData data = opened.archive->Read(entry.path);
        if (!data.data) return data.error;
        entry.data = *data.data;
        if (entry.path == "scenes/StageScene_" + sno + ".json") {
            nlohmann::ordered_json scene = Tarvo::Lib::JsonText::ParseOrDiscarded(entry.data);
            if (scene.is_discarded()) return "cannot read the scene";
            nlohmann::ordered_json options = nlohmann::ordered_json::array();
            nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
            for (int i = 0; i < 3; ++i) {
                options.push_back({{"fsCnt", kChoiceCounts[i]}, {"var", kChoiceMultipliers[i]}});
                nlohmann::ordered_json call = {
                    {"target", {{"ref", "Engine"}, {"component", "Engine_Std"}}}, {"method", "FsSelect"}, {"arg", i}};
                buttons.push_back(
                    {{"name", "Option" + std::to_string(i)},
                     {"transform", {{"type", "RectTransform"}}},
                     {"components", {{{"type", "Image"}}, {{"type", "Button"}, {"fields", {{"onClick", {call}}}}}}}});
            }
            bool hub = false, look = false;
            for (auto& o : scene["objects"]) {
                if (o.value("name", "") == "StageSceneData") {
                    auto& fields = o["components"][0]["fields"];
                    fields["optFsSelect"] = options;
                    fields["jsonRule_Pay"]["payNS"]["scatter"]["type"] = 3; // the scene carries the rules
                    hub = true;
                }
                if (o.value("name", "") == "FreeSpinLook") {
                    o["children"].push_back({{"name", "Choice"},
                                             {"transform", {{"type", "RectTransform"}}},
                                             {"components", nlohmann::ordered_json::array()},
                                             {"children", buttons}});
                    look = true;
                }
            }
            if (!hub || !look) return "the scene has no hub or no free-spin look";
            entry.data = scene.dump();
        }
        assets.push_back(std::move(entry));
    }
    const engine::AssetBundleBuild built = engine::AssetBundle::Build(manifest.value("name", ""),
                                                                      manifest.value("version", 1), assets);
    if (!built.error.empty()) return built.error;
    std::ofstream(bundle, std::ios::binary | std::ios::trunc) << built.bytes;
    return {};
}

} // namespace testsupport
