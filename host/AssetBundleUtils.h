/*
 * Stateless helpers that accept a null bundle; Package is only forward-declared, so including this
 * header does not pull in the package code.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ambient {

class Package;

// Package descriptions for the log.
class AssetBundleUtils {
public:
    static std::string BundleToString(int64_t id, const Package* bundle, std::string_view bundlePath);
    static void PrintScenePathInTheBundle(int64_t id, const Package* bundle, std::string_view bundlePath);
    static void PrintObjectsInBundle(int64_t id, const Package* bundle);
};

}  // namespace ambient
