/*
 * Turns a package, from a path or from bytes, into a list of problems. Both entry points read it
 * into a PackageContent and pass that to one shared check, which adds shader compile failures to
 * what Package::Check finds. A PackageError thrown while reading becomes the only item in the
 * list.
 */
#include "engine/package/PackageChecker.h"

#include "engine/package/Package.h"
#include "engine/package/PackageContent.h"
#include "engine/package/PackageManager.h"
#include "engine/scene/Runtime.h"

namespace ambient {

namespace {
std::vector<PackageError> CheckContent(const PackageContent& content, Runtime* runtime) {
    // Declared outside the branch so that a runtime made here outlives the checks using it.
    std::unique_ptr<Runtime> scratch;
    if (!runtime) {
        scratch = std::make_unique<Runtime>();
        runtime = scratch.get();
    }
    std::vector<PackageError> problems = Package::Check(content, *runtime);
    const RenderAssetHooks& hooks = PackageManager::RenderHooks();
    // Without a registered compiler the shaders are skipped, so an empty result then says nothing
    // about them.
    if (hooks.compileShader)
        for (const ShaderSource& s : content.shaders) {
            // An empty log means the shader compiled.
            const std::string log = hooks.compileShader(s);
            if (!log.empty()) {
                const AssetEntry* a = content.manifest.FindAsset(s.name);
                problems.emplace_back(content.file, a ? a->vertex + " + " + a->fragment : s.name,
                                      "shader '" + s.name + "' does not compile: " + log);
            }
        }
    return problems;
}
}  // namespace

std::vector<PackageError> PackageChecker::Check(const std::string& path, Runtime* runtime,
                                                const PackageLimits& limits) {
    try {
        return CheckContent(*PackageContent::Read(path, limits), runtime);
    } catch (const PackageError& e) {
        return {e};
    }
}

std::vector<PackageError> PackageChecker::CheckBytes(const std::vector<std::uint8_t>& bytes,
                                                     const std::string& file, Runtime* runtime,
                                                     const PackageLimits& limits) {
    // Only PackageError becomes a result; other exceptions reach the caller.
    try {
        return CheckContent(
            *PackageContent::FromArchive(PackageArchive::FromBytes(bytes, file, limits), limits), runtime);
    } catch (const PackageError& e) {
        return {e};
    }
}

}  // namespace ambient
