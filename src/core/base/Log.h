#pragma once
// The game's developer log: every call is a no-op in the shipped game, so calls cost nothing and reach
// neither the engine log nor the error ring.

#include <string_view>

namespace Tarvo::Lib {

class Log {
public:
    template <class T>
    static void Write(const T&) {}
    template <class... A>
    static void WriteFormat(std::string_view, const A&...) {}
    template <class T>
    static void WriteWarning(const T&) {}
    template <class... A>
    static void WriteWarningFormat(std::string_view, const A&...) {}
    template <class T>
    static void WriteError(const T&) {}
    template <class... A>
    static void WriteErrorFormat(std::string_view, const A&...) {}
};

} // namespace Tarvo::Lib
