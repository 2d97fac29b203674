/*
 * Demangles a type's name and trims it to the bare class name, keeping the raw name if demangling
 * fails.
 */
#include "core/base/SingleTon.h"

namespace Tarvo::Lib {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Drop template arguments, then the namespaces.
    if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
    // Template arguments must already be gone, or a "::" inside them would match.
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

} // namespace Tarvo::Lib
