#include "engine/package/PackageChecker.h"

#include "engine/package/Package.h"
#include "engine/package/PackageContent.h"
#include "engine/package/PackageManager.h"

namespace ambient {

namespace {
std::vector<PackageError> CheckContent(const PackageContent& content) {
    std::vector<PackageError> problems = Package::Check(content);
    const RenderAssetHooks& hooks = PackageManager::RenderHooks();
    if (hooks.compileShader)
        for (const ShaderSource& s : content.shaders) {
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

std::vector<PackageError> PackageChecker::Check(const std::string& path, const PackageLimits& limits) {
    try {
        return CheckContent(*PackageContent::Read(path, limits));
    } catch (const PackageError& e) {
        return {e};
    }
}

std::vector<PackageError> PackageChecker::CheckBytes(const std::vector<std::uint8_t>& bytes,
                                                     const std::string& file, const PackageLimits& limits) {
    try {
        return CheckContent(
            *PackageContent::FromArchive(PackageArchive::FromBytes(bytes, file, limits), limits));
    } catch (const PackageError& e) {
        return {e};
    }
}

}  // namespace ambient
