#include "server_link/UDPPacket.h"

#include <sys/utsname.h>

#include <charconv>
#include <fstream>

#include "engine/object/Application.h"

namespace Tarvo::Lib {

namespace {

constexpr std::size_t kTextCut = 32;

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

} // namespace

UDPPacketVar::UDPPacketVar(EnumActionState state, const ReportContext& context)
    : uid(std::to_string(context.uid)),
      fbid(context.fbid),
      actionState(EnumActionStateName(state)),
      sNo(std::to_string(context.sNo)),
      ver(context.version) {}

nlohmann::ordered_json UDPPacketVar::ToJson() const {
    nlohmann::ordered_json j;
    j["uid"] = uid;
    j["fbid"] = fbid;
    j["actionState"] = actionState;
    j["sNo"] = sNo;
    j["ver"] = ver;
    return j;
}

UDPPacket::UDPPacket(EnumActionState state, const ReportContext& context)
    : sPack(context.sPack),
      ver(AppVersionNumber()),
      os(OperatingSystem()),
      device(DeviceModel()),
      country(context.country),
      actId(context.actId),
      sNo(context.sNo),
      actionState(EnumActionStateName(state)) {}

UDPPacket UDPPacket::Make(EnumActionState state, const ReportContext& context, std::string text) {
    UDPPacket p(state, context);
    p.var = UDPPacketVar(state, context).ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    p.log = std::move(text);
    return p;
}

nlohmann::ordered_json UDPPacket::ToJson() const {
    nlohmann::ordered_json j;
    j["game"] = game;
    j["sPack"] = sPack ? nlohmann::ordered_json(*sPack) : nlohmann::ordered_json(nullptr);
    j["compile"] = compile;
    j["ver"] = ver;
    j["os"] = os;
    j["device"] = device;
    j["country"] = country;
    j["actId"] = actId;
    j["sNo"] = sNo;
    j["var"] = var;
    j["log"] = log;
    j["actionState"] = actionState;
    return j;
}

std::string UDPPacket::ToJsonText() const {
    return ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int UDPPacket::AppVersionNumber() {
    const std::string text = engine::Application::Version();
    int v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    return ec == std::errc() && ptr == end ? v : 0;
}

std::string UDPPacket::OperatingSystem() {
    utsname u{};
    if (::uname(&u) != 0) return "Linux";
    return CutChars(std::string(u.sysname) + " " + u.release, kTextCut);
}

std::string UDPPacket::DeviceModel() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (in) std::getline(in, model);
    model = Trimmed(model);
    if (model.empty()) {
        utsname u{};
        model = ::uname(&u) == 0 ? std::string(u.machine) : "unknown";
    }
    return CutChars(model, kTextCut);
}

std::string UDPPacket::CutChars(const std::string& text, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A byte that starts a character (not a continuation byte 10xxxxxx).
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == count) return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

} // namespace Tarvo::Lib
