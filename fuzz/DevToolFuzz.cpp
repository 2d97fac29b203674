// What the developer tools read from outside: the first byte picks the reader, the rest is its input.
// 0: a stage info document through both validators; 1: a comparison script and the replies of its
// calls (one canned reply for every call); 2: an INI profile read and rewritten; 3: a profile record
// split into its columns. A refused input is fine; nothing escapes and nothing is written outside the
// scratch folder.

#include "FuzzSupport.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/json/JsonText.h"
#include "tools/abcheck/ABCheck.h"
#include "tools/screen/IniFileHelper.h"
#include "tools/screen/ScreenAssetSetter.h"
#include "tools/validate/ValidateStage.h"

namespace {

Tarvo::Tool::StageFacts Facts() {
    Tarvo::Tool::StageFacts f;
    f.reelCount = 5;
    f.roomClassCount = 3;
    f.betRate = {{1, 2, 4, 8}, {10, 20, 40, 80}, {100, 200, 400, 800}};
    f.boosterProducts = 2;
    f.hasScatter = true;
    f.respinType = 1;
    f.scatterId = 6;
    f.wildId = {8};
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const fs::path dir = fuzzsupport::Setup();
    if (size == 0) return 0;
    engine::LogCapture log;
    const std::string text(fuzzsupport::Text(data + 1, size - 1));
    switch (data[0] % 4) {
    case 0: {
        const auto doc = Tarvo::Lib::JsonText::ParseOrDiscarded(text);
        (void)Tarvo::Tool::CheckStageInfo(doc, Facts());
        (void)Tarvo::Tool::CheckStageInfo_v1(doc, Facts());
        break;
    }
    case 1: {
        fs::create_directories(dir / "data" / "__temp" / "JsonData");
        std::ofstream(dir / "data" / "__temp" / "JsonData" / "al_en_dev_true.json", std::ios::binary) << text;
        Tarvo::Tool::ABCheck tool;
        tool.dataPath = (dir / "data").string();
        tool.savePath = (dir / "replies").string();
        tool.spackText = "al_en";
        // Every call is answered by the same text, half of it as the reply.
        tool.poster = [&](const std::string&, const platform::HttpFields&) {
            return Tarvo::Tool::PostResult{true, "", 200, text.substr(text.size() / 2)};
        };
        (void)tool.StartTest();
        tool.jsonData = text;
        tool.LoadJson();
        // Reply files are named after plain page labels only: nothing lands beside the replies folder.
        if (fs::exists(dir / "al_en_dev_true_")) std::abort();
        break;
    }
    case 2: {
        const std::string file = (dir / "profile.ini").string();
        std::ofstream(file, std::ios::binary) << text;
        using Tarvo::Tool::IniFileHelper;
        const auto sections = IniFileHelper::ReadSections(file);
        for (const std::string& s : sections.value_or(std::vector<std::string>{})) {
            (void)IniFileHelper::ReadKeys(s, file);
            (void)IniFileHelper::ReadKeyValuePairs(s, file);
        }
        (void)IniFileHelper::ReadValue("img", "a-b", file, "");
        if (IniFileHelper::WriteValue("img", "a-b", "1,2,", file) &&
            IniFileHelper::ReadValue("img", "a-b", file, "") != "1,2,")
            std::abort(); // a written key reads back as written
        break;
    }
    default: {
        const auto parts = Tarvo::Tool::ScreenAssetSetter::SplitRecord(text);
        if (parts.empty()) std::abort();
        break;
    }
    }
    return 0;
}
