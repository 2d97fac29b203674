#include "core/tools/LineExport.h"

#include "core/text/TextFormat.h"
#include "core/tools/IPaylineStage.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "engine/object/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace Tarvo::Lib {

namespace fs = std::filesystem;

bool LineExport::Init() {
    if (!sData) sData = engine::Ref<IPaylineStage>(IPaylineStage::Find());
    return static_cast<bool>(sData);
}

std::string LineExport::ExportPath(int gameId, int lineCount) {
    return TextFormat::Format("{0}/_ExportData/{1}_{2}line.json", engine::Application::DataPath(), gameId, lineCount);
}

std::string LineExport::TableJson(const std::vector<std::vector<int>>& table) {
    return nlohmann::ordered_json(table).dump();
}

bool LineExport::Export() {
    Init();
    IPaylineStage* stage = sData.get();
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
    // Written beside it first (under a fresh name, never another file's), so a failed write leaves an
    // older export whole.
    std::string name = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        engine::Log::Error("payline export: cannot write " + path.string());
        return false;
    }
    ::close(fd);
    const fs::path temp = name;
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
    fs::permissions(
        temp, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read, ec);
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        engine::Log::Error("payline export: cannot write " + path.string());
        return false;
    }
    engine::Log::Info(TextFormat::Format("Game {0} Export Complete : {1} lines", stage->GameId(), count));
    return true;
}

void RegisterLineExport(engine::ComponentRegistry& r) {
    r.Register<LineExport>("LineExport", [](engine::ComponentBuilder<LineExport>& b) {
        b.Method("Export", &LineExport::ExportFromControl).Method("Init", &LineExport::InitFromControl);
    });
}

} // namespace Tarvo::Lib
