// Game data documents as the game data download brings them: read into the store by the in-app
// server, then every lobby act asked once of each of two kinds, as a player in the lobby would. No
// act escapes or breaks on what a document held, whether the server took it or refused it.

#include "StageFuzzSupport.h"

#include "core/json/JsonFields.h"
#include "core/store/INetworkHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto doc = Tarvo::Lib::JsonFields::ParseText(fuzzsupport::Text(data, size));
    if (!doc) return 0;
    fuzzsupport::StageWorld world;
    Tarvo::Lib::GlobalData& gd = world.Store();
    gd.usr.uInfo.uid = 1;
    gd.usr.uInfo.lev = 10;
    gd.usr.uInfo.coin = 500000;
    auto* server = gd.gameObject()->AddComponent<Tarvo::Lib::LocalHandler>();
    gd.networkHandler = engine::Ref<Tarvo::Lib::INetworkHandler>(server);
    (void)server->SetGameData(*doc);
    for (int act : Tarvo::Lib::LocalHandler::LobbyActNumbers()) {
        for (int ty : {0, 1}) {
            gd.actID = act;
            gd.ty = ty;
            Tarvo::Lib::EventBag::Invoke(Tarvo::Lib::EnumEvent::EvNet_Send);
        }
    }
    world.Engine().RunFrames(2);
    return 0;
}
