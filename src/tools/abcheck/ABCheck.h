#pragma once
// The server comparison harness of a work scene: it replays a scripted list of web calls against two
// deployments of the game web server, "a" and "b", checks each reply against the outcome the script
// expects, and saves both replies of every call side by side in one file. The developer log never holds
// a login secret: the uid, device id, request code, digests and the player record are shown hidden, and
// replies by their size.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/Component.h"
#include "engine/object/Routine.h"
#include "platform/net/HttpRequest.h"
#include "tools/abcheck/ABCheckRecords.h"

namespace Tarvo::Tool {

// What one form post brought back.
struct PostResult {
    bool ok = false;   // a reply with a status below 400
    std::string error; // why not
    long status = 0;
    std::string text;
};
// Posts a form and waits for its end; the default is the game's HTTP client with its time-outs.
using FormPoster = std::function<PostResult(const std::string& url, const platform::HttpFields& fields)>;

class ABCheck : public engine::Component {
public:
    using Json = nlohmann::ordered_json;

    // --- Scene values (the tool never assigns them) ---
    std::string spackText;               // the package code, "al_" and a language code
    std::string snoText;                 // a stage number, or empty
    std::optional<std::string> jsonData; // the attached script; none when unset
    std::string savePath;                // where the reply files go
    std::string dataPath;                // the application's data folder (the script's root)
    FormPoster poster;                   // unset: the game's HTTP client

    // --- Labels and the log view ---
    std::string drText = "DEV", tfText = "True", logText;

    // --- State ---
    bool isdev = true;
    bool istrue = true;
    int sno = 0;
    std::string uuid;
    std::string logStr;
    ServerData aData, bData;
    std::optional<LocalData> aLocal, bLocal;
    std::vector<TestData> testData;
    bool runComplete = false; // the last run sent every entry and wrote every reply file

    void DevSelect();
    void TFSelect();
    void LoadJson();
    // Loads the script file and starts the run: in a scene as a routine that waits for each request
    // frame by frame, otherwise played to its end before it returns. False when no run started.
    bool StartTest();
    // The run as a routine (StartTest starts it in a scene).
    engine::Routine RunCor();
    [[nodiscard]] bool running() const { return running_; }

    void WriteLog(const std::string& text);
    template <class... A>
    void WriteLog(std::string_view format, const A&... args);
    void ClearLog();

    // The reply's JSON text when its digest matches; the empty text otherwise.
    [[nodiscard]] static std::string RemoveMD5(const std::string& text);

    // Calls the getter of that name with a deployment and its local record; nothing for an unknown name.
    std::optional<Json> Function_Invoke(const std::string& name, const ServerData& server, LocalData& local);
    // Calls a parameterless operation by name (DevSelect, TFSelect, LoadJson, StartTest, ClearLog) and
    // drops its result; false when none has that name.
    bool Function_Invoke(const std::string& name);
    // Calls the getter and stores its result in the target's field `field` (uniq, usr, usrCom, usrStage,
    // sno, rname) when the target has one of that name; false otherwise.
    bool Function_Invoke(LocalData& target, const std::string& field, const std::string& name,
                         const ServerData& server);

    // The script file's path, the run title and an entry's page label.
    [[nodiscard]] std::string ScriptPath() const;
    [[nodiscard]] std::string RunTitle() const;
    [[nodiscard]] static std::string PageLabel(const std::string& php);
    // A form as the developer log shows it: secrets hidden.
    [[nodiscard]] static std::string RedactedForm(const platform::HttpFields& fields);

    // Getters named by the scripts.
    std::optional<Json> GetUid(const ServerData& s, LocalData& l);
    std::optional<Json> GetRegid(const ServerData& s, LocalData& l);
    std::optional<Json> GetSno(const ServerData& s, LocalData& l);
    std::optional<Json> GetRname(const ServerData& s, LocalData& l);
    std::optional<Json> GetUniq(const ServerData& s, LocalData& l);
    std::optional<Json> GetUniqLocal(const ServerData& s, LocalData& l);
    std::optional<Json> GetFalseUniq(const ServerData& s, LocalData& l);
    std::optional<Json> GetCode(const ServerData& s, LocalData& l);
    std::optional<Json> GetJPCode(const ServerData& s, LocalData& l);
    std::optional<Json> GetUsrCode(const ServerData& s, LocalData& l);
    std::optional<Json> GetMd5(const ServerData& s, LocalData& l);
    std::optional<Json> GetUsr(const ServerData& s, LocalData& l);
    std::optional<Json> GetUsrCom(const ServerData& s, LocalData& l);
    std::optional<Json> GetUsrStage(const ServerData& s, LocalData& l);
    std::optional<Json> GetMd51(const ServerData& s, LocalData& l);
    std::optional<Json> GetMd52(const ServerData& s, LocalData& l);
    std::optional<Json> GetUltra(const ServerData& s, LocalData& l);
    // These keep the member's value.
    std::optional<Json> GetPf(const ServerData&, LocalData&) { return std::nullopt; }
    std::optional<Json> GetBase(const ServerData&, LocalData&) { return std::nullopt; }
    std::optional<Json> GetVer(const ServerData&, LocalData&) { return std::nullopt; }
    std::optional<Json> SetUniq(const ServerData&, LocalData&) { return std::nullopt; }

private:
    enum class StepEnd { Go, End };
    struct Request {
        std::string url;
        platform::HttpFields fields;
    };
    bool ReadScript(const std::string& text, bool forRun);
    bool BeginRun();
    void EndRun();
    void RunEntries();
    std::optional<Json> EntryDocument(const TestData& entry, const std::string& label);
    // The request of one deployment's step, then the judgement of its reply.
    Request Prepare(const TestData& entry, const Json& document, bool isA);
    StepEnd Judge(const TestData& entry, const std::string& label, bool isA, const PostResult& reply,
                  std::string& replyText);
    bool WriteReplyFile(const std::string& label, const std::string& replyA, const std::string& replyB);
    PostResult Post(const std::string& url, const platform::HttpFields& fields);
    void Dev(const std::string& line); // the developer log
    bool running_ = false;
};

template <class... A>
void ABCheck::WriteLog(std::string_view format, const A&... args) {
    std::string text(format);
    const std::string values[] = {std::string(args)...};
    for (std::size_t i = 0; i < sizeof...(A); ++i) {
        const std::string token = "{" + std::to_string(i) + "}";
        for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + values[i].size())) {
            text.replace(at, token.size(), values[i]);
        }
    }
    WriteLog(text);
}

} // namespace Tarvo::Tool
