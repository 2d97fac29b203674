#include "core/util/CipherKey.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"

#include <algorithm>

namespace Tarvo::Lib {

bool CipherKey::IsValid(std::string_view key) {
    return key.size() == kLength &&
           std::all_of(key.begin(), key.end(), [](char ch) { return ch >= 0x20 && ch <= 0x7E; });
}

std::optional<CipherKey> CipherKey::FromSettings() {
    auto key = engine::Settings::Get(kSetting);
    if (!key || key->empty()) {
        engine::Log::Error("no cipher key: setting crypt_key is not set; local files cannot be enciphered or read");
        return std::nullopt;
    }
    if (!IsValid(*key)) {
        engine::Log::Error("cipher key: setting crypt_key must hold 32 one-byte characters (holds " +
                           std::to_string(key->size()) + " bytes)");
        return std::nullopt;
    }
    return CipherKey(std::move(*key));
}

} // namespace Tarvo::Lib
