#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/package/PackageArchive.h"

namespace ambient {

// A package's source folder read as the package built from it: every regular file under the folder,
// named by its path relative to it with '/' separators, in name order. The builder packs exactly
// these entries and the loader reads a folder through them, so a folder and its zip load alike.
// Names get the archive's checks; a symlink may only lead to a regular file inside the folder; any
// other kind of file (fifo, socket, device, linked folder, dangling link) is refused rather than
// skipped, so nothing the author put there silently goes missing. Sizes are checked against the
// limits before a byte is read.
class PackageFolder {
public:
    struct Entry {
        std::string name;
        std::filesystem::path file;
        std::uint64_t size = 0;
    };

    // Throws PackageError naming the folder and the entry.
    static std::vector<Entry> List(const std::filesystem::path& dir, const PackageLimits& limits = {});
    // Throws PackageError when the file changed size since it was listed or cannot be read.
    static std::vector<std::uint8_t> ReadEntry(const std::filesystem::path& dir, const Entry& entry);
    // The folder as an archive in memory.
    static PackageArchive Read(const std::filesystem::path& dir, const PackageLimits& limits = {});
};

}  // namespace ambient
