#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/package/PackageArchive.h"
#include "engine/package/PackageError.h"

namespace ambient {

// Loads a package without a window and reports every problem a load would meet: archive, manifest,
// images, and in each scene the component types, field names and types, and references. An archive
// problem stops the check; scene problems are all collected.
class PackageChecker {
public:
    static std::vector<PackageError> Check(const std::string& path, const PackageLimits& limits = {});
    // `file` names the bytes in messages.
    static std::vector<PackageError> CheckBytes(const std::vector<std::uint8_t>& bytes,
                                                const std::string& file, const PackageLimits& limits = {});
};

}  // namespace ambient
