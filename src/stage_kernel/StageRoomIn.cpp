#include "stage_kernel/StageRoomIn.h"

#include <cstddef>
#include <exception>

namespace Tarvo::StageKernel {

Lib::StageLocClass& LocalClassPart(Lib::UserStageData& stage, int roomClass) {
    auto& classes = stage.sLocClass;
    if (!classes) classes.emplace();
    const auto rc = static_cast<std::size_t>(roomClass);
    if (rc >= classes->size()) classes->resize(rc + 1);
    auto& loc = (*classes)[rc];
    if (!loc) loc.emplace();
    return *loc;
}

std::optional<std::string> AttachStageActs(Lib::LocalHandler& server,
                                           const std::shared_ptr<Lib::ILocalHandler10000>& acts, int sno) {
    std::string why;
    try {
        server.StageIn(acts, sno);
        return std::nullopt;
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
        why = "unknown error";
    }
    const std::string head = "stage info: ";
    if (why.starts_with(head)) why.erase(0, head.size());
    return "stage info of stage " + std::to_string(sno) + ": " + why;
}

} // namespace Tarvo::StageKernel
