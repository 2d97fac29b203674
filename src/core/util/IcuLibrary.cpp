#include "core/util/IcuLibrary.h"

#include <unicode/uvernum.h>

#include <dlfcn.h>

namespace Tarvo::Lib {

namespace {

// ICU's names carry its version ("uloc_getLanguage_72"): the headers rename every entry point, so
// the name as it stands after that renaming is the one to look up.
#define TARVO_ICU_NAME2(x) #x
#define TARVO_ICU_NAME(x) TARVO_ICU_NAME2(x)

constexpr const char* kCommonFile = "libicuuc.so." TARVO_ICU_NAME(U_ICU_VERSION_MAJOR_NUM);
constexpr const char* kFormattingFile = "libicui18n.so." TARVO_ICU_NAME(U_ICU_VERSION_MAJOR_NUM);

engine::Result<void*> OpenFile(const char* file) {
    void* handle = ::dlopen(file, RTLD_NOW | RTLD_GLOBAL);
    if (handle) return handle;
    const char* why = ::dlerror();
    return engine::Error{std::string("cannot load ") + file + ": " + (why ? why : "not found")};
}

template <class Fn>
void Resolve(void* handle, const char* name, Fn& out, std::string& missing) {
    if (!missing.empty()) return;
    if (void* symbol = ::dlsym(handle, name)) out = reinterpret_cast<Fn>(symbol);
    else missing = name;
}

struct LoadState {
    engine::Result<IcuLibrary> lib;
    std::string error;
};

const LoadState& Shared() {
    static const LoadState state = [] {
        LoadState s{IcuLibrary::Open(kCommonFile, kFormattingFile), {}};
        if (!s.lib) s.error = s.lib.error();
        return s;
    }();
    return state;
}

} // namespace

engine::Result<IcuLibrary> IcuLibrary::Open(const char* common, const char* formatting) {
    auto uc = OpenFile(common);
    if (!uc) return engine::Error{uc.error()};
    IcuLibrary lib;
    std::string missing;
    Resolve(*uc, TARVO_ICU_NAME(uloc_forLanguageTag), lib.forLanguageTag, missing);
    Resolve(*uc, TARVO_ICU_NAME(uloc_toLanguageTag), lib.toLanguageTag, missing);
    Resolve(*uc, TARVO_ICU_NAME(uloc_getLanguage), lib.getLanguage, missing);
    Resolve(*uc, TARVO_ICU_NAME(uloc_setKeywordValue), lib.setKeywordValue, missing);
    Resolve(*uc, TARVO_ICU_NAME(uloc_countAvailable), lib.countAvailable, missing);
    Resolve(*uc, TARVO_ICU_NAME(uloc_getAvailable), lib.getAvailable, missing);
    Resolve(*uc, TARVO_ICU_NAME(u_strToUTF8), lib.strToUTF8, missing);
    if (!missing.empty()) {
        ::dlclose(*uc);
        return engine::Error{std::string(common) + " has no " + missing};
    }
    auto i18n = OpenFile(formatting);
    if (!i18n) {
        ::dlclose(*uc);
        return engine::Error{i18n.error()};
    }
    Resolve(*i18n, TARVO_ICU_NAME(unum_open), lib.numOpen, missing);
    Resolve(*i18n, TARVO_ICU_NAME(unum_close), lib.numClose, missing);
    Resolve(*i18n, TARVO_ICU_NAME(unum_getSymbol), lib.numGetSymbol, missing);
    Resolve(*i18n, TARVO_ICU_NAME(unum_getAttribute), lib.numGetAttribute, missing);
    Resolve(*i18n, TARVO_ICU_NAME(unum_toPattern), lib.numToPattern, missing);
    if (!missing.empty()) {
        ::dlclose(*i18n);
        ::dlclose(*uc);
        return engine::Error{std::string(formatting) + " has no " + missing};
    }
    return lib; // both stay open: the entry points are used until the process ends
}

#undef TARVO_ICU_NAME
#undef TARVO_ICU_NAME2

const IcuLibrary* IcuLibrary::Get() {
    const LoadState& s = Shared();
    return s.lib ? &*s.lib : nullptr;
}

const std::string& IcuLibrary::LoadError() { return Shared().error; }

} // namespace Tarvo::Lib
