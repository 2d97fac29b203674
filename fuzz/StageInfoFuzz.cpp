// Stage info documents as the stage info reply brings them, into the sample stage: the stage act
// handler reads its tuning as the hub comes up (the room in), the stage start-up parses the math
// model, and a stage that started draws and scores two windows. A document the stage cannot use sends
// the player back to the lobby; nothing escapes and nothing breaks.

#include "StageFuzzSupport.h"

#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::StageWorld world;
    engine::LogCapture log;
    const auto entry = fuzzsupport::EnterSampleHub(world, std::string(fuzzsupport::Text(data, size)));
    // Only a stage that started plays.
    if (*entry.sentBack || log.Count(engine::LogType::Error) > 0 || log.Count(engine::LogType::Exception) > 0 ||
        !entry.hub->gen)
        return 0;
    for (int k = 0; k < 2; ++k) Tarvo::Lib::EventBag::Invoke(Tarvo::Lib::EnumEvent::EvGn_Gen);
    world.Engine().RunFrames(1);
    return 0;
}
