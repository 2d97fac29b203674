#pragma once
// A small zip reader and writer (stored and deflated entries, one central directory, no zip64, no
// encryption) on zlib. Asset bundles are zip files. Every size, offset and name is checked against the
// file before use, so a damaged, truncated or hostile archive is an error, never a crash or a file
// written outside its folder.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/SafePath.h"

namespace engine {

enum class ZipMethod : std::uint16_t { Store = 0, Deflate = 8 };

class ZipWriter {
public:
    // Adds an entry; Deflate falls back to Store when it would not save space. False (see Error) for an
    // unsafe or repeated name or an entry too big for a plain zip.
    bool Add(std::string_view name, std::string_view data, ZipMethod method = ZipMethod::Deflate);
    // The whole archive. The writer can go on taking entries afterwards.
    [[nodiscard]] std::string Finish() const;
    [[nodiscard]] const std::string& Error() const { return error_; }

private:
    struct Entry {
        std::string name;
        std::uint32_t crc;
        std::uint32_t size;
        std::uint32_t compressedSize;
        ZipMethod method;
        std::uint32_t offset;
    };
    std::vector<Entry> entries_;
    std::string body_; // local headers and data, in order
    std::string error_;
};

struct ZipData {
    std::optional<std::string> data;
    std::string error;
};

struct ZipOpen;

class ZipArchive {
public:
    struct Entry {
        std::string name;
        ZipMethod method;
        std::uint32_t crc;
        std::uint32_t size;
        std::uint32_t compressedSize;
        std::size_t dataOffset;
        [[nodiscard]] bool IsFolder() const { return !name.empty() && name.back() == '/'; }
    };

    // Reads the directory of an archive held in memory; `source` names it in errors (a path). The
    // archive keeps the bytes. Unsafe or repeated entry names refuse the whole archive.
    [[nodiscard]] static ZipOpen Open(std::string bytes, std::string source);
    // The same over bytes the caller keeps alive and unchanged for as long as the archive is used.
    [[nodiscard]] static ZipOpen OpenView(std::string_view bytes, std::string source);
    [[nodiscard]] static ZipOpen OpenFile(const std::string& path);

    [[nodiscard]] const std::vector<Entry>& Entries() const { return entries_; }
    [[nodiscard]] const std::string& Source() const { return source_; }
    [[nodiscard]] const Entry* Find(std::string_view name) const;
    // Inflates one entry and checks its length and CRC-32. An entry recorded as larger than `limit`
    // bytes is refused before it is inflated.
    [[nodiscard]] ZipData Read(const Entry& entry, std::size_t limit = SIZE_MAX) const;
    [[nodiscard]] ZipData Read(std::string_view name, std::size_t limit = SIZE_MAX) const;

    // Writes every entry under folder (created if missing). Names are checked again here, and each
    // target must lie inside folder; no folder on the way may be a symbolic link, and a file is written
    // beside its target and renamed over it, so nothing is ever written through a link. Stops at the
    // first error, which it returns (empty on success).
    [[nodiscard]] std::string ExtractAll(const std::string& folder) const;

private:
    ZipArchive() = default;
    [[nodiscard]] std::string_view Bytes() const { return borrowed_ ? *borrowed_ : std::string_view(bytes_); }
    std::string bytes_;                        // owned bytes, or
    std::optional<std::string_view> borrowed_; // the caller's
    std::string source_;
    std::vector<Entry> entries_;
};

struct ZipOpen {
    std::optional<ZipArchive> archive;
    std::string error; // names the source
};

// Reads a whole file; no data and an error naming the path when it cannot be read.
[[nodiscard]] ZipData ReadWholeFile(const std::string& path);

} // namespace engine
