#include "core/tools/LineExport.h"

#include "core/tools/IPaylineStage.h"
#include "core/text/TextFormat.h"
#include "engine/object/Application.h"
#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace Tarvo::Lib {

namespace fs = std::filesystem;

bool LineExport::Init() { return IPaylineStage::Find() != nullptr; }

std::string LineExport::ExportPath(int gameId, int lineCount) {
    return TextFormat::Format("{0}/_ExportData/{1}_{2}line.json", engine::Application::DataPath(), gameId,
                              lineCount);
}

std::string LineExport::TableJson(const std::vector<std::vector<int>>& table) {
    return nlohmann::ordered_json(table).dump();
}

bool LineExport::Export() {
    IPaylineStage* stage = IPaylineStage::Find();
    if (!stage) {
        engine::Log::Error("payline export: no stage is running");
        return false;
    }
    const auto& table = stage->PaylineTable();
    const int count = static_cast<int>(table.size());
    const fs::path path = ExportPath(stage->GameId(), count);
    std::error_code ec;
    if (!fs::is_directory(path.parent_path(), ec)) {
        engine::Log::Error("payline export: folder missing: " + path.parent_path().string());
        return false;
    }
    // Written beside it first, so a failed write leaves an older export whole.
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << TableJson(table);
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            engine::Log::Error("payline export: cannot write " + path.string());
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        engine::Log::Error("payline export: cannot write " + path.string());
        return false;
    }
    engine::Log::Info(TextFormat::Format("Game {0} Export Complete : {1} lines", stage->GameId(), count));
    return true;
}

} // namespace Tarvo::Lib
