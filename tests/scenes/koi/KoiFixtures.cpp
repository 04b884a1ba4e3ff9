/*
 * Gives the koi tests their shared setup: references resolved by name, an offscreen graphics
 * context, a small test material, package paths and type registration. PondScene loads the built
 * package or its source folder and steps the runtime until the scene is there. KoiRig serves tests
 * that build their own objects.
 */
#include "KoiFixtures.h"

#include <fmt/format.h>

#include <filesystem>

#include "boids/BoidsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"
#include "radar/RadarTypes.h"
#include "signal/SignalTypes.h"

namespace ambient::koitest {

Object* NameResolver::Resolve(const JsonValue& reference, std::string& error) {
    std::string_view name, type;
    if (reference.IsString()) {
        name = reference.GetString();
    } else {
        JsonValue v;
        if (reference.Find("object", v)) name = v.GetString();
        if (reference.Find("component", v)) type = v.GetString();
    }
    SceneObject* o = nullptr;
    for (SceneObject* t : templates)
        if (t->Name() == name) o = t;
    // Templates are searched before the runtime's objects, and inactive objects are found too.
    if (!o) o = _rt.FindIncludingInactive(name);
    if (!o) {
        error = "no object " + std::string(name);
        return nullptr;
    }
    // Without a component type the object itself is the answer.
    if (type.empty()) return o;
    for (auto& c : o->Components())
        if (const ComponentType* t = ComponentRegistry::Instance().Find(*c); t && t->name == type)
            return c.get();
    error = "no component " + std::string(type);
    return nullptr;
}

GraphicsContext* Graphics() {
    // Made on the first call and kept. A failure is kept as null as well, so later calls do not
    // try again.
    static std::unique_ptr<GraphicsContext> context = []() -> std::unique_ptr<GraphicsContext> {
        try {
            return GraphicsContext::CreateOffscreen();
        } catch (const std::exception&) {
            return nullptr;
        }
    }();
    // Made current on each call, not just at creation.
    if (context) context->MakeCurrent();
    return context.get();
}

std::shared_ptr<Material> FloatMaterial(const std::vector<std::string>& names) {
    std::string uniforms, sum;
    for (const auto& n : names) {
        uniforms += fmt::format("uniform float {};\n", n);
        // Each uniform also enters the output colour, because a GLSL compiler may drop one that is
        // never used. For names a and b the colour is vec4(0.0 + a + b).
        sum += fmt::format(" + {}", n);
    }
    // Doubled braces come out of fmt as single ones; the two {} take the declarations and the sum.
    const std::string source = fmt::format(R"(
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
uniform mat4 u_ViewProjection;
uniform mat4 u_Model;
void main() {{ gl_Position = u_ViewProjection * u_Model * vec4(a_position, 1.0); }}
#endif
#ifdef FRAGMENT
precision mediump float;
{}out vec4 color;
void main() {{ color = vec4(0.0{}); }}
#endif
)",
                                           uniforms, sum);
    return std::make_shared<Material>(Shader::FromSource("KoiTest/Floats", source));
}

std::string KoiPackagePath() {
    return std::string(AMBIENT_BINARY_DIR "/packages/koi.ambpkg");
}

void RegisterPondTypes() {
    RegisterRenderTypes();
    RegisterRadarTypes();
    RegisterSignalTypes();
    RegisterBoidsTypes();
    RegisterKoiTypes();
}

std::string KoiFolderPath() {
    return std::string(AMBIENT_SOURCE_DIR "/content/koi");
}

bool PondScene::Load(Runtime& rt, float dt, const std::string& path) {
    if (!std::filesystem::exists(path)) return false;
    packages = std::make_unique<PackageManager>(rt);
    // The scene manager is built on the package manager, so that one has to exist first.
    scenes = std::make_unique<SceneManager>(*packages);
    package = packages->LoadFromFile(path);
    if (!package) return false;
    auto op = scenes->LoadSceneAsync(package->GetAllScenePaths().at(0));
    // Loading advances with the runtime's frames, so up to ten are run; these frames count towards
    // the runtime's time.
    for (int i = 0; i < 10 && !op->IsDone(); ++i) rt.Frame(dt);
    return op->IsDone();
}

KoiRig::KoiRig() {
    RegisterRenderTypes();
    RegisterKoiTypes();
}

}  // namespace ambient::koitest
