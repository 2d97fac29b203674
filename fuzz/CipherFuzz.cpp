// Enciphered local files (the game data copy, the stage data copies): deciphered and read as the
// documents they hold. Whatever deciphers must encipher back to a text that deciphers the same.

#include "FuzzSupport.h"

#include "core/json/JsonFields.h"
#include "core/records/user/User.h"
#include "core/util/UtilFile.h"
#include "engine/base/Settings.h"
#include "server_link/web/Crypt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Setup();
    static const bool keyed = [] {
        engine::Settings::Set("crypt_key", "9uw90zgkasi0f3rnburqge3rq3h77dyc");
        return true;
    }();
    (void)keyed;
    const std::string_view text = fuzzsupport::Text(data, size);
    (void)Tarvo::Lib::Crypt::decryptAES128(text);
    (void)Tarvo::Lib::Crypt::decryptAES256(text);
    if (const auto plain = Tarvo::Lib::UtilFile::Decrypt(text)) {
        if (const auto doc = Tarvo::Lib::JsonFields::ParseText(*plain)) (void)Tarvo::Lib::ReadUserAnyForm(*doc);
        const auto again = Tarvo::Lib::UtilFile::Encrypt(*plain);
        if (!again || Tarvo::Lib::UtilFile::Decrypt(*again) != plain)
            fuzzsupport::Broken("a deciphered text does not survive its own cipher");
    }
    // The input as a plain text: its cipher must come back to it.
    if (const auto sealed = Tarvo::Lib::UtilFile::Encrypt(text);
        !sealed || Tarvo::Lib::UtilFile::Decrypt(*sealed) != text)
        fuzzsupport::Broken("a text does not survive its own cipher");
    return 0;
}
