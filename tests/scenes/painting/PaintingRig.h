#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/JsonMapper.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneReferenceResolver.h"
#include "tests/support/LogCapture.h"

namespace ambient::paintingtest {

// The offscreen GL context materials need, made once; null where none can be made.
GraphicsContext* Graphics();
// A material of a built-in shader, for parameters that are only written and read back.
std::shared_ptr<Material> PlainMaterial();
// A small solid texture named `name`.
std::shared_ptr<Texture> NamedTexture(const std::string& name);

// Scene objects named by a plain text reference.
class ObjectNames final : public SceneReferenceResolver {
public:
    explicit ObjectNames(Runtime& rt) : _rt(rt) {}
    Object* Resolve(const JsonValue& reference, std::string& error) override;

private:
    Runtime& _rt;
};

// A runtime with the painterly types registered.
class PaintingRig {
public:
    PaintingRig();
    Runtime rt;
    ObjectNames names{rt};
    LogCapture log;

    template <class T>
    T* Add(SceneObject* o, std::string_view json = "{}") {
        rt.BeginAwakeBatch();
        T* c = o->AddComponent<T>();
        FromJsonOverwrite(json, *c, MappingOptions{&names});
        rt.EndAwakeBatch();
        return c;
    }
    void Frames(int count, double dt) {
        for (int i = 0; i < count; ++i) rt.Frame(dt);
    }
};

}  // namespace ambient::paintingtest
