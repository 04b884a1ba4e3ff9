/*
 * Reads a package from disk or memory into named blocks of bytes, or throws PackageError. Open
 * judges the path by its descriptor, hands a directory to PackageFolder and reads a regular file
 * whole for FromBytes. FromBytes works in passes: the names as stored, then the declared sizes
 * against the limits, then the data, so a bad name or size ends the load before anything is
 * inflated. The raw names and libzip's entries are matched by index throughout. Contains, Bytes
 * and Text then serve the copies held in memory.
 */
#include "engine/package/PackageArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

#include <fmt/format.h>

#include "engine/package/PackageError.h"
#include "engine/package/PackageFolder.h"

namespace ambient {

namespace {

// Shifting by 20 divides by 1048576 and rounds down, so 1572864 bytes read as "1 MB".
std::string Mb(std::uint64_t bytes) {
    return fmt::format("{} MB", bytes >> 20);
}

// The low byte comes first, whatever the host's byte order: the bytes 34 12 give 0x1234.
std::uint32_t Le16(const std::uint8_t* p) {
    return p[0] | (p[1] << 8);
}
std::uint32_t Le32(const std::uint8_t* p) {
    // Each byte is widened before the shift, since one promoted to int and shifted by 24 could
    // reach the sign bit.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// libzip replaces a NUL inside a stored name by a space, so "a\0../x" would pass any check made on
// its names. The central directory is read here for the names exactly as stored.
std::vector<std::string> RawCentralDirectoryNames(const std::vector<std::uint8_t>& data,
                                                  const std::string& file) {
    const size_t eocdSize = 22;
    if (data.size() < eocdSize) throw PackageError(file, {}, "not a zip archive (or truncated)");
    // The end record is 22 bytes plus a comment of at most 65535, so it starts within the last
    // 65557 bytes. In a file of 100000 bytes the search runs from 99978 down to 34443.
    const size_t lowest = data.size() > eocdSize + 0xFFFF ? data.size() - eocdSize - 0xFFFF : 0;
    size_t at = data.size() - eocdSize;
    for (;;) {
        if (Le32(&data[at]) == 0x06054b50u) break;
        // Tested before the decrement, so the unsigned index cannot wrap below 0.
        if (at == lowest) throw PackageError(file, {}, "not a zip archive (or truncated)");
        --at;
    }
    const std::uint8_t* eocd = &data[at];
    const std::uint32_t count = Le16(eocd + 10);
    const std::uint64_t size = Le32(eocd + 12);
    const std::uint64_t offset = Le32(eocd + 16);
    // All ones in one of these fields means that the real value is in a ZIP64 record, which is not
    // read here.
    if (count == 0xFFFF || size == 0xFFFFFFFFu || offset == 0xFFFFFFFFu)
        throw PackageError(file, {}, "ZIP64 archives are not supported");
    // Both values come from 32-bit fields, so the 64-bit sum cannot overflow. The directory must
    // end at or before the end record, which keeps the loop below inside the data.
    if (offset + size > at)
        throw PackageError(file, {}, "central directory lies outside the file (truncated?)");
    std::vector<std::string> names;
    size_t p = offset;
    const size_t end = offset + size;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The fixed 46 bytes are known to fit before the signature and lengths in them are read;
        // the variable parts are tested in turn before the name is copied.
        if (p + 46 > end || Le32(&data[p]) != 0x02014b50u)
            throw PackageError(file, {}, "central directory is damaged");
        const size_t nameLen = Le16(&data[p + 28]), extraLen = Le16(&data[p + 30]),
                     commentLen = Le16(&data[p + 32]);
        if (p + 46 + nameLen + extraLen + commentLen > end)
            throw PackageError(file, {}, "central directory is damaged");
        names.emplace_back(reinterpret_cast<const char*>(&data[p + 46]), nameLen);
        p += 46 + nameLen + extraLen + commentLen;
    }
    return names;
}

// Makes a refused name fit for an error message: a NUL becomes the four characters \x00. Bytes
// from 0x80 up pass unchanged, so UTF-8 names stay readable.
std::string Printable(std::string_view name) {
    std::string s;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f)
            s += fmt::format("\\x{:02x}", c);
        else
            s += char(c);
    }
    return s;
}

// Closes the descriptor when Open returns or throws; the negative value of a failed open is left
// alone.
struct FileDescriptor {
    int value;
    ~FileDescriptor() {
        if (value >= 0) ::close(value);
    }
};

struct ZipCloser {
    // zip_discard frees the archive without writing anything back, unlike zip_close.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

// Returns the reason a name is refused, or nullopt when it is acceptable.
std::optional<std::string> PackageArchive::CheckEntryName(std::string_view name) {
    if (name.empty()) return "empty entry name";
    // Read as unsigned, so UTF-8 bytes from 0x80 up are not negative and do not count as control
    // characters.
    for (unsigned char c : name) {
        if (c == 0) return "entry name contains a NUL character";
        if (c < 0x20 || c == 0x7f) return "entry name contains a control character";
    }
    if (name.find('\\') != std::string_view::npos) return "entry name contains a backslash";
    if (name.front() == '/') return "entry name is an absolute path";
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return "entry name starts with a drive letter";
    std::string_view rest = name;
    // Otherwise "scenes/" would be refused for an empty last component. Only one slash is dropped,
    // so "scenes//" still fails.
    if (rest.back() == '/') rest.remove_suffix(1);  // a directory entry
    while (true) {
        const size_t slash = rest.find('/');
        // With no slash left, substr takes the whole remainder. Whole components are compared, so
        // "a/../b" is refused at its second one while "a..b" passes.
        const std::string_view part = rest.substr(0, slash);
        if (part == "..") return "entry name climbs out of the package with ..";
        if (part.empty() || part == ".") return "entry name has an empty or '.' component";
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return std::nullopt;
}

// The caller keeps total across calls, starting at 0. With a package limit of 100 bytes, entries
// of 60 and 50 may each pass the entry limit, but the second brings total to 110 and throws.
void PackageArchive::CountEntry(const std::string& file, const std::string& name, std::uint64_t size,
                                std::uint64_t& total, const PackageLimits& limits) {
    if (size > limits.maxEntryBytes)
        throw PackageError(
            file, name,
            fmt::format("declares {} bytes, over the entry limit of {}", size, Mb(limits.maxEntryBytes)));
    total += size;
    if (total > limits.maxPackageBytes)
        throw PackageError(
            file, name,
            fmt::format("entries declare more than the package limit of {}", Mb(limits.maxPackageBytes)));
}

// stat follows symbolic links, so a link to a regular file counts as one.
bool PackageArchive::IsRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && path.find('\0') == std::string::npos && ::stat(path.c_str(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

// Looks only at what kind of thing the path names; Open can still refuse a path accepted here, for
// instance over its size or contents.
bool PackageArchive::IsPackagePath(const std::string& path) {
    if (IsRegularFile(path)) return true;
    struct stat st;
    return !path.empty() && path.find('\0') == std::string::npos && ::stat(path.c_str(), &st) == 0 &&
           S_ISDIR(st.st_mode) && IsRegularFile((std::filesystem::path(path) / "manifest.json").string());
}

PackageArchive PackageArchive::Open(const std::string& path, const PackageLimits& limits) {
    // The C library would read the path only up to a NUL and open another file than the one named.
    if (path.empty() || path.find('\0') != std::string::npos) throw PackageError(path, {}, "file not found");
    // Non-blocking, so that opening a FIFO cannot wait for a writer; what was opened is judged by the
    // descriptor, so nothing can be swapped in between a check and the open.
    FileDescriptor fd{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (fd.value < 0) {
        // Saved at once, because later calls may overwrite errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR || error == ELOOP)
            throw PackageError(path, {}, "file not found");
        throw PackageError(path, {}, std::string("cannot open the file: ") + std::strerror(error));
    }
    struct stat st;
    if (::fstat(fd.value, &st) != 0) throw PackageError(path, {}, "cannot read the file");
    if (S_ISDIR(st.st_mode)) {
        const std::filesystem::path manifest = std::filesystem::path(path) / "manifest.json";
        if (!IsRegularFile(manifest.string()))
            throw PackageError(path, {}, "is a directory without manifest.json, not a package");
        return PackageFolder::Read(path, limits);
    }
    if (!S_ISREG(st.st_mode))
        throw PackageError(path, {}, "is not a regular file (a FIFO, device or socket), not a package file");
    if (st.st_size < 0) throw PackageError(path, {}, "cannot read the file");
    // Checked before the buffer is allocated, so its size is bounded by the limit.
    if (std::uint64_t(st.st_size) > limits.maxPackageBytes)
        throw PackageError(path, {},
                           fmt::format("file is over the package limit of {}", Mb(limits.maxPackageBytes)));
    std::vector<std::uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        // One read may return less than asked, so the loop goes on from got. A call interrupted by
        // a signal is repeated; 0 means the file ended before the size fstat gave, which counts as
        // a failure.
        const ssize_t n = ::read(fd.value, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw PackageError(path, {}, "cannot read the file");
        got += size_t(n);
    }
    return FromBytes(bytes, path, limits);
}

PackageArchive PackageArchive::FromBytes(const std::vector<std::uint8_t>& bytes, std::string displayName,
                                         const PackageLimits& limits) {
    const std::string& file = displayName;
    // Names are judged as stored, before libzip sees the archive.
    const std::vector<std::string> raw = RawCentralDirectoryNames(bytes, file);
    std::set<std::string, std::less<>> seen;
    for (const std::string& name : raw) {
        if (auto problem = CheckEntryName(name)) throw PackageError(file, Printable(name), *problem);
        // Names are compared byte for byte, so two that differ only in case are not duplicates.
        if (!seen.insert(name).second) throw PackageError(file, name, "duplicate entry");
    }

    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads from bytes directly, so it must
    // outlive the archive, as it does in this method.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw PackageError(file, {}, "cannot read the archive: " + why);
    }
    // On success the archive takes over the source. On failure the source still belongs to this
    // method, which is why only that branch frees it.
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip) {
        const int code = zip_error_code_zip(&error);
        // Copied out before zip_error_fini, which releases the text.
        std::string why = zip_error_strerror(&error);
        zip_source_free(source);
        zip_error_fini(&error);
        if (code == ZIP_ER_NOZIP) throw PackageError(file, {}, "not a zip archive (or truncated)");
        if (code == ZIP_ER_INCONS)
            throw PackageError(file, {}, "archive is inconsistent (truncated or damaged)");
        throw PackageError(file, {}, "cannot open the archive: " + why);
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    // From here on index i must mean the same entry in raw and in libzip, so differing counts are
    // refused.
    if (count < 0 || std::uint64_t(count) != raw.size())
        throw PackageError(file, {}, "central directory is damaged");

    // Every size is checked before the first byte is inflated.
    std::vector<std::uint64_t> sizes(raw.size(), 0);
    std::uint64_t total = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        const std::string& name = raw[i];
        // CheckEntryName has refused empty names, so back() is valid. Directory entries are
        // skipped here and in the pass below, so they are neither counted nor stored.
        if (name.back() == '/') continue;
        zip_stat_t st;
        zip_stat_init(&st);
        // libzip marks in valid which fields it filled, so the size is used only when its bit is
        // set.
        if (zip_stat_index(zip.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw PackageError(file, name, "cannot read the entry's size");
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            throw PackageError(file, name, "encrypted entries are not supported");
        CountEntry(file, name, st.size, total, limits);
        sizes[i] = st.size;
    }

    PackageArchive archive;
    archive._path = file;
    archive._total = total;
    for (size_t i = 0; i < raw.size(); ++i) {
        const std::string& name = raw[i];
        if (name.back() == '/') continue;
        std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(zip.get(), i, 0));
        if (!entry)
            throw PackageError(file, name, std::string("cannot open the entry: ") + zip_strerror(zip.get()));
        // Allocated from the declared size, which CountEntry has already held to the limits.
        std::vector<std::uint8_t> data(sizes[i]);
        std::uint64_t got = 0;
        while (got < sizes[i]) {
            const zip_int64_t n = zip_fread(entry.get(), data.data() + got, sizes[i] - got);
            if (n < 0)
                throw PackageError(file, name,
                                   std::string("cannot read the entry: ") + zip_file_strerror(entry.get()));
            // The data ended early; the comparison after the loop reports it.
            if (n == 0) break;
            got += std::uint64_t(n);
        }
        if (got != sizes[i]) throw PackageError(file, name, "entry is shorter than it declares (truncated?)");
        // One more read reaches the end of the entry, where libzip checks its CRC.
        std::uint8_t extra;
        const zip_int64_t tail = zip_fread(entry.get(), &extra, 1);
        if (tail < 0)
            throw PackageError(file, name,
                               std::string("entry is damaged: ") + zip_file_strerror(entry.get()));
        if (tail > 0) throw PackageError(file, name, "entry holds more data than it declares");
        // Keeps the names in the order of the archive's directory.
        archive._order.push_back(name);
        archive._entries.emplace(name, std::move(data));
    }
    return archive;
}

bool PackageArchive::Contains(std::string_view name) const {
    return _entries.find(name) != _entries.end();
}

// The reference points into this archive and must not be used after it is gone. A missing name
// throws, so callers unsure of one ask Contains first.
const std::vector<std::uint8_t>& PackageArchive::Bytes(std::string_view name) const {
    auto it = _entries.find(name);
    if (it == _entries.end()) throw PackageError(_path, std::string(name), "entry is missing");
    return it->second;
}

// A view of the same bytes, with no copy and no terminating NUL; it lasts as long as the entry
// does, and a missing name throws through Bytes.
std::string_view PackageArchive::Text(std::string_view name) const {
    const auto& b = Bytes(name);
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

}  // namespace ambient
