#pragma once
// The data file writer of a work scene: it writes the game data tables set in the scene (the VIP
// rewards and the mission lists, or any text attached to it) as enciphered JSON files under
// "<data folder>/Game/jsonData/". The files keep the cipher the game reads them with (the message
// cipher, Crypt::encryptAES128, whose key is the setting "crypt_key"). A file name is one plain name;
// a failed write or cipher is logged with the file's name and ends the operation.
// The scene holds no database connection values: nothing here would use them, and a scene file would
// keep them in clear.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/JsonFields.h"
#include "core/records/mission/MissionData.h"
#include "core/records/user/VIPData.h"
#include "engine/object/Component.h"
#include "tools/data/SettingData.h"

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::Tool {

// A text attached to a scene, with its name.
struct NamedText {
    std::string name;
    std::string text;
};

class SaveSetting : public engine::Component {
public:
    enum class SettingType : int { Global = 0, Stage = 1 };
    enum class PlotType : int { None = 0, Pig = 1, BaseBall = 2, Burger = 3, Don = 4, Train = 5, Bingo = 6 };

    // --- Scene values ---
    Lib::GlobalData* gData = nullptr; // from its singleton by Init when unset
    SettingType type = SettingType::Global;
    std::string desc;
    std::vector<Lib::VIPData> vipData;
    std::vector<Lib::MissionData> mainMissions;
    Lib::MissionData dailyComplete;
    std::vector<Lib::MissionData> dailyMissions;
    std::optional<NamedText> cryptSource;
    GlobalSettingData gSetting;
    StageSettingData sSetting;
    std::string dataPath; // the application's data folder; empty: the data folder setting

    void Init();
    // "vip", "mainMissions", "dailyMissionComplete" and "dailyMission", in this order; false at the
    // first file that failed.
    bool SaveVIP();
    bool SaveCryptText();
    template <class T>
    bool SaveEncrypt(const std::string& fileName, const T& record) {
        return SaveEncrypt(fileName, Lib::JsonFields::Text(Lib::JsonFields::ToJson(record)));
    }
    template <class T>
    bool SaveEncrypt(const std::string& fileName, const std::vector<T>& records) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const T& r : records) list.push_back(Lib::JsonFields::ToJson(r));
        return SaveEncrypt(fileName, Lib::JsonFields::Text(list));
    }
    bool SaveEncrypt(const std::string& fileName, const std::string& jsonText);
    // The coin count-up it would find is an engine-v1 part, not in this build: nothing to load.
    void LoadGlobalSetting();
    void SaveData() {}
    void SaveGlobalSetting() {}
    void SaveStageSetting() {}
    void LoadData() {}
    void LoadStageSetting() {}

    // "<data folder>/Game/jsonData".
    [[nodiscard]] std::string DataFolder() const;
};

} // namespace Tarvo::Tool
