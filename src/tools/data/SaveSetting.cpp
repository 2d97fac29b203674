#include "tools/data/SaveSetting.h"

#include <filesystem>

#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "server_link/web/Crypt.h"
#include "tools/base/ToolPaths.h"

namespace Tarvo::Tool {

namespace fs = std::filesystem;

void SaveSetting::Init() {
    if (!gData) gData = Lib::GlobalData::Instance();
}

std::string SaveSetting::DataFolder() const {
    const std::string root = dataPath.empty() ? engine::Settings::DataDir() : dataPath;
    return (fs::path(root) / "Game" / "jsonData").string();
}

bool SaveSetting::SaveVIP() {
    return SaveEncrypt("vip", vipData) && SaveEncrypt("mainMissions", mainMissions) &&
           SaveEncrypt("dailyMissionComplete", dailyComplete) && SaveEncrypt("dailyMission", dailyMissions);
}

bool SaveSetting::SaveCryptText() {
    if (!cryptSource) {
        engine::Log::Error("save failed: no text attached");
        return false;
    }
    return SaveEncrypt(cryptSource->name, cryptSource->text);
}

bool SaveSetting::SaveEncrypt(const std::string& fileName, const std::string& jsonText) {
    const std::string folder = DataFolder();
    const auto path = SafeName(fileName) ? ConfinedPath(folder, fileName) : std::nullopt;
    if (!path) {
        engine::Log::Error("save failed: file name not allowed: " + fileName);
        return false;
    }
    const auto cipher = Lib::Crypt::encryptAES128(jsonText);
    if (!cipher) {
        engine::Log::Error("save failed: cannot encipher " + path->string());
        return false;
    }
    if (const std::string failed = WriteWholeFile(*path, *cipher); !failed.empty()) {
        engine::Log::Error("save failed: " + path->string() + " (" + failed + ")");
        return false;
    }
    engine::Log::Info("save to " + path->string() + " complete");
    return true;
}

void SaveSetting::LoadGlobalSetting() { engine::Log::Warning("SaveSetting: no engine-v1 coin count-up in this build"); }

} // namespace Tarvo::Tool
