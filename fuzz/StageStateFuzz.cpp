// Saved stage states as the stage record keeps them: a text that reads writes a form that reads back
// to the same text, and any text, read into the sample stage as it comes up and applied a frame later,
// opens the stage in its defaults or in the saved state, never broken.

#include "StageFuzzSupport.h"

#include "stage_v2/data/StageState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzzsupport::Text(data, size));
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
