#pragma once
// One UDP error report: a compact JSON object, keys in the order of its field list, one per datagram.
// `var` holds the JSON text of a UDPPacketVar (a document inside a text member, so its quotes arrive
// escaped). Both are filled on the reporting thread, so they describe the moment of the report.

#include <optional>
#include <string>

#include "core/errors/EnumActionState.h"
#include "core/errors/IErrorChannel.h"
#include "core/json/DatagramText.h"

namespace Tarvo::Lib {

struct UDPPacketVar {
    std::string uid;
    std::string fbid;
    std::string actionState;
    std::string sNo;
    int ver = 0;

    UDPPacketVar() = default;
    UDPPacketVar(EnumActionState state, const ReportContext& context);

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("uid", s.uid), v("fbid", s.fbid), v("actionState", s.actionState), v("sNo", s.sNo), v("ver", s.ver);
    }
};

struct UDPPacket {
    std::string game = "slot";
    std::optional<std::string> sPack;
    std::string compile = "release";
    int ver = 0;
    std::string os;
    std::string device;
    std::string country;
    int actId = 0;
    int sNo = 0;
    std::string var;
    std::string log;
    std::string actionState;

    UDPPacket() = default;
    // Every member but `var` and `log`, from the context and the device.
    UDPPacket(EnumActionState state, const ReportContext& context);

    // A complete report of `text` for the step.
    [[nodiscard]] static UDPPacket Make(EnumActionState state, const ReportContext& context, std::string text);

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("game", s.game), v("sPack", s.sPack), v("compile", s.compile), v("ver", s.ver), v("os", s.os);
        v("device", s.device), v("country", s.country), v("actId", s.actId), v("sNo", s.sNo), v("var", s.var);
        v("log", s.log), v("actionState", s.actionState);
    }

    // The datagram: compact JSON in UTF-8; bytes that are not UTF-8 come out as U+FFFD.
    [[nodiscard]] std::string ToJsonText() const { return DatagramText(*this); }

    // The app version text read as a decimal number; 0 when it is not one.
    [[nodiscard]] static int AppVersionNumber();
    // The system's description and the machine's model, each cut to its first 32 characters.
    [[nodiscard]] static std::string OperatingSystem();
    [[nodiscard]] static std::string DeviceModel();
    // The first `count` characters (UTF-8 code points) of `text`.
    [[nodiscard]] static std::string CutChars(const std::string& text, std::size_t count);
};

} // namespace Tarvo::Lib
