// Saved stage states as the stage record keeps them. An input that starts with '{' is a whole state: a
// text that reads writes a form that reads back to the same text, and any text, read into the sample
// stage as it comes up and applied a frame later, opens the stage in its defaults or in the saved state,
// never broken. Any other first byte picks a plot stage and a part of its saved state, and the rest is
// that part's JSON (or, not being JSON, a JSON string of it): the plot script's "custom" value in a
// state the stage saved after a spin, or the pick game's own state ("bs") in a state the stage saved in
// the middle of its pick game. The stage opens with that state in a session and plays a spin; a state
// it cannot take is refused, never broken.

#include "StageFuzzSupport.h"

#include "PlotStateSeeds.h"
#include "app/harness/StageSession.h"
#include "core/json/JsonText.h"
#include "stage_v2/data/StageState.h"

#include <system_error>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// A spin of a plot stage takes a few hundred frames; a stage that does not come back stops here.
constexpr int kMaxFrames = 1800;

int WholeState(std::string_view input) {
    const std::string text(input);
    const auto level = Tarvo::StageScene_v2::ParseStageState(text);
    if (level) {
        const std::string written = Tarvo::StageScene_v2::StageStateText(*level);
        const auto again = Tarvo::StageScene_v2::ParseStageState(written);
        if (!again) fuzzsupport::Broken("a stage state does not read back its own form: " + again.error());
        if (Tarvo::StageScene_v2::StageStateText(*again) != written)
            fuzzsupport::Broken("a stage state writes another form the second time");
    }

    fuzzsupport::StageWorld world;
    engine::LogCapture log;
    static const std::string info = fuzzsupport::DataText("stage_v2/100/info.json");
    const auto entry = fuzzsupport::EnterSampleHub(world, info, [&](Tarvo::Lib::GlobalData& gd) {
        // The state is the player's own, so that it is applied.
        if (level) gd.usr.uInfo.uid = level->uid;
        auto& record = gd.userStageData[100];
        if (record.rClass.empty()) record.rClass.resize(1);
        if (!record.rClass[0]) record.rClass[0].emplace();
        record.rClass[0]->sState = text;
    });
    world.Engine().RunFrames(2);
    if (*entry.sentBack || !entry.hub->gen) return 0;
    // The restored stage draws in the mode it was saved in.
    for (int k = 0; k < 2; ++k) Tarvo::Lib::EventBag::Invoke(Tarvo::Lib::EnumEvent::EvGn_Gen);
    world.Engine().RunFrames(1);
    return 0;
}

// Bytes that are no UTF-8 (a text input taken as a string) are written replaced, as a stored record is.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The stage's saved state with the fuzzed part in place; nothing when the stage has no such state.
std::optional<std::string> WithPart(const fuzzsupport::PlotStateSeed& seed, bool pickGame, std::string_view body) {
    Json value = Tarvo::Lib::JsonText::ParseOrDiscarded(body);
    if (value.is_discarded()) value = std::string(body);
    const std::string& baseText = pickGame ? seed.midPickGame : seed.afterSpin;
    if (baseText.empty()) return std::nullopt;
    Json base = Tarvo::Lib::JsonText::Parse(baseText);
    if (pickGame) {
        base["bs"] = std::move(value);
        return Dump(base);
    }
    Json plot = Tarvo::Lib::JsonText::ParseOrDiscarded(base.value("ps", std::string("{}")));
    if (!plot.is_object()) fuzzsupport::Broken("the seed of stage " + std::to_string(seed.stage) + " has no plot");
    plot["custom"] = std::move(value);
    base["ps"] = Dump(plot);
    return Dump(base);
}

struct Part {
    const fuzzsupport::PlotStateSeed* seed;
    bool pickGame;
};

// Every plot stage's "custom" value, then the pick game's state of each stage that has a mid-game seed.
const std::vector<Part>& Parts() {
    static const std::vector<Part> parts = [] {
        std::vector<Part> out;
        for (const auto& seed : fuzzsupport::PlotStateSeeds()) out.push_back({&seed, false});
        for (const auto& seed : fuzzsupport::PlotStateSeeds())
            if (!seed.midPickGame.empty()) out.push_back({&seed, true});
        return out;
    }();
    return parts;
}

int PlotPart(std::uint8_t pick, std::string_view body) {
    const Part& part = Parts()[pick % Parts().size()];
    const auto& seed = *part.seed;
    const auto state = WithPart(seed, part.pickGame, body);
    if (!state) return 0;

    const fuzzsupport::ProcessScope scope;
    const std::filesystem::path home = std::filesystem::path(fuzzsupport::Setup()) / "plot-home";
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    Tarvo::StageScene_v2::StageSessionOptions options;
    options.dataDir = TARVO_DEFAULT_DATA_DIR;
    options.homeDir = home.string();
    options.stage = seed.stage;
    options.seed = 5;
    options.clockUtcMs = 1'800'000'000'000;
    options.savedState = *state;
    {
        engine::LogCapture log;
        Tarvo::StageScene_v2::StageSession session(options);
        if (session.Enter()) (void)session.Spin(kMaxFrames);
    }
    std::filesystem::remove_all(home, ec);
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzsupport::Text(data, size);
    if (input.empty() || input.front() == '{') return WholeState(input);
    return PlotPart(data[0], input.substr(1));
}
