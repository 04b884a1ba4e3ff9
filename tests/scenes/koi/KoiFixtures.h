#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/JsonMapper.h"
#include "engine/package/Package.h"
#include "engine/package/PackageManager.h"
#include "engine/package/SceneManager.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneReferenceResolver.h"
#include "scenes/koi/KoiTypes.h"
#include "tests/support/LogCapture.h"

namespace ambient::koitest {

// Resolves "Name" to the first object of that name and {"object": "Name", "component": "Type"} to
// its component of that registered type, so tests set fields with the names scene files use.
class NameResolver final : public SceneReferenceResolver {
public:
    explicit NameResolver(Runtime& rt) : _rt(rt) {}
    Object* Resolve(const JsonValue& reference, std::string& error) override;
    std::vector<SceneObject*> templates;

private:
    Runtime& _rt;
};

// The offscreen GL context materials need, made once; null where none can be made.
GraphicsContext* Graphics();
// A material whose shader declares the given float parameters.
std::shared_ptr<Material> FloatMaterial(const std::vector<std::string>& names);

// The built koi package, build/packages/koi.ambpkg.
std::string KoiPackagePath();
// The folder it is built from, content/koi.
std::string KoiFolderPath();
// Every type the koi package's scene uses.
void RegisterPondTypes();

// The koi package's scene loaded into a runtime, as the host would load it.
struct PondScene {
    std::unique_ptr<PackageManager> packages;
    std::unique_ptr<SceneManager> scenes;
    std::shared_ptr<Package> package;
    // False when the package is not built or its scene does not load within ten frames of `dt`.
    // `path` is a package file or a package's source folder.
    bool Load(Runtime& rt, float dt = 1.0f / 30, const std::string& path = KoiPackagePath());
};

// A runtime with a fixed frame duration and the koi types registered.
class KoiRig {
public:
    KoiRig();
    Runtime rt;
    NameResolver resolver{rt};
    LogCapture log;

    SceneObject* Make(std::string name, SceneObject* parent = nullptr) {
        return rt.CreateObject(std::move(name), parent);
    }
    SceneObject* Template(std::string name) {
        SceneObject* t = rt.CreateTemplate(std::move(name));
        resolver.templates.push_back(t);
        return t;
    }

    // Adds T with its fields from JSON, filled before T wakes.
    template <class T>
    T* Add(SceneObject* o, std::string_view json = "{}") {
        rt.BeginAwakeBatch();
        T* c = o->AddComponent<T>();
        FromJsonOverwrite(json, *c, &resolver);
        rt.EndAwakeBatch();
        return c;
    }
    // Sets fields of a live component as an edit would.
    template <class T>
    void Edit(T& c, std::string_view json) {
        FromJsonOverwrite(json, c, &resolver);
        c.OnValidate();
    }
    template <class T>
    void Set(T& record, std::string_view json) {
        FromJsonOverwrite(json, record, &resolver);
    }
    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) rt.Frame(dt);
    }
};

}  // namespace ambient::koitest
