#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ambient {

// Writes a package archive. Entries are stored in name order with a fixed timestamp, so packing the
// same content twice gives the same bytes.
class PackageBuilder {
public:
    // Throws std::invalid_argument for a name a package may not hold or that was added before.
    void Add(std::string entryName, std::vector<std::uint8_t> data);
    void AddText(std::string entryName, std::string_view text);
    // Every file of the folder as PackageFolder lists it; throws PackageError for what it refuses.
    void AddDirectory(const std::filesystem::path& dir);

    bool Contains(std::string_view entryName) const { return _entries.count(std::string(entryName)) != 0; }
    std::vector<std::uint8_t> Build() const;
    // Written to a temporary file beside `path` and renamed into place, so a failed write leaves
    // any previous package intact.
    void Write(const std::filesystem::path& path) const;

private:
    std::map<std::string, std::vector<std::uint8_t>> _entries;
};

}  // namespace ambient
