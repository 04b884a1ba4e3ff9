#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/package/PackageArchive.h"
#include "engine/package/PackageError.h"

namespace ambient {

class Runtime;

// Loads a package without a window and reports every problem a load would meet: archive, manifest,
// images, records, and in each template and scene the component types, field names and types, and
// references; shaders too once the renderer registered its compiler. An archive problem stops the
// check; the others are all collected.
class PackageChecker {
public:
    // Scenes are built as a dry run in `runtime` (one is made for the check when nullptr): components
    // are constructed, but none of their hooks runs.
    static std::vector<PackageError> Check(const std::string& path, Runtime* runtime = nullptr,
                                           const PackageLimits& limits = {});
    // `file` names the bytes in messages.
    static std::vector<PackageError> CheckBytes(const std::vector<std::uint8_t>& bytes,
                                                const std::string& file, Runtime* runtime = nullptr,
                                                const PackageLimits& limits = {});
};

}  // namespace ambient
