// Package bytes opened as an archive, read into content (manifest, JSON entries, textures, shaders,
// materials, meshes) and checked against a runtime that knows the radar components, the way a load
// prepares a package before its scene replaces the running one. A bad package must fail with a
// PackageError (or a list of them); any other exception escapes and counts as a crash.
//
// With AMBIENT_FUZZ_PACKAGE_ENTRIES the input is the package's entries rather than its bytes
// ("name\0content\0name\0content..."), packed by our builder: mutations then reach the manifest,
// scene and asset readers instead of failing the archive's checksums.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/package/Package.h"
#include "engine/package/PackageArchive.h"
#include "engine/package/PackageContent.h"
#include "engine/package/PackageError.h"
#include "engine/scene/Runtime.h"
#include "fuzz/PackEntries.h"
#include "radar/RadarTypes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambient::Log::SetStderrEnabled(false);
    ambient::RegisterRadarTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ambient;
    // Small limits, so that sizes a hostile archive claims are refused quickly.
    PackageLimits limits;
    limits.maxEntryBytes = 1 << 20;
    limits.maxPackageBytes = 4 << 20;
    limits.maxImageWidth = 512;
    limits.maxImageHeight = 512;
    limits.maxTextureBytes = 4 << 20;
    std::unique_ptr<PackageContent> content;
    try {
        content = PackageContent::FromArchive(
#ifdef AMBIENT_FUZZ_PACKAGE_ENTRIES
            PackageArchive::FromBytes(fuzz::PackEntries({reinterpret_cast<const char*>(data), size}),
                                      "fuzz.ambpkg", limits),
#else
            PackageArchive::FromBytes(std::vector<std::uint8_t>(data, data + size), "fuzz.ambpkg", limits),
#endif
            limits);
    } catch (const PackageError&) {
        return 0;
    }
    Runtime runtime;
    (void)Package::Check(*content, runtime);
    return 0;
}
