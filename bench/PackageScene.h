#pragma once
#include <memory>

#include "engine/package/Package.h"
#include "engine/package/PackageManager.h"
#include "engine/package/SceneManager.h"
#include "engine/scene/Runtime.h"

namespace ambient::bench {

// A package's first scene loaded into `rt` the way the scene loader does it, with frames of `dt`
// until the load completes. The managers live as long as this object, which must go before `rt`.
class PackageScene {
public:
    PackageScene(Runtime& rt, const char* path, float dt)
        : _packages(std::make_unique<PackageManager>(rt)),
          _scenes(std::make_unique<SceneManager>(*_packages)) {
        auto package = _packages->LoadFromFile(path);
        auto op = _scenes->LoadSceneAsync(package->GetAllScenePaths().at(0));
        while (!op->IsDone()) rt.Frame(dt);
    }

private:
    std::unique_ptr<PackageManager> _packages;
    std::unique_ptr<SceneManager> _scenes;
};

}  // namespace ambient::bench
