/*
 * Builds zip archives in memory, and opens, reads and unpacks them. The writer appends a local
 * record for each entry to one buffer, and finishing copies that buffer and puts the directory and
 * end record behind it. Opening goes the other way: it finds the end record, walks the directory
 * and keeps an entry list of checked offsets. Reading relies on those checks, cutting an entry's
 * bytes out directly and then testing length and checksum. Extraction reads each file entry in
 * full before it creates anything for it on disk, and walks folders by descriptor, not by path.
 */
#include "engine/assets/Zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <set>

namespace engine {

namespace {

// Signatures are stored low byte first, so this one appears in the file as "PK" followed by the
// bytes 3 and 4.
constexpr std::uint32_t kLocalSig = 0x04034b50;
constexpr std::uint32_t kCentralSig = 0x02014b50;
constexpr std::uint32_t kEndSig = 0x06054b50;
// The sizes of the fixed parts only; names, extra fields and comments follow them and are counted
// separately.
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kEndSize = 22;
constexpr std::uint16_t kVersion = 20;
// Flag bit that marks an entry's name as UTF-8.
constexpr std::uint16_t kUtf8Flag = 0x0800;
constexpr std::uint16_t kEncryptedFlag = 0x0001;
// Bundles are built to be the same bytes for the same content: every entry is dated 1980-01-01 00:00.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
// Deflate cannot expand more than about 1032 to 1; a larger claimed size is a lie (a zip bomb).
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// Zip numbers are little-endian: 0x0403 goes out as 03, then 04, whatever the byte order of the
// machine.
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The bytes go through unsigned char so that values from 0x80 up are not sign-extended. There is
// no range check here: the caller must know that at + 1 lies inside b.
std::uint16_t Get16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Starts at the highest byte and shifts down to the lowest. The caller must have checked that four
// bytes are there.
std::uint32_t Get32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

std::uint32_t Crc32(std::string_view data) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt; feed it in chunks so any size works.
    while (!data.empty()) {
        const auto n = static_cast<uInt>(std::min<std::size_t>(data.size(), 1u << 30));
        // The running value is passed back in, so the chunks give the same checksum as one pass
        // would. Empty data gives 0.
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), n);
        data.remove_prefix(n);
    }
    return static_cast<std::uint32_t>(crc);
}

// Packs everything in one call; nullopt means zlib failed, and Add then stores the data as it is.
std::optional<std::string> Deflate(std::string_view data) {
    z_stream z{};
    // Negative window bits ask for a raw deflate stream without the zlib header and trailer, which
    // is the form zip entries hold. Read passes the same value.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound gives the worst-case size, so a single Z_FINISH call has room to reach
    // Z_STREAM_END.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    // The cast loses nothing, because Add has refused data of 0xffffffff bytes or more.
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    // Taken before deflateEnd releases the stream; the buffer is then cut from its worst-case size
    // to this.
    const auto written = z.total_out;
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return {};
    out.resize(written);
    return out;
}

} // namespace

// All refusals come before body_ or entries_ is touched, so after a false the writer still holds
// just the entries added before.
bool ZipWriter::Add(std::string_view name, std::string_view data, ZipMethod method) {
    if (!IsSafeEntryName(name)) {
        error_ = "zip entry name '" + std::string(name) + "' is not a safe relative path";
        return false;
    }
    if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; })) {
        error_ = "zip entry '" + std::string(name) + "' is added twice";
        return false;
    }
    // Values of all ones are zip64 markers, which OpenView refuses. The count therefore stops at
    // 65534 and a size stays below 0xffffffff.
    if (data.size() >= 0xffffffffu || entries_.size() >= 0xfffeu || body_.size() + data.size() >= 0xfff00000u) {
        error_ = "zip entry '" + std::string(name) + "' does not fit a plain zip (4 GB, 65535 entries)";
        return false;
    }
    // The offset is the length of body_ before this entry's header is appended, so it points at
    // the local header, not at the data.
    Entry e{std::string(name),
            Crc32(data),
            static_cast<std::uint32_t>(data.size()),
            0,
            ZipMethod::Store,
            static_cast<std::uint32_t>(body_.size())};
    std::optional<std::string> packed;
    if (method == ZipMethod::Deflate) packed = Deflate(data);
    // Equal size counts as no saving. Empty data deflates to two bytes, and 2 < 0 is false, so it
    // is stored.
    const bool deflated = packed && packed->size() < data.size();
    e.method = deflated ? ZipMethod::Deflate : ZipMethod::Store;
    const std::string_view stored = deflated ? std::string_view(*packed) : data;
    e.compressedSize = static_cast<std::uint32_t>(stored.size());

    // The local header's field order and widths are fixed by the format and must add up to
    // kLocalSize, since OpenView finds the name by that distance.
    Put32(body_, kLocalSig);
    Put16(body_, kVersion);
    Put16(body_, kUtf8Flag);
    Put16(body_, static_cast<std::uint16_t>(e.method));
    // Time of day, always midnight, so that equal content gives equal bytes.
    Put16(body_, 0);
    Put16(body_, kDosDate);
    Put32(body_, e.crc);
    Put32(body_, e.compressedSize);
    Put32(body_, e.size);
    Put16(body_, static_cast<std::uint16_t>(e.name.size()));
    // No extra field, so the name is followed directly by the data.
    Put16(body_, 0);
    body_ += e.name;
    body_.append(stored.data(), stored.size());
    entries_.push_back(std::move(e));
    return true;
}

std::string ZipWriter::Finish() const {
    // Works on a copy, so body_ keeps only local records and a later Add can append to it.
    std::string out = body_;
    const auto directoryAt = static_cast<std::uint32_t>(out.size());
    for (const Entry& e : entries_) {
        Put32(out, kCentralSig);
        // The version that made the entry, then the version needed to read it.
        Put16(out, kVersion);
        Put16(out, kVersion);
        Put16(out, kUtf8Flag);
        Put16(out, static_cast<std::uint16_t>(e.method));
        Put16(out, 0);
        Put16(out, kDosDate);
        Put32(out, e.crc);
        Put32(out, e.compressedSize);
        Put32(out, e.size);
        Put16(out, static_cast<std::uint16_t>(e.name.size()));
        Put16(out, 0); // extra
        Put16(out, 0); // comment
        Put16(out, 0); // disk
        Put16(out, 0); // internal attributes
        Put32(out, 0); // external attributes
        Put32(out, e.offset);
        out += e.name;
    }
    // Measured before the end record is written, as it must cover the directory records alone. One
    // entry named "a.txt" gives 46 + 5 = 51.
    const auto directorySize = static_cast<std::uint32_t>(out.size() - directoryAt);
    Put32(out, kEndSig);
    Put16(out, 0);
    Put16(out, 0);
    // The count on this disk and the count overall; they are equal because the archive is one
    // part.
    Put16(out, static_cast<std::uint16_t>(entries_.size()));
    Put16(out, static_cast<std::uint16_t>(entries_.size()));
    Put32(out, directorySize);
    Put32(out, directoryAt);
    Put16(out, 0);
    return out;
}

ZipOpen ZipArchive::Open(std::string bytes, std::string source) {
    // The view is parsed before the bytes move. Entries hold offsets rather than pointers, so they
    // stay right after the move.
    ZipOpen opened = OpenView(bytes, std::move(source));
    if (opened.archive) {
        opened.archive->bytes_ = std::move(bytes);
        // The view must go: moving a string can change where its characters lie. With it cleared,
        // Bytes() makes a fresh view of bytes_ on each call.
        opened.archive->borrowed_ = std::nullopt;
    }
    return opened;
}

// Checks run from the outside in, and each one proves the range that the next reads rely on. A
// failure returns no archive at all, even if earlier entries were good.
ZipOpen ZipArchive::OpenView(std::string_view bytes, std::string source) {
    const auto fail = [&](const std::string& what) { return ZipOpen{std::nullopt, source + ": " + what}; };
    const std::size_t n = bytes.size();
    if (n < kEndSize) return fail("too short to be a zip file (truncated?)");
    // The end record is the last 22 bytes plus its comment; look for one whose comment ends the file.
    std::optional<std::size_t> end;
    // A comment's length is a 16-bit field, so the record starts at most 22 + 65535 bytes before
    // the end.
    const std::size_t lowest = n >= kEndSize + 0xffff ? n - kEndSize - 0xffff : 0;
    // Goes backwards from n - 22. The + 1 is undone by the decrement in the condition, which lets
    // at reach lowest, even 0, without wrapping: for n = 22 only at = 0 is tried.
    for (std::size_t at = n - kEndSize + 1; at-- > lowest;) {
        // The length test rejects a signature that merely occurs inside the comment, unless its
        // own length field also fits the end of the file.
        if (Get32(bytes, at) == kEndSig && at + kEndSize + Get16(bytes, at + 20) == n) {
            end = at;
            break;
        }
    }
    if (!end) return fail("no zip directory at the end of the file (truncated or not a zip)");
    const std::size_t e = *end;
    const std::uint16_t disk = Get16(bytes, e + 4), directoryDisk = Get16(bytes, e + 6);
    const std::uint16_t countHere = Get16(bytes, e + 8), count = Get16(bytes, e + 10);
    const std::uint32_t directorySize = Get32(bytes, e + 12), directoryAt = Get32(bytes, e + 16);
    if (disk != 0 || directoryDisk != 0 || countHere != count) return fail("multi-part zip files are not supported");
    if (count == 0xffff || directorySize == 0xffffffffu || directoryAt == 0xffffffffu)
        return fail("zip64 files are not supported");
    // Added in 64 bits, because two 32-bit values could wrap: 0xfffffff0 + 0x20 would come out as
    // 0x10 and pass.
    if (static_cast<std::uint64_t>(directoryAt) + directorySize > e)
        return fail("the zip directory lies outside the file");

    ZipArchive archive;
    std::set<std::string, std::less<>> names;
    std::size_t at = directoryAt;
    const std::size_t directoryEnd = static_cast<std::size_t>(directoryAt) + directorySize;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::string which = "zip entry " + std::to_string(i + 1);
        // The range test comes first, so Get32 and the fixed fields below stay inside the
        // directory.
        if (at + kCentralSize > directoryEnd || Get32(bytes, at) != kCentralSig)
            return fail(which + ": damaged directory record");
        const std::uint16_t flags = Get16(bytes, at + 8);
        const std::uint16_t method = Get16(bytes, at + 10);
        Entry entry;
        entry.crc = Get32(bytes, at + 16);
        entry.compressedSize = Get32(bytes, at + 20);
        entry.size = Get32(bytes, at + 24);
        const std::uint16_t nameLength = Get16(bytes, at + 28);
        // Skips the extra field and comment as well as the name, since any of the three may be
        // present.
        const std::size_t recordSize = kCentralSize + nameLength + Get16(bytes, at + 30) + Get16(bytes, at + 32);
        const std::uint32_t localAt = Get32(bytes, at + 42);
        if (at + recordSize > directoryEnd) return fail(which + ": damaged directory record");
        entry.name.assign(bytes.substr(at + kCentralSize, nameLength));
        // Moves on to the next record here; the checks below use only values already taken out.
        at += recordSize;
        const std::string named = "zip entry '" + entry.name + "'";
        if (!IsSafeEntryName(entry.name)) return fail(named + " would escape its folder; refused");
        // With two entries of one name, Find would return the first while ExtractAll would leave
        // the last on disk.
        if (!names.insert(entry.name).second) return fail(named + " appears twice");
        if (flags & kEncryptedFlag) return fail(named + " is encrypted");
        // Makes the cast below valid, and lets Read treat whatever is not Store as Deflate.
        if (method != 0 && method != 8) return fail(named + " uses compression method " + std::to_string(method));
        entry.method = static_cast<ZipMethod>(method);
        if (entry.compressedSize == 0xffffffffu || entry.size == 0xffffffffu || localAt == 0xffffffffu)
            return fail(named + ": zip64 entries are not supported");
        // Local records must lie before the directory, so directoryAt is the upper bound here and
        // for the data below.
        if (static_cast<std::uint64_t>(localAt) + kLocalSize > directoryAt || Get32(bytes, localAt) != kLocalSig)
            return fail(named + ": damaged local header");
        const std::uint16_t localNameLength = Get16(bytes, localAt + 26);
        const std::uint16_t localExtra = Get16(bytes, localAt + 28);
        // Uses the local header's own lengths, as its extra field may differ in size from the
        // directory's. With localAt 0, a five-letter name and no extra field, the data starts at
        // 35.
        entry.dataOffset = static_cast<std::size_t>(localAt) + kLocalSize + localNameLength + localExtra;
        // This is what lets Read take its substr without a range check.
        if (entry.dataOffset + entry.compressedSize > directoryAt) return fail(named + ": data lies outside the file");
        // The directory and the local header must agree on the name, so that an entry's name and
        // its data belong together.
        if (localNameLength != nameLength || bytes.substr(localAt + kLocalSize, nameLength) != entry.name)
            return fail(named + ": local header names another entry");
        if (entry.method == ZipMethod::Store && entry.size != entry.compressedSize)
            return fail(named + ": stored sizes differ");
        // The product is taken in 64 bits. The extra 1024 leaves room for very small entries: 10
        // packed bytes may claim up to 10 * 1032 + 1024 = 11344.
        if (entry.method == ZipMethod::Deflate &&
            entry.size > static_cast<std::uint64_t>(entry.compressedSize) * kMaxDeflateRatio + 1024)
            return fail(named + ": claimed size is impossible for its compressed size");
        archive.entries_.push_back(std::move(entry));
    }
    archive.borrowed_ = bytes;
    archive.source_ = std::move(source);
    return ZipOpen{std::move(archive), {}};
}

ZipOpen ZipArchive::OpenFile(const std::string& path) {
    ZipData file = ReadWholeFile(path);
    if (!file.data) return ZipOpen{std::nullopt, file.error};
    return Open(std::move(*file.data), path);
}

const ZipArchive::Entry* ZipArchive::Find(std::string_view name) const {
    // Linear search in directory order. The pointer leads into entries_, so it must not outlive
    // the archive.
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

ZipData ZipArchive::Read(std::string_view name, std::size_t limit) const {
    const Entry* e = Find(name);
    if (!e) return {std::nullopt, source_ + ": no entry '" + std::string(name) + "'"};
    return Read(*e, limit);
}

// The entry must come from this archive, because its offset and sizes were checked against these
// bytes only.
ZipData ZipArchive::Read(const Entry& entry, std::size_t limit) const {
    const auto fail = [&](const std::string& what) {
        return ZipData{std::nullopt, source_ + ": zip entry '" + entry.name + "': " + what};
    };
    if (entry.size > limit)
        return fail("its size " + std::to_string(entry.size) + " is past the " + std::to_string(limit) +
                    " bytes allowed");
    const std::string_view packed = Bytes().substr(entry.dataOffset, entry.compressedSize);
    std::string out;
    if (entry.method == ZipMethod::Store) {
        out.assign(packed);
    } else {
        // Inflated a piece at a time: what is held never passes the recorded size (nor the limit) by
        // more than one piece, whatever the data turns out to hold.
        constexpr std::size_t kPiece = 64 * 1024;
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return fail("cannot start inflating");
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
        z.avail_in = static_cast<uInt>(packed.size());
        int rc = Z_OK;
        while (rc == Z_OK) {
            // Stops once there is one byte too many, and also keeps entry.size - had below from
            // wrapping.
            if (out.size() > entry.size) break;
            const std::size_t had = out.size();
            // One byte more than recorded is allowed for, so an overlong stream shows itself. For
            // a size of 100000 the pieces are 65536 and 34465, and filling both gives 100001,
            // which is refused.
            out.resize(had + std::min<std::size_t>(kPiece, entry.size - had + 1));
            z.next_out = reinterpret_cast<Bytef*>(out.data() + had);
            z.avail_out = static_cast<uInt>(out.size() - had);
            // Input that ends too early makes no progress and returns Z_BUF_ERROR, which ends the
            // loop and is reported as damage.
            rc = inflate(&z, Z_NO_FLUSH);
            // Drops the unused tail, so out.size() is the number of bytes produced and the next
            // round appends right after them.
            out.resize(out.size() - z.avail_out);
        }
        inflateEnd(&z);
        // Tested before rc, which may still be Z_OK when the loop stopped for length; otherwise
        // this would be reported as damaged data.
        if (out.size() > entry.size) return fail("inflates to another length than recorded");
        if (rc != Z_STREAM_END) return fail("damaged compressed data");
        if (out.size() != entry.size) return fail("inflates to another length than recorded");
    }
    if (Crc32(out) != entry.crc) return fail("CRC-32 does not match (damaged)");
    return ZipData{std::move(out), {}};
}

namespace {

// A folder opened for the walk down an entry's path; closed when it goes.
struct Dir {
    int fd = -1;
    explicit Dir(int f) : fd(f) {}
    // A copy would close the same descriptor twice, and by then the number might belong to another
    // open file.
    Dir(const Dir&) = delete;
    Dir& operator=(const Dir&) = delete;
    ~Dir() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens (creating it when missing) the folder `name` inside `parent`, never following a link.
int OpenFolderIn(int parent, const std::string& name) {
    // An existing name is not an error yet: the open below decides whether it is a real folder.
    if (::mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST) return -1;
    // O_NOFOLLOW covers only the last part of a path, which is why folders are opened one name at
    // a time from the parent's descriptor.
    return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Returns an empty string on success, otherwise the system's message.
std::string WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // A write may take only part: if 4 of 10 bytes go out, the next round offers the remaining
        // 6.
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 also counts as failure, as retrying it could loop forever.
        if (n <= 0) return std::strerror(errno ? errno : EIO);
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

} // namespace

std::string ZipArchive::ExtractAll(const std::string& folder) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return folder + ": cannot create the folder: " + ec.message();
    // The folder itself is the caller's choice and may be reached through a link; nothing below it is.
    const Dir root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.fd < 0) return folder + ": cannot open the folder: " + std::strerror(errno);
    for (const Entry& e : entries_) {
        const std::string named = source_ + ": zip entry '" + e.name + "'";
        if (!IsSafeEntryName(e.name)) return named + " would escape " + folder + "; refused";
        std::vector<std::string> parts;
        // Splits at slashes: "a/b.txt" gives a and b.txt. For "a/b/" the rest is empty after the
        // last slash, so no empty part is added.
        for (std::string_view rest = e.name; !rest.empty();) {
            const auto slash = rest.find('/');
            parts.emplace_back(rest.substr(0, slash));
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        }
        // The last part is a folder to create in "a/b/" (2 folders) but a file in "a/b.txt" (1
        // folder).
        const std::size_t folders = e.IsFolder() ? parts.size() : parts.size() - 1;
        // A duplicate, because the walk closes each folder it leaves and root must stay open for
        // the next entry.
        auto dir = std::make_unique<Dir>(::dup(root.fd));
        for (std::size_t i = 0; i < folders && dir->fd >= 0; ++i) {
            const int next = OpenFolderIn(dir->fd, parts[i]);
            if (next < 0) {
                // Kept at once, since building the message could change errno.
                const int why = errno;
                return named + ": " + parts[i] +
                       (why == ELOOP || why == ENOTDIR ? " is a symbolic link or not a folder; refused"
                                                       : std::string(": ") + std::strerror(why));
            }
            // The child is already open, so the parent can be closed now.
            dir = std::make_unique<Dir>(next);
        }
        // Reached with a bad descriptor only when dup failed, as a failed folder open has returned
        // above.
        if (dir->fd < 0) return named + ": " + std::strerror(errno);
        if (e.IsFolder()) continue;
        // Length and checksum are verified before a file is created, so a damaged entry leaves an
        // existing target as it was. Files from earlier entries stay.
        ZipData data = Read(e);
        if (!data.data) return data.error;
        // Written beside the target and renamed over it: a link in the target's place is replaced, not followed.
        const std::string& leaf = parts.back();
        // In the same folder as the target, so the rename stays within one file system. Process
        // 123 writes "a.txt" as ".a.txt.part-123".
        const std::string temp = "." + leaf + ".part-" + std::to_string(::getpid());
        ::unlinkat(dir->fd, temp.c_str(), 0);
        // O_EXCL refuses a name that has reappeared since the unlink.
        const int fd = ::openat(dir->fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return named + ": cannot write " + folder + "/" + e.name + ": " + std::strerror(errno);
        std::string failed = WriteAll(fd, *data.data);
        // close can report a write error that came late; an earlier failure keeps its own message.
        if (::close(fd) != 0 && failed.empty()) failed = std::strerror(errno);
        // Renames only after a complete write and close, so the target name never shows a
        // half-written file.
        if (failed.empty() && ::renameat(dir->fd, temp.c_str(), dir->fd, leaf.c_str()) != 0)
            failed = std::strerror(errno);
        if (!failed.empty()) {
            ::unlinkat(dir->fd, temp.c_str(), 0);
            return named + ": cannot write " + folder + "/" + e.name + ": " + failed;
        }
    }
    return {};
}

ZipData ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, path + ": cannot open: " + std::strerror(errno)};
    // In blocks, not a character at a time: bundles and templates are read on the way to the first spin.
    std::string data;
    std::error_code ec;
    // The size only reserves memory. If it is unknown or changes meanwhile, the loop below still
    // decides how much is read.
    if (const auto size = std::filesystem::file_size(path, ec); !ec) data.reserve(static_cast<std::size_t>(size));
    // A 70000-byte file gives one full block of 65536, then a failed read that still delivered
    // 4464 bytes, which is why gcount is tested too.
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0) data.append(block, static_cast<std::size_t>(in.gcount()));
    // Reaching the end sets the fail bit but not the bad bit, so only a real read error lands
    // here.
    if (in.bad()) return {std::nullopt, path + ": cannot read"};
    return {std::move(data), {}};
}

} // namespace engine
