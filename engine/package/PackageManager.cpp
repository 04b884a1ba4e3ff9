/*
 * Keeps the packages of one runtime and takes every load through the same last step: LoadFromFile
 * reads on the spot, LoadFromFileAsync reads on a worker, and both end in Complete, which refuses
 * a repeated name and lists the new package. Pending loads are held weakly, so the caller's
 * reference is what keeps an operation alive.
 */
#include "engine/package/PackageManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/package/Package.h"
#include "engine/package/PackageContent.h"
#include "engine/package/PackageError.h"
#include "engine/package/PackageLoadOperation.h"
#include "engine/scene/CurrentState.h"

namespace ambient {

namespace {
RenderAssetHooks& Hooks() {
    static RenderAssetHooks hooks;
    return hooks;
}
}  // namespace

PackageManager::PackageManager(Runtime& runtime) : _runtime(&runtime) {
    _previousCurrent = RuntimeCurrent<PackageManager>::Enter(*_runtime, this);
}

PackageManager::~PackageManager() {
    // Callers may hold operations longer than the manager lives, so each has its worker joined and
    // its manager pointer cleared before anything else goes.
    for (auto& weak : _pending)
        if (auto op = weak.lock()) op->Abandon();
    UnloadAllPackages(true);
    RuntimeCurrent<PackageManager>::Leave(*_runtime, this, _previousCurrent);
}

PackageManager* PackageManager::Current() {
    return RuntimeCurrent<PackageManager>::Get();
}

void PackageManager::SetRenderHooks(RenderAssetHooks hooks) {
    Hooks() = std::move(hooks);
}
const RenderAssetHooks& PackageManager::RenderHooks() {
    return Hooks();
}

std::shared_ptr<PackageLoadOperation> PackageManager::LoadFromFileAsync(const std::string& path) {
    std::shared_ptr<PackageLoadOperation> op(new PackageLoadOperation(*this, path));
    std::erase_if(_pending, [](auto& w) { return w.expired(); });
    _pending.push_back(op);
    return op;
}

std::shared_ptr<Package> PackageManager::LoadFromFile(const std::string& path) {
    return Complete(PackageContent::Read(path, _limits));
}

void PackageManager::Poll() {
    // Asking IsDone is what moves a load forward. The loop uses a copy, so a load started
    // meanwhile cannot invalidate it.
    auto pending = _pending;
    for (auto& weak : pending)
        if (auto op = weak.lock()) op->IsDone();
    std::erase_if(_pending, [](auto& w) {
        auto op = w.lock();
        return !op || op->IsDone();
    });
}

std::shared_ptr<Package> PackageManager::Complete(std::unique_ptr<PackageContent> content) {
    // Names are compared only here, after the read, so of two parallel loads of one name the
    // second to complete fails.
    for (auto& p : _packages)
        if (p->Name() == content->manifest.name)
            throw PackageError(content->file, {},
                               "a package named '" + p->Name() + "' is already loaded from " + p->File());
    auto package = Package::Create(std::move(content), *_runtime, this);
    _packages.push_back(package);
    return package;
}

void PackageManager::UnloadAllPackages(bool unloadAllLoadedObjects) {
    // A copy, since Forget erases from _packages and would upset a loop over it.
    auto packages = _packages;
    for (auto& p : packages) p->Unload(unloadAllLoadedObjects);
    _packages.clear();
}

void PackageManager::ClearCache() {
    // A count of 1 means this list holds the last reference.
    std::erase_if(_retained, [](const std::shared_ptr<void>& a) { return a.use_count() == 1; });
}

Package* PackageManager::FindScenePackage(std::string_view scenePath) const {
    for (auto& p : _packages)
        if (p->HasScene(scenePath)) return p.get();
    return nullptr;
}

std::optional<std::string_view> PackageManager::FindText(std::string_view name) const {
    for (auto& p : _packages)
        if (p->IsLoaded())
            if (auto text = p->Text(name)) return text;
    return std::nullopt;
}

std::shared_ptr<Package> PackageManager::Forget(Package& package) {
    auto it = std::find_if(_packages.begin(), _packages.end(), [&](auto& p) { return p.get() == &package; });
    if (it == _packages.end()) return nullptr;
    // Moved out before the erase, so the package outlives its removal for as long as the caller
    // holds the result.
    std::shared_ptr<Package> kept = std::move(*it);
    _packages.erase(it);
    return kept;
}

}  // namespace ambient
