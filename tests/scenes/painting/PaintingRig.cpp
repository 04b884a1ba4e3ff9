/*
 * Supplies the graphics context, materials, textures and name lookup that painting component tests
 * build on.
 */
#include "PaintingRig.h"

#include "RenderTestSupport.h"

#include "engine/data/JsonValue.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneObject.h"
#include "scenes/painting/PaintingTypes.h"

namespace ambient::paintingtest {

GraphicsContext* Graphics() {
    try {
        return &test::Context();
    } catch (const std::exception&) {
        // Turns a failed context into null, so callers can test for it instead of catching.
        return nullptr;
    }
}

std::shared_ptr<Material> PlainMaterial() {
    return std::make_shared<Material>(Shader::Find("Sprites/Default"));
}

std::shared_ptr<Texture> NamedTexture(const std::string& name) {
    auto t = Texture::Solid(Color(0.5f, 0.5f, 0.5f, 1));
    t->SetName(name);
    return t;
}

Object* ObjectNames::Resolve(const JsonValue& reference, std::string& error) {
    SceneObject* o = reference.IsString() ? _rt.FindIncludingInactive(reference.GetString()) : nullptr;
    // A reference that is not a string and a name that matches nothing end alike: null, with the
    // error set.
    if (!o) error = "no such object";
    return o;
}

PaintingRig::PaintingRig() {
    RegisterPaintingTypes();
}

}  // namespace ambient::paintingtest
