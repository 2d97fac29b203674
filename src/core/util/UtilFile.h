#pragma once
// Enciphered text documents under the persistent data folder: the local copy of the game data and the
// offline copies of stage data. A file is one Base64 text of the document enciphered with the message
// cipher (AES-128-CBC, PKCS7, key and vector from the setting "crypt_key"): the form the copies already on
// players' devices are stored in, which a new build must still read.
//
// Names are the game's own ("<persistent>\Games\gdata", "Games/gdata"): relative to the persistent folder
// or inside it, with "\" read as a folder separator. A name that would leave the folder is refused.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Tarvo::Lib {

class UtilFile {
public:
    enum class SaveResult {
        Written, // the file now holds the enciphered content
        Kept,    // the file existed and overwrite was false: left byte for byte as it was
        Failed,  // refused name, no cipher, or the write failed: any old file is left as it was (logged)
    };

    // Creates the folder part when missing. The new text goes to a temporary file that replaces the old
    // one only once it is fully written, so a failed write or a killed process never leaves a half file.
    static SaveResult SaveFile(std::string_view content, std::string_view filename, bool overwrite);
    // "" for a missing file, a refused name, or a text that does not decipher.
    [[nodiscard]] static std::string LoadFile(std::string_view filename);
    // Whether the named file exists, with the same reading of the name as SaveFile and LoadFile.
    [[nodiscard]] static bool Exists(std::string_view filename);

    // The file a name stands for, or nullopt (logged) when it would lie outside the persistent folder.
    [[nodiscard]] static std::optional<std::filesystem::path> Resolve(std::string_view filename);

    // Writes beside the file a zip archive "<name>.zip" holding the file as its one entry (replacing an
    // older archive). The entry is named by the file's own name, never by a path, so unpacking it cannot
    // write outside a folder. False (logged) when the file is missing or the archive cannot be written.
    static bool ZipFile(std::string_view filename);

    // The text and its cipher, shared with the offline copies' readers.
    [[nodiscard]] static std::optional<std::string> Encrypt(std::string_view plain);
    [[nodiscard]] static std::optional<std::string> Decrypt(std::string_view base64);
};

} // namespace Tarvo::Lib
