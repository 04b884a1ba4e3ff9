#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/package/PackageArchive.h"
#include "engine/package/RenderAssetHooks.h"

namespace ambient {

class Package;
class PackageLoadOperation;
class Runtime;

// Every package held in memory for one runtime. Loads run on worker threads and complete on the main
// thread (when their operation is polled, or in Poll). Two packages of the same name cannot be loaded
// at once.
class PackageManager {
public:
    explicit PackageManager(Runtime& runtime);
    ~PackageManager();
    PackageManager(const PackageManager&) = delete;
    PackageManager& operator=(const PackageManager&) = delete;

    // The current runtime's manager (the most recently made one of it that still exists). A manager
    // goes before its runtime.
    static PackageManager* Current();

    Runtime& GetRuntime() const { return *_runtime; }
    void SetLimits(const PackageLimits& limits) { _limits = limits; }
    const PackageLimits& Limits() const { return _limits; }

    std::shared_ptr<PackageLoadOperation> LoadFromFileAsync(const std::string& path);
    // The same, waiting here; throws PackageError.
    std::shared_ptr<Package> LoadFromFile(const std::string& path);
    // Completes every load whose worker has finished.
    void Poll();

    std::vector<std::shared_ptr<Package>> GetAllLoadedPackages() const { return _packages; }
    void UnloadAllPackages(bool unloadAllLoadedObjects);
    // Releases what packages unloaded without their objects left behind and nothing uses any more.
    void ClearCache();
    // The text asset of that name in the loaded packages, searched in load order: the built-in text
    // resources a scene reads by name. nullopt when none holds it.
    std::optional<std::string_view> FindText(std::string_view name) const;
    // The loaded package that lists this scene path.
    Package* FindScenePackage(std::string_view scenePath) const;

    // The renderer's hooks, for every manager.
    static void SetRenderHooks(RenderAssetHooks hooks);
    static const RenderAssetHooks& RenderHooks();

private:
    friend class Package;
    friend class PackageLoadOperation;
    // Drops the package from the list; the caller holds the returned reference until it is done.
    std::shared_ptr<Package> Forget(Package& package);
    void Retain(std::shared_ptr<void> assets) { _retained.push_back(std::move(assets)); }
    // Main-thread completion; throws PackageError.
    std::shared_ptr<Package> Complete(std::unique_ptr<struct PackageContent> content);

    Runtime* _runtime;
    PackageLimits _limits;
    std::vector<std::shared_ptr<Package>> _packages;
    std::vector<std::weak_ptr<PackageLoadOperation>> _pending;
    std::vector<std::shared_ptr<void>> _retained;
    PackageManager* _previousCurrent = nullptr;
};

}  // namespace ambient
