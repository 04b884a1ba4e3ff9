/*
 * Turns a package into log text: one line with its name and scene paths, then one line for each
 * asset.
 */
#include "host/AssetBundleUtils.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/Log.h"
#include "engine/package/Package.h"

namespace ambient {

std::string AssetBundleUtils::BundleToString(int64_t id, const Package* bundle, std::string_view bundlePath) {
    // Null has to be caught before the format arguments below dereference the bundle. GameManager
    // passes null here when it holds no package, and the text then reads NULL.
    if (!bundle) return "NULL";
    return fmt::format("AssetBundle {0} '{1}' from {2} has '{3}'", id, bundle->Name(), bundlePath,
                       fmt::join(bundle->GetAllScenePaths(), ","));
}

void AssetBundleUtils::PrintScenePathInTheBundle(int64_t id, const Package* bundle,
                                                 std::string_view bundlePath) {
    Log::Info(BundleToString(id, bundle, bundlePath));
}

void AssetBundleUtils::PrintObjectsInBundle(int64_t id, const Package* bundle) {
    Log::Info("#");
    // A null bundle still leaves the "#" line in the log, with no assets after it.
    if (!bundle) return;
    for (const std::string& name : bundle->GetAllAssetNames()) Log::Info(fmt::format("{0},{1}", id, name));
}

}  // namespace ambient
