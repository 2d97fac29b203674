#pragma once
// Where the texts read the running store's text language (TextModule::StageName without a language source
// of its own). The store sits above the texts, so it fills the hook as it is made; until then no store runs,
// and the texts read "ko", the store's own default.

#include <atomic>
#include <string>

namespace Tarvo::Lib {

struct StoreLanguageHook {
    // The running store's language, "ko" when none runs; called on any thread.
    using Reader = std::string (*)();
    static inline std::atomic<Reader> reader{nullptr};
};

} // namespace Tarvo::Lib
