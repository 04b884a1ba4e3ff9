#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ambient {

// What one package may cost. An archive states its own sizes and a PNG its own dimensions; both are
// checked against these before anything is allocated for them.
struct PackageLimits {
    std::uint64_t maxEntryBytes = 64ull << 20;
    std::uint64_t maxPackageBytes = 256ull << 20;
    std::uint32_t maxImageWidth = 8192;
    std::uint32_t maxImageHeight = 8192;
    // Decoded RGBA of all textures together: many small PNGs of a flat colour inflate like a zip bomb.
    std::uint64_t maxTextureBytes = 512ull << 20;
};

// Every file entry of a package archive, read whole. Opening checks the archive's consistency, every
// entry name (relative, no "..", no NUL or control characters, no drive letters, no duplicates) and
// every declared size before reading, so a hostile archive fails with a PackageError naming the entry
// and nothing of it is kept.
class PackageArchive {
public:
    // A zip file, or a package's source folder (one holding manifest.json) read as it would be packed.
    // Only a regular file (a link is followed) or such a folder is read; anything else, and a path
    // holding a NUL, fails at once with a PackageError.
    static PackageArchive Open(const std::string& path, const PackageLimits& limits = {});
    // Whether Open would find a package file at `path`: a regular file, links followed, and a path
    // without NUL characters.
    static bool IsRegularFile(const std::string& path);
    // Whether `path` names a package Open would read: such a file, or a folder holding manifest.json.
    static bool IsPackagePath(const std::string& path);
    // `displayName` stands for the file in messages.
    static PackageArchive FromBytes(const std::vector<std::uint8_t>& bytes, std::string displayName,
                                    const PackageLimits& limits = {});

    const std::string& Path() const { return _path; }
    // File entries in archive order (directory entries are left out).
    const std::vector<std::string>& EntryNames() const { return _order; }
    bool Contains(std::string_view name) const;
    // Throws PackageError when the entry is missing.
    const std::vector<std::uint8_t>& Bytes(std::string_view name) const;
    std::string_view Text(std::string_view name) const;
    std::uint64_t TotalBytes() const { return _total; }

    // Why `name` may not stand in a package, or nothing when it may.
    static std::optional<std::string> CheckEntryName(std::string_view name);

private:
    friend class PackageFolder;
    // Adds an entry's declared size to `total`; throws PackageError when either is over its limit.
    static void CountEntry(const std::string& file, const std::string& name, std::uint64_t size,
                           std::uint64_t& total, const PackageLimits& limits);
    std::string _path;
    std::vector<std::string> _order;
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> _entries;
    std::uint64_t _total = 0;
};

}  // namespace ambient
