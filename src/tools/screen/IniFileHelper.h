#pragma once
// Profile files in INI form: "[section]" lines and "key=value" lines below them. Sections and keys match
// without regard to case, values are taken as written (spaces around the key and the value dropped).
// Every call reads or rewrites the whole file; a rewrite goes through a temporary file, so a failed
// write keeps the older profile whole.

#include <optional>
#include <string>
#include <vector>

namespace Tarvo::Tool {

class IniFileHelper {
public:
    IniFileHelper() = delete;

    // The buffer the reads fill, shared by every call: it starts at 512 characters and only doubles.
    [[nodiscard]] static std::size_t capacity();

    // The key's value (at most capacity() - 1 characters), or `defaultValue` when the key is missing.
    [[nodiscard]] static std::string ReadValue(const std::string& section, const std::string& key,
                                               const std::string& filePath, const std::string& defaultValue);
    // Writes the key, making the file and the section when needed.
    [[nodiscard]] static bool WriteValue(const std::string& section, const std::string& key, const std::string& value,
                                         const std::string& filePath);
    [[nodiscard]] static bool DeleteKey(const std::string& section, const std::string& key,
                                        const std::string& filePath);
    [[nodiscard]] static bool DeleteSection(const std::string& section, const std::string& filePath);

    // Names of the sections, or of a section's keys, empty entries dropped; nothing when there are none.
    [[nodiscard]] static std::optional<std::vector<std::string>> ReadSections(const std::string& filePath);
    [[nodiscard]] static std::optional<std::vector<std::string>> ReadKeys(const std::string& section,
                                                                          const std::string& filePath);
    // A section's lines as "key=value", empty entries kept; nothing when the section is empty.
    [[nodiscard]] static std::optional<std::vector<std::string>> ReadKeyValuePairs(const std::string& section,
                                                                                   const std::string& filePath);
};

} // namespace Tarvo::Tool
