#include "tools/ToolCommands.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "core/json/JsonFields.h"
#include "core/json/JsonText.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "tools/abcheck/ABCheck.h"
#include "tools/base/ToolPaths.h"
#include "tools/data/SaveSetting.h"
#include "tools/screen/SetScreen.h"
#include "tools/validate/ValidateStage.h"

namespace Tarvo::Tool {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

struct ToolCommands::Options {
    CLI::App* ab = nullptr;
    std::string abData, abPack, abSave, abSno;
    bool abRel = false, abFalse = false;

    CLI::App* validate = nullptr;
    std::vector<int> stages;
    bool all = false;
    std::string file, engineKind = "v2", dataDir;

    CLI::App* screen = nullptr;
    std::string kind = "stage", stageNo, share, project, commonList, imgList, uiList;

    CLI::App* save = nullptr;
    std::string tables, text, name, saveData;
};

namespace {

// Every warning and error the tools write while it lives, for the command's own report.
struct Warnings {
    engine::LogCapture capture{true};
    [[nodiscard]] std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& l : capture.Lines())
            if (l.type == engine::LogType::Warning || l.type == engine::LogType::Error) out.push_back(l.text);
        return out;
    }
};

int RunAb(const ToolCommands::Options& o) {
    ABCheck ab;
    ab.dataPath = o.abData.empty() ? engine::Settings::DataDir() : o.abData;
    ab.spackText = o.abPack;
    ab.savePath = o.abSave;
    ab.snoText = o.abSno;
    if (o.abRel) ab.DevSelect();
    if (o.abFalse) ab.TFSelect();
    const bool started = ab.StartTest();
    std::fputs(ab.logStr.c_str(), stdout);
    return started && ab.runComplete ? 0 : 1;
}

int RunValidate(const ToolCommands::Options& o) {
    const fs::path data = o.dataDir.empty() ? fs::path(engine::Settings::DataDir()) : fs::path(o.dataDir);
    struct Job {
        int stage;
        fs::path doc;
        bool v1;
    };
    std::vector<Job> jobs;
    if (o.all) {
        for (const char* engineFolder : {"stage_v2", "stage_v1"}) {
            std::error_code ec;
            std::vector<fs::path> found;
            for (const auto& e : fs::directory_iterator(data / engineFolder, ec))
                if (fs::is_regular_file(e.path() / "info.json")) found.push_back(e.path());
            std::sort(found.begin(), found.end());
            for (const auto& p : found)
                jobs.push_back({std::atoi(p.filename().string().c_str()), p / "info.json",
                                std::string(engineFolder) == "stage_v1"});
        }
    }
    for (int s : o.stages) {
        const bool v1 = o.engineKind == "v1";
        const fs::path doc = !o.file.empty() ? fs::path(o.file)
                                             : data / (v1 ? "stage_v1" : "stage_v2") / std::to_string(s) / "info.json";
        jobs.push_back({s, doc, v1});
    }
    if (jobs.empty()) {
        std::fprintf(stderr, "tarvo validate-stage: name a stage (--stage N) or --all\n");
        return 2;
    }
    int failures = 0;
    for (const Job& j : jobs) {
        const auto text = ReadWholeFile(j.doc);
        if (!text) {
            std::printf("stage %d: cannot read %s\n", j.stage, j.doc.string().c_str());
            ++failures;
            continue;
        }
        const Json doc = Lib::JsonText::ParseOrDiscarded(*text);
        StageFacts facts;
        if (j.v1) {
            if (auto game = ReadWholeFile(data / "game_data.json")) StageFacts::ReadGameData(*game, facts);
        } else {
            auto read = StageFacts::FromShipped(data, j.stage);
            if (!read) {
                std::printf("stage %d: %s\n", j.stage, read.error().c_str());
                ++failures;
                continue;
            }
            facts = std::move(*read);
        }
        Warnings w;
        bool ok = false;
        if (!doc.is_object()) engine::Log::Warning(j.doc.string() + " is not a JSON object");
        else ok = j.v1 ? CheckStageInfo_v1(doc, facts) : CheckStageInfo(doc, facts);
        for (const std::string& line : w.Lines())
            std::printf("stage %d (%s): %s\n", j.stage, j.v1 ? "v1" : "v2", line.c_str());
        if (!ok) {
            std::printf("stage %d validation failed.\n", j.stage);
            ++failures;
        } else {
            std::printf("stage %d: valid\n", j.stage);
        }
    }
    return failures == 0 ? 0 : 1;
}

int RunScreen(const ToolCommands::Options& o) {
    std::unique_ptr<ScreenAssetSetter> setter;
    if (o.kind == "stage" || o.kind == "stage-v1") {
        auto s = o.kind == "stage" ? std::unique_ptr<StageScreenSetter>(new SetScreen_v2)
                                   : std::unique_ptr<StageScreenSetter>(new SetScreen);
        s->sStageNo = o.stageNo;
        setter = std::move(s);
    } else if (o.kind == "lobby") {
        setter = std::make_unique<SetScreen_Lobby>();
    } else if (o.kind == "common") {
        setter = std::make_unique<SetScreen_Common>();
    } else {
        std::fprintf(stderr, "tarvo set-screen: unknown kind %s (stage, stage-v1, lobby, common)\n", o.kind.c_str());
        return 2;
    }
    setter->shareRoot = o.share;
    setter->projectPath = o.project;
    setter->sCommImgFile = o.commonList;
    setter->sLangImgFile = o.imgList;
    setter->sLangUiFile = o.uiList;
    Warnings w;
    const bool ok = setter->FileRead();
    for (const std::string& line : w.Lines()) std::fprintf(stderr, "%s\n", line.c_str());
    std::printf("lists read: common %zu, img %zu, ui %zu rows%s\n", setter->listCommImg.size(),
                setter->listLangImg.size(), setter->listLangUi.size(), ok ? "" : " (stopped)");
    return ok ? 0 : 1;
}

int RunSave(const ToolCommands::Options& o) {
    SaveSetting save;
    save.dataPath = o.saveData;
    Warnings w;
    bool ok = true;
    if (!o.tables.empty()) {
        const auto text = ReadWholeFile(o.tables);
        const Json doc = text ? Lib::JsonText::ParseOrDiscarded(*text) : Json();
        if (!doc.is_object()) {
            std::fprintf(stderr, "tarvo save-data: %s is not a JSON object\n", o.tables.c_str());
            return 1;
        }
        const auto read = [&](const char* key, auto& field) {
            if (auto it = doc.find(key); it != doc.end()) {
                if (auto r = Lib::JsonFields::Read(*it, field); !r) {
                    std::fprintf(stderr, "tarvo save-data: %s: %s\n", key, r.error().c_str());
                    ok = false;
                }
            }
        };
        read("vip", save.vipData);
        read("mainMissions", save.mainMissions);
        read("dailyMissionComplete", save.dailyComplete);
        read("dailyMission", save.dailyMissions);
        if (!ok) return 1;
        ok = save.SaveVIP();
    }
    if (!o.text.empty()) {
        const auto text = ReadWholeFile(o.text);
        if (!text) {
            std::fprintf(stderr, "tarvo save-data: cannot read %s\n", o.text.c_str());
            return 1;
        }
        save.cryptSource = NamedText{o.name.empty() ? fs::path(o.text).stem().string() : o.name, *text};
        ok = save.SaveCryptText() && ok;
    }
    for (const auto& l : w.capture.Lines())
        std::fprintf(l.type == engine::LogType::Log ? stdout : stderr, "%s\n", l.text.c_str());
    return ok ? 0 : 1;
}

} // namespace

ToolCommands::ToolCommands(CLI::App& app) : o_(std::make_unique<Options>()) {
    Options& o = *o_;
    o.ab = app.add_subcommand("ab-check", "replay a test script against two game web servers and save their replies");
    o.ab->add_option("--pack", o.abPack, "package code of the script (\"al_\" and a language code)")->required();
    o.ab->add_option("--save", o.abSave, "folder of the reply files")->required();
    o.ab->add_option("--data-dir", o.abData,
                     "data folder holding __temp/JsonData/<pack>_<dev|rel>_<true|false>.json (default: the game's)");
    o.ab->add_option("--sno", o.abSno, "stage number of the run (default 100)");
    o.ab->add_flag("--rel", o.abRel, "the \"rel\" script instead of \"dev\"");
    o.ab->add_flag("--false", o.abFalse, "the \"false\" script instead of \"true\"");

    o.validate = app.add_subcommand("validate-stage", "check the table sizes of stage info documents");
    o.validate->add_option("--stage", o.stages, "stage number (repeatable)");
    o.validate->add_flag("--all", o.all, "every shipped stage info document of both engines");
    o.validate->add_option("--file", o.file, "the document to check (default: the shipped one of --stage)");
    o.validate->add_option("--engine", o.engineKind, "stage engine of --stage: v2 (default) or v1")
        ->check(CLI::IsMember({"v1", "v2"}));
    o.validate->add_option("--data-dir", o.dataDir, "data folder (default: the game's)");

    o.screen = app.add_subcommand("set-screen", "copy changed screen pictures from the share into the project");
    o.screen->add_option("--kind", o.kind, "stage (engine v2), stage-v1, lobby or common")->required();
    o.screen->add_option("--stage-no", o.stageNo, "stage number of a stage screen");
    o.screen->add_option("--share", o.share, "root of the picture share (default: setting \"screen_share_root\")");
    o.screen->add_option("--project", o.project, "project folder (default: setting \"screen_project_dir\")");
    o.screen->add_option("--common-list", o.commonList, "list file of the \"common\" pictures")->required();
    o.screen->add_option("--img-list", o.imgList, "list file of the \"img\" pictures")->required();
    o.screen->add_option("--ui-list", o.uiList, "list file of the \"ui\" pictures")->required();

    o.save = app.add_subcommand("save-data", "write game data tables as enciphered data files");
    o.save->add_option("--tables", o.tables,
                       "JSON object with \"vip\", \"mainMissions\", \"dailyMissionComplete\", \"dailyMission\"");
    o.save->add_option("--text", o.text, "a text file to encipher as it stands");
    o.save->add_option("--name", o.name, "data file name of --text (default: its name without extension)");
    o.save->add_option("--data-dir", o.saveData, "data folder; files go to <it>/Game/jsonData (default: the game's)");
    o.save->callback([this] {
        if (o_->tables.empty() && o_->text.empty()) throw CLI::ValidationError("save-data", "give --tables or --text");
    });
}

ToolCommands::~ToolCommands() = default;

std::optional<int> ToolCommands::Run() const {
    const Options& o = *o_;
    if (*o.ab) return RunAb(o);
    if (*o.validate) return RunValidate(o);
    if (*o.screen) return RunScreen(o);
    if (*o.save) return RunSave(o);
    return std::nullopt;
}

} // namespace Tarvo::Tool
