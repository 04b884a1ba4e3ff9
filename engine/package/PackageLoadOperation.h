#pragma once
#include <memory>
#include <string>

#include "engine/package/AsyncOperation.h"

namespace ambient {

class Package;
class PackageManager;
struct PackageLoadState;

// A package loading from a file: read, inflated, parsed and decoded on a worker thread, then made
// into a Package on the main thread when polled. GetPackage() is null until done, and after a failure
// (Error() says why; the failure is also logged).
class PackageLoadOperation final : public AsyncOperation {
public:
    ~PackageLoadOperation() override;
    const std::string& Path() const { return _path; }
    const std::shared_ptr<Package>& GetPackage() const { return _package; }

private:
    friend class PackageManager;
    PackageLoadOperation(PackageManager& manager, std::string path);
    void Advance() override;
    // Waits for the worker; used when the manager goes away first.
    void Abandon();

    PackageManager* _manager;
    std::string _path;
    std::shared_ptr<PackageLoadState> _state;
    std::shared_ptr<Package> _package;
};

}  // namespace ambient
