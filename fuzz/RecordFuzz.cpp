// Player, stage and setting records as downloads and stored copies hold them. A record that reads
// must write a form that reads back to the same record.

#include "FuzzSupport.h"

#include "core/json/JsonFields.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/settings/CoinSetting.h"
#include "core/settings/LevelUpSetting.h"
#include "core/settings/ReelSetting.h"

namespace {

using Tarvo::Lib::JsonFields;

template <class T>
void RoundTrip(const T& record, const char* name) {
    const auto written = JsonFields::ToJson(record);
    const auto again = JsonFields::FromJson<T>(written, Tarvo::Lib::kSettingsJson);
    if (!again) fuzzsupport::Broken(std::string(name) + " does not read back its own form: " + again.error());
    if (JsonFields::ToJson(*again) != written)
        fuzzsupport::Broken(std::string(name) + " writes another form the second time");
}

template <class T>
void Setting(const nlohmann::ordered_json& j, const char* name) {
    if (auto whole = JsonFields::FromJson<T>(j, Tarvo::Lib::kSettingsJson)) RoundTrip(*whole, name);
    T keyed;
    JsonFields::ReadKeys(j, keyed, "fuzz", Tarvo::Lib::kSettingsJson);
    RoundTrip(keyed, name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Setup();
    const auto j = JsonFields::ParseText(fuzzsupport::Text(data, size));
    if (!j) return 0;
    if (auto user = Tarvo::Lib::User::FromJson(*j)) {
        const auto back = Tarvo::Lib::User::FromJson(user->ToJson());
        if (!back || !(*back == *user)) fuzzsupport::Broken("the player record does not read back as written");
    }
    (void)Tarvo::Lib::ReadUserAnyForm(*j);
    if (auto stage = Tarvo::Lib::UserStageData::FromJson(*j)) {
        const auto back = Tarvo::Lib::UserStageData::FromJson(stage->ToJson(Tarvo::Lib::JsonNulls::Omit));
        if (!back || !(*back == *stage)) fuzzsupport::Broken("the stage record does not read back as written");
    }
    Setting<Tarvo::Lib::StageListData>(*j, "StageListData");
    Setting<Tarvo::Lib::CoinSetting>(*j, "CoinSetting");
    Setting<Tarvo::Lib::LevelUpSetting>(*j, "LevelUpSetting");
    Setting<Tarvo::Lib::ReelSetting>(*j, "ReelSetting");
    return 0;
}
