#include "server_link/errors/UDPPacket.h"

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
    p.var = DatagramText(UDPPacketVar(state, context));
    p.log = std::move(text);
    return p;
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
