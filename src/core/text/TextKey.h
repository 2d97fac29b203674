#pragma once
// The keys of the common messages the game shows or reports (TextModule::String); a header of its own so
// that records naming a message need not know the text tables.

namespace Tarvo::Lib {

enum class TextKey {
    webconnfail,
    webserverfail,
    downloadfail_s1,
    downloadfail_s2,
    downloadfail_net,
    downloadfail_diskfull,
    socketconnfail_title,
    socketconnfail,
    socketserverfail,
    timeout,
    loginfail,
    alreadyuse,
    otherlogin,
    maintenance,
    receiptfail,
    crash_lobby,
    crash_stage,
    socketserverfail_title,
    timeout_title,
    upgrade_title,
    upgrade_lobby,
    coin_lack,
    notournament,
    leavegame,
    extra,
    shutdown,
    regular_maintenance,
    emergency_maintenance,
    notsupported,
    removewarn,
    downloadnowifi,
    stageexit,
    boostUse,
    buyend,
    titlefail,
    reconnect,
    waitconnect,
};

} // namespace Tarvo::Lib
