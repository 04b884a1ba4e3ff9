/*
 * Builds small packages in memory or on disk and checks that the textures, shaders, materials,
 * meshes and render textures in them reach scene components and draw the right pixels. One "pond"
 * package is the base, and tests edit its JSON text to add objects or introduce a single mistake.
 * The usual path is to write the package, load it, load its scene over some frames, then render
 * and compare. Other tests give the bytes straight to PackageChecker, or load on a second thread
 * and warm draw states on workers, where frames, errors and the number of GL contexts must stay as
 * expected.
 */
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/package/Package.h"
#include "engine/package/PackageBuilder.h"
#include "engine/package/PackageChecker.h"
#include "engine/package/PackageError.h"
#include "engine/package/PackageLoadOperation.h"
#include "engine/package/PackageManager.h"
#include "engine/package/SceneManager.h"
#include "engine/render/AheadWarmup.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawWarmup.h"
#include "engine/render/GlInclude.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PackageAssets.h"
#include "engine/render/PreparedShaders.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace ambient {
namespace {

// A scene component holding package assets the way the pond's components do.
struct PondSurface : Component {
    // Handles don't keep their object alive and read as none once it is destroyed, whereas the
    // shared pointer below owns a share in the mesh.
    Handle<Material> _surface;
    Handle<Texture> _ripples;
    std::shared_ptr<Mesh> _shape;
};
AMBIENT_DECLARE_TYPE(PondSurface);
// The strings are the keys that scene JSON uses under "fields", so renaming one here also means
// changing the scene text in the tests.
AMBIENT_REGISTER_TYPE(PondSurface, [](auto& t) {
    t.Field("_surface", &PondSurface::_surface);
    t.Field("_ripples", &PondSurface::_ripples);
    t.Field("_shape", &PondSurface::_shape);
});
// Draws what a second camera renders, as the pond's painted floor does.
struct TrailCanvas : Component {
    // Holds the same render texture in both ways, so that a test can check that a handle field and
    // an owning field are filled with one object.
    Handle<RenderTexture> _canvas;
    std::shared_ptr<RenderTexture> _owned;
};
AMBIENT_DECLARE_TYPE(TrailCanvas);
AMBIENT_REGISTER_TYPE(TrailCanvas, [](auto& t) {
    t.Field("_canvas", &TrailCanvas::_canvas);
    t.Field("_owned", &TrailCanvas::_owned);
});
// Initialising this constant runs the registration as the program starts, before a test can load a
// scene that names these types.
const bool registered = [] {
    ComponentRegistry::Instance().Register<PondSurface>("PondSurface");
    ComponentRegistry::Instance().Register<TrailCanvas>("TrailCanvas");
    return true;
}();

}  // namespace
}  // namespace ambient

using namespace ambient;
using test::Near;

namespace {

using Entries = std::map<std::string, std::string>;

// 8 × 8, quadrants red (top left), green (top right), blue (bottom left), white (bottom right).
std::string QuadrantPng() {
    std::vector<unsigned char> rgba(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            unsigned char* p = &rgba[(y * 8 + x) * 4];
            const bool right = x >= 4, bottom = y >= 4;
            // Red is on in the top left and the bottom right, green on the whole right side and
            // blue on the whole bottom. Pixel (5, 6) is right and bottom, so it gets all three and
            // is white.
            p[0] = (!bottom && !right) || (bottom && right) ? 255 : 0;
            p[1] = (!bottom && right) || (bottom && right) ? 255 : 0;
            p[2] = bottom ? 255 : 0;
            p[3] = 255;
        }
    std::string png;
    // The encoder hands its bytes to the callback, which appends them to the string passed as
    // context. The last argument is the length of a row in bytes, 8 pixels of 4.
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            static_cast<std::string*>(out)->append(static_cast<char*>(data), size);
        },
        &png, 8, 8, 4, rgba.data(), 8 * 4);
    return png;
}

// GLSL ES 3.00 wants the version directive first, so the text starts directly after the opening
// bracket with no line break.
const char* TINT_VERTEX = R"(#version 300 es
uniform mat4 u_ViewProjection;
uniform mat4 u_Model;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_ViewProjection * u_Model * vec4(a_position, 1.0);
}
)";

// Every kind of material parameter shows in the colour: the texture, a colour mixed in by a float,
// a float array scaling it and one entry of a vector array added.
const char* TINT_FRAGMENT = R"(#version 300 es
uniform sampler2D _MainTex;
uniform vec4 _Tint;
uniform float _Fade;
uniform float _Weights[2];
uniform vec4 _Lift[2];
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_color;
    fragColor = vec4(mix(c.rgb, _Tint.rgb, _Fade) * (_Weights[0] + _Weights[1]) + _Lift[1].rgb, 1.0);
}
)";

// Assets refer to each other by "name", while "entry" is the path inside the package. The "assets"
// list closes with the last ']' of the text, and tests add assets by inserting in front of it, so
// no other list may follow.
const char* MANIFEST = R"({
  "name": "pond",
  "scenes": ["scenes/Pond.json"],
  "assets": [
    {"name": "Koi", "kind": "texture", "entry": "textures/koi.png"},
    {"name": "Tint", "kind": "shader", "vertex": "shaders/tint.vert", "fragment": "shaders/tint.frag"},
    {"name": "KoiMaterial", "kind": "material", "entry": "materials/koi.json"},
    {"name": "PadMaterial", "kind": "material", "entry": "materials/pad.json"},
    {"name": "Tri", "kind": "mesh", "entry": "meshes/tri.json"}
  ]
})";

// The weights add up to 1 and leave the brightness alone. The shader reads entry 1 of _Lift, so
// the white in entry 0 would show at once if the entries were mixed up. A red texel becomes (1,
// 0.25, 0) by the mix and (1, 0.25, 0.2) by the lift.
const char* KOI_MATERIAL = R"({"shader": "Tint", "parameters": {
  "_MainTex": {"texture": "Koi"},
  "_Tint": {"color": [1, 1, 0]},
  "_Fade": 0.25,
  "_Weights": {"floats": [0.5, 0.5]},
  "_Lift": {"vectors": [[1, 1, 1], [0, 0, 0.2]]}
}})";

// Leaves parameters out on purpose: no texture, one weight of two and no lift. A fade of 1
// replaces the texture's colour with the tint, so the result is plain cyan if what is missing
// counts as zero.
const char* PAD_MATERIAL = R"({"shader": "Tint", "parameters": {
  "_Tint": {"color": [0, 1, 1, 1]}, "_Fade": 1, "_Weights": {"floats": [1]}
}})";

// A triangle 2 units wide and high around the origin, with neither texture coordinates nor colours
// given.
const char* TRI_MESH = R"({"positions": [-1, -1, 0, 1, -1, 0, 0, 1, 0], "indices": [0, 1, 2]})";

// 18 pixels to a world unit, as in the other frame tests.
std::string PondScene(const std::string& koiFields) {
    // The fields are pasted in as raw JSON, which lets a test give the first koi a bad reference.
    // As in the manifest, the last ']' closes the list that tests extend, here "objects".
    return R"({"objects": [
  {"name": "Main Camera", "transform": {"position": [0, 0, -10]}, "components": [
    {"type": "Camera", "fields": {"_orthographic": true, "_orthographicSize": 5,
                                  "_backgroundColor": {"r": 0.1, "g": 0.12, "b": 0.2, "a": 1}}}]},
  {"name": "Koi", "transform": {"position": [-4, 0, 0]}, "components": [
    {"type": "SpriteRenderer", "fields": )" +
           koiFields + R"(}]},
  {"name": "Plain Koi", "transform": {"position": [1, -2, 0]}, "components": [
    {"type": "SpriteRenderer", "fields": {"_sprite": {"asset": "Koi", "pixelsPerUnit": 2, "pivot": [0, 0]}}}]},
  {"name": "Pad", "transform": {"position": [7, 2.5, 0], "scale": 2}, "components": [
    {"type": "MeshRenderer", "fields": {"_mesh": {"asset": "Tri"}, "_material": {"asset": "PadMaterial"}}}]}
]})";
}

// At 2 pixels to a unit the 8-pixel picture is 4 units wide.
const std::string KOI_FIELDS =
    R"({"_sprite": {"asset": "Koi", "pixelsPerUnit": 2}, "_material": {"asset": "KoiMaterial"}})";

// Returns a new map on each call, so a test can replace entries by path without affecting another.
Entries PondEntries() {
    return {{"manifest.json", MANIFEST},          {"textures/koi.png", QuadrantPng()},
            {"shaders/tint.vert", TINT_VERTEX},   {"shaders/tint.frag", TINT_FRAGMENT},
            {"materials/koi.json", KOI_MATERIAL}, {"materials/pad.json", PAD_MATERIAL},
            {"meshes/tri.json", TRI_MESH},        {"scenes/Pond.json", PondScene(KOI_FIELDS)}};
}

// Makes the package in memory for PackageChecker, which takes bytes, so a faulty package needs no
// file.
std::vector<std::uint8_t> Build(const Entries& entries) {
    PackageBuilder b;
    for (const auto& [name, data] : entries) b.AddText(name, data);
    return b.Build();
}

class PackageAssetsTest : public ::testing::Test {
protected:
    // The GL context has to exist before the render target is created, which is why the target is
    // made here and not where the member is declared.
    void SetUp() override {
        test::Context();
        RegisterRenderTypes();
        target = RenderTexture::Create(test::WIDTH, test::HEIGHT);
    }

    // The suffix keeps files apart when one test writes several packages that may be read at the
    // same time.
    std::string Write(const Entries& entries, const std::string& suffix = "") {
        const auto dir = std::filesystem::path(AMBIENT_BINARY_DIR) / "render-packages";
        std::filesystem::create_directories(dir);
        // One file per test: CTest runs them side by side.
        const auto path =
            dir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + suffix +
                   ".ambpkg");
        PackageBuilder b;
        for (const auto& [name, data] : entries) b.AddText(name, data);
        b.Write(path);
        return path.string();
    }

    std::shared_ptr<Package> Load(const Entries& entries) { return packages.LoadFromFile(Write(entries)); }

    // On the loader's thread, as a host's load runs.
    std::shared_ptr<PackageLoadOperation> LoadAsync(const Entries& entries) {
        // Waits up to 2000 * 5 ms = 10 seconds. No frame is run meanwhile, so the load has to
        // complete without one.
        auto op = packages.LoadFromFileAsync(Write(entries));
        for (int i = 0; i < 2000 && !op->IsDone(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Not an ASSERT, because that can't be used in a function returning a value; the caller
        // gets the operation even after a timeout.
        EXPECT_TRUE(op->IsDone());
        return op;
    }

    // A scene load advances with the runtime's frames, so up to 100 are run here. A failing ASSERT
    // leaves this helper only, and the calling test goes on.
    void LoadScene(const std::string& path) {
        auto op = scenes.LoadSceneAsync(path);
        for (int i = 0; i < 100 && !op->IsDone(); ++i) runtime.Frame(0.02f);
        ASSERT_TRUE(op->IsDone());
        ASSERT_FALSE(op->Failed()) << op->Error();
    }

    template <class T>
    T* FindComponent(const char* object) {
        // Gives null both when the object is missing and when it lacks the component, so callers
        // check before use. The scene owns the component; the pointer is no good after another
        // scene is loaded.
        SceneObject* o = runtime.Find(object);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // The order of these members matters: the package manager is built on the runtime and the
    // scene manager on the package manager, and destruction runs the other way round.
    Runtime runtime;
    PackageManager packages{runtime};
    SceneManager scenes{packages};
    RenderWorld world;
    std::shared_ptr<RenderTexture> target;
};

TEST_F(PackageAssetsTest, SceneDrawsWithThePackagesTextureShaderMaterialAndMesh) {
    ASSERT_TRUE(Load(PondEntries()));
    LoadScene("scenes/Pond.json");
    world.Render(runtime, *target);
    const test::Image img = test::Read(*target);
    // The reference image covers the whole frame. The single points below show which part went
    // wrong and don't depend on a stored picture.
    EXPECT_TRUE(test::MatchesReference(img, "package_assets"));

    // The koi sprite is 4 units square around (-4, 0): quadrant centres 1 unit from its centre.
    // Red through the material: mix(red, yellow, 0.25) + 0.2 blue.
    auto* camera = FindComponent<Camera>("Main Camera");
    ASSERT_NE(camera, nullptr);
    // Screen y counts from the bottom and image rows from the top, hence HEIGHT - 1 - y.
    auto at = [&](Vector3 p) {
        const Vector3 s = camera->WorldToScreenPoint(p);
        return img.At(static_cast<int>(s.x), test::HEIGHT - 1 - static_cast<int>(s.y));
    };
    EXPECT_TRUE(Near(at({-5, 1, 0}), {255, 64, 51, 255}));
    // Green mixes to (0.25, 1, 0) and the lift adds 0.2 blue: 64, 255, 51.
    EXPECT_TRUE(Near(at({-3, 1, 0}), {64, 255, 51, 255}));
    // Blue mixes to (0.25, 0.25, 0.75), and with the lift blue reaches 0.95, which is 242.
    EXPECT_TRUE(Near(at({-5, -1, 0}), {64, 64, 242, 255}));
    // The plain sprite has its pivot at its lower-left corner and the default material.
    EXPECT_TRUE(Near(at({2, -1, 0}), {0, 0, 255, 255}));
    // With its pivot at (1, -2) the sprite reaches to (5, 2), so this is the centre of the green
    // quadrant at the top right.
    EXPECT_TRUE(Near(at({4, 1, 0}), {0, 255, 0, 255}));
    // The mesh, in the pad's flat colour.
    EXPECT_TRUE(Near(at({7, 2.5f, 0}), {0, 255, 255, 255}));
}

TEST_F(PackageAssetsTest, RenderersShareThePackageMaterialUntilTheyAskForTheirOwn) {
    Entries entries = PondEntries();
    // A second koi with the same material.
    std::string scene = PondScene(KOI_FIELDS);
    // Inserting before the last ']' appends the object to the scene's list.
    scene.insert(
        scene.rfind(']'),
        R"(, {"name": "Koi B", "components": [{"type": "SpriteRenderer", "fields": )" + KOI_FIELDS + "}]}");
    entries["scenes/Pond.json"] = scene;
    auto package = Load(entries);
    ASSERT_TRUE(package);
    LoadScene("scenes/Pond.json");
    auto* a = FindComponent<SpriteRenderer>("Koi");
    auto* b = FindComponent<SpriteRenderer>("Koi B");
    ASSERT_TRUE(a && b);
    ASSERT_NE(a->SharedMaterial(), nullptr);
    // Compares the pointers: both renderers must hold the one material object, not equal copies.
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());
    EXPECT_EQ(a->SharedMaterial()->Name(), "KoiMaterial");

    // Asking for the renderer's own material separates it from the shared one. The new fade then
    // shows in what this renderer draws with, while the other keeps the package's 0.25.
    a->GetMaterial()->SetFloat("_Fade", 0.75f);
    EXPECT_FLOAT_EQ(a->DrawMaterial()->GetFloat("_Fade"), 0.75f);
    EXPECT_FLOAT_EQ(b->DrawMaterial()->GetFloat("_Fade"), 0.25f);
    // The material's copy still refers to the same texture object; the picture isn't duplicated.
    EXPECT_EQ(a->DrawMaterial()->GetTexture("_MainTex"), b->DrawMaterial()->GetTexture("_MainTex"));
}

TEST_F(PackageAssetsTest, MaterialsMayNameABuiltInShaderButNoOtherMissingOne) {
    Entries entries = PondEntries();
    // The package declares no shader of this name, so it has to be found among the built-in ones.
    entries["materials/pad.json"] =
        R"({"shader": "Sprites/Default", "parameters": {"_Color": {"color": [0, 1, 1, 1]}}})";
    auto package = Load(entries);
    ASSERT_TRUE(package);
    LoadScene("scenes/Pond.json");
    auto* pad = FindComponent<MeshRenderer>("Pad");
    ASSERT_TRUE(pad && pad->SharedMaterial());
    EXPECT_EQ(pad->SharedMaterial()->GetShader()->Name(), "Sprites/Default");

    entries["materials/pad.json"] = R"({"shader": "Sprites/Nope", "parameters": {}})";
    // The same kind of reference with an unknown name must be reported. ASSERT_FALSE comes first
    // because front() on an empty list is undefined.
    const auto bad = PackageChecker::CheckBytes(Build(entries), "pond.ambpkg", &runtime);
    ASSERT_FALSE(bad.empty());
    EXPECT_NE(std::string(bad.front().what()).find("names the shader 'Sprites/Nope'"), std::string::npos)
        << bad.front().what();
}

TEST_F(PackageAssetsTest, HandlesReadAsNoneOnceThePackageUnloadsWithItsObjects) {
    // The first pass destroys the objects with the package, the second leaves them until the cache
    // is cleared. Each pass ends with nothing loaded, so the next can load the same package again.
    for (bool withObjects : {true, false}) {
        SCOPED_TRACE(withObjects ? "with objects" : "without objects");
        auto package = Load(PondEntries());
        ASSERT_TRUE(package);
        LoadScene("scenes/Pond.json");
        auto* koi = FindComponent<SpriteRenderer>("Koi");
        auto* pad = FindComponent<MeshRenderer>("Pad");
        ASSERT_TRUE(koi && pad);
        // Made from raw pointers, these handles observe the assets without adding an owner, so
        // they can't themselves delay the destruction under test.
        Handle<Material> material(koi->SharedMaterial().get());
        Handle<Texture> texture(koi->GetSprite()->GetTexture().get());
        Handle<Mesh> mesh(pad->GetMesh().get());
        std::string error;
        // Looking an asset up by name must give the object that the scene's renderer uses.
        ASSERT_EQ(package->Asset("KoiMaterial", error), material.Get());
        ASSERT_TRUE(material && texture && mesh);

        // Replaces the scene first, so its renderers no longer hold the assets when the package
        // unloads.
        LoadScene(std::string(SceneManager::EMPTY_SCENE_PATH));
        package->Unload(withObjects);
        EXPECT_EQ(!material, withObjects);
        EXPECT_EQ(!texture, withObjects);
        EXPECT_EQ(!mesh, withObjects);
        // What an unload without objects left behind goes once nothing uses it.
        package.reset();
        // The test's own package pointer is dropped just before, as it would count as a use of the
        // package.
        packages.ClearCache();
        EXPECT_FALSE(material || texture || mesh);
    }
}

// One mistake in the koi's fields, with a piece of the message that should describe it.
struct BadReference {
    const char* name;
    std::string koiFields;
    const char* expected;
};

TEST_F(PackageAssetsTest, CheckAcceptsThePondAndNamesTheFieldOfABadReference) {
    const auto good = PackageChecker::CheckBytes(Build(PondEntries()), "pond.ambpkg", &runtime);
    // Reports each problem by its text, which says more on failure than a check for an empty list.
    for (const PackageError& e : good) ADD_FAILURE() << e.what();

    const std::vector<BadReference> cases = {
        {"material names a texture", R"({"_material": {"asset": "Koi"}})", "another type"},
        {"sprite names a material", R"({"_sprite": {"asset": "KoiMaterial"}})", "another type"},
        {"sprite names a shader", R"({"_sprite": {"asset": "Tint"}})", "shader"},
        {"material missing", R"({"_material": {"asset": "Carp"}})", "'Carp'"},
        {"bad pixels per unit", R"({"_sprite": {"asset": "Koi", "pixelsPerUnit": 0}})", "pixelsPerUnit"},
        {"bad pivot", R"({"_sprite": {"asset": "Koi", "pivot": [0.5]}})", "pivot"},
    };
    for (const BadReference& c : cases) {
        SCOPED_TRACE(c.name);
        Entries entries = PondEntries();
        entries["scenes/Pond.json"] = PondScene(c.koiFields);
        const auto problems = PackageChecker::CheckBytes(Build(entries), "pond.ambpkg", &runtime);
        // One mistake must give one report, and the size has to be certain before problems[0] is
        // read.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].Entry(), "scenes/Pond.json");
        EXPECT_EQ(problems[0].Object(), "Koi");
        EXPECT_NE(problems[0].Problem().find(c.expected), std::string::npos) << problems[0].what();
    }
}

TEST_F(PackageAssetsTest, ABadShaderFailsCheckAndLoadWithTheCompilersLog) {
    Entries entries = PondEntries();
    // The missing semicolon after vec4(1) is the error to be found.
    entries["shaders/tint.frag"] =
        "#version 300 es\nout vec4 fragColor;\nvoid main() { fragColor = vec4(1) }\n";
    const auto problems = PackageChecker::CheckBytes(Build(entries), "pond.ambpkg", &runtime);
    ASSERT_EQ(problems.size(), 1u);
    // The two stages are compiled as one shader asset, so the problem names both entries.
    EXPECT_EQ(problems[0].Entry(), "shaders/tint.vert + shaders/tint.frag");
    EXPECT_NE(problems[0].Problem().find("'Tint' does not compile"), std::string::npos) << problems[0].what();
    EXPECT_NE(problems[0].Problem().find("error"), std::string::npos) << problems[0].what();
    EXPECT_NE(problems[0].Problem().back(), '\n');  // one problem, one line

    // Loading must throw instead of returning a package; the line after Load is reached only when
    // it doesn't.
    try {
        Load(entries);
        ADD_FAILURE() << "the package loaded";
    } catch (const PackageError& e) {
        EXPECT_EQ(e.Entry(), "shaders/tint.vert + shaders/tint.frag");
        EXPECT_NE(e.Problem().find("error"), std::string::npos) << e.what();
    }
    // A failed load must not stay in the manager's list.
    EXPECT_TRUE(packages.GetAllLoadedPackages().empty());
}

}  // namespace

namespace {

TEST_F(PackageAssetsTest, SceneComponentsAndTemplatesReachTheSameAssets) {
    Entries entries = PondEntries();
    std::string manifest = MANIFEST;
    // Adds the template to "assets", whose closing bracket is the last one in the manifest.
    manifest.insert(manifest.rfind(']'),
                    R"(, {"name": "Fish", "kind": "template", "entry": "templates/fish.json"})");
    entries["manifest.json"] = manifest;
    entries["templates/fish.json"] =
        R"({"name": "Fish", "components": [{"type": "SpriteRenderer", "fields": )" + KOI_FIELDS + "}]}";
    std::string scene = PondScene(KOI_FIELDS);
    // The object made from the template gets a name of its own, by which the test finds it below.
    scene.insert(scene.rfind(']'), R"(, {"template": "Fish", "name": "Fish A"},
        {"name": "Surface", "components": [{"type": "PondSurface", "fields": {
          "_surface": {"asset": "KoiMaterial"}, "_ripples": {"asset": "Koi"}, "_shape": {"asset": "Tri"}}}]})");
    entries["scenes/Pond.json"] = scene;
    ASSERT_TRUE(Load(entries));
    LoadScene("scenes/Pond.json");

    auto* surface = FindComponent<PondSurface>("Surface");
    auto* koi = FindComponent<SpriteRenderer>("Koi");
    auto* fish = FindComponent<SpriteRenderer>("Fish A");
    auto* pad = FindComponent<MeshRenderer>("Pad");
    ASSERT_TRUE(surface && koi && fish && pad);
    // The checks from here compare addresses: a component's handle, a template's renderer and a
    // plain renderer must all reach one object for each asset name.
    EXPECT_EQ(surface->_surface.Get(), koi->SharedMaterial().get());
    EXPECT_EQ(fish->SharedMaterial(), koi->SharedMaterial());
    EXPECT_EQ(surface->_ripples.Get(), koi->GetSprite()->GetTexture().get());
    EXPECT_EQ(surface->_shape, pad->GetMesh());
    EXPECT_EQ(surface->_ripples->Width(), 8);

    // A parameter set through the component's handle reaches every renderer sharing the material.
    surface->_surface->SetFloat("_Fade", 1.0f);
    // Finding the value in the fish shows that neither the template nor the component was given a
    // copy of the material.
    EXPECT_FLOAT_EQ(fish->DrawMaterial()->GetFloat("_Fade"), 1.0f);
}

}  // namespace

namespace {

// The pond with a render texture "Trail": a capture camera draws into it, a component holds it and
// a material samples it.
Entries TrailEntries(const std::string& trailAsset, const std::string& canvasFields) {
    Entries entries = PondEntries();
    std::string manifest = MANIFEST;
    // The declaration of "Trail" comes in as text so that tests can break it, while the material
    // that samples it stays valid.
    manifest.insert(
        manifest.rfind(']'),
        ", " + trailAsset +
            R"(, {"name": "TrailMaterial", "kind": "material", "entry": "materials/trail.json"})");
    entries["manifest.json"] = manifest;
    entries["materials/trail.json"] =
        R"({"shader": "Unlit/Texture", "parameters": {"_MainTex": {"texture": "Trail"}}})";
    std::string scene = PondScene(KOI_FIELDS);
    // The capture camera clears to magenta, a colour that the main camera's background can't be
    // confused with. No renderer uses TrailMaterial; tests reach it through the package's assets.
    scene.insert(scene.rfind(']'),
                 R"(, {"name": "Capture", "transform": {"position": [0, 0, -10]}, "components": [
        {"type": "Camera", "fields": {"_depth": -1, "_targetTexture": {"asset": "Trail"},
                                      "_backgroundColor": {"r": 1, "g": 0, "b": 1, "a": 1}}}]},
        {"name": "Canvas", "components": [{"type": "TrailCanvas", "fields": )" +
                     canvasFields + "}]}");
    entries["scenes/Pond.json"] = scene;
    return entries;
}

// A render texture is described by its size alone and has no "entry", since the package holds no
// file for it.
const std::string TRAIL = R"({"name": "Trail", "kind": "rendertexture", "width": 32, "height": 16})";
const std::string CANVAS = R"({"_canvas": {"asset": "Trail"}, "_owned": {"asset": "Trail"}})";

TEST_F(PackageAssetsTest, RenderTexturesAreCameraTargetsAndReachFieldsAndMaterials) {
    auto package = Load(TrailEntries(TRAIL, CANVAS));
    ASSERT_TRUE(package);
    LoadScene("scenes/Pond.json");
    auto* capture = FindComponent<Camera>("Capture");
    auto* canvas = FindComponent<TrailCanvas>("Canvas");
    ASSERT_TRUE(capture && canvas);
    // Checked first, as the following comparisons would also hold if the target and the fields
    // were all null.
    ASSERT_TRUE(capture->TargetTexture());
    EXPECT_EQ(canvas->_canvas.Get(), capture->TargetTexture().get());
    EXPECT_EQ(canvas->_owned, capture->TargetTexture());
    // The package returns its render assets as a more general pointer, so it is cast to
    // PackageAssets to look the material up by name. Its texture has to be the very object the
    // capture camera draws into.
    EXPECT_EQ(std::static_pointer_cast<PackageAssets>(package->RenderAssets())
                  ->GetMaterial("TrailMaterial")
                  ->GetTexture("_MainTex"),
              capture->TargetTexture());
    EXPECT_EQ(capture->TargetTexture()->Width(), 32);
    EXPECT_EQ(capture->TargetTexture()->Height(), 16);

    world.Render(runtime, *target);
    const test::Image captured = test::Read(*capture->TargetTexture());
    // The corner shows the capture camera's clear colour, so the camera did draw into the
    // package's texture.
    EXPECT_TRUE(Near(captured.At(0, 0), {255, 0, 255, 255}));
    // The main camera still draws to the frame, with its own background.
    EXPECT_TRUE(Near(test::Read(*target).At(1, 1), {26, 31, 51, 255}));

    // Taken before the scene is replaced, because the canvas component is destroyed with its
    // scene.
    Handle<RenderTexture> held(canvas->_canvas.Get());
    LoadScene(std::string(SceneManager::EMPTY_SCENE_PATH));
    package->Unload(true);
    EXPECT_FALSE(held);
}

// Either the asset's declaration or the canvas's fields carry the mistake; the other part stays
// valid.
struct BadTrail {
    const char* name;
    std::string trailAsset;
    std::string canvasFields;
    const char* expected;
};

TEST_F(PackageAssetsTest, BadRenderTexturesAndReferencesToThemAreReported) {
    const auto good = PackageChecker::CheckBytes(Build(TrailEntries(TRAIL, CANVAS)), "pond.ambpkg", &runtime);
    for (const PackageError& e : good) ADD_FAILURE() << e.what();

    // The first four cases break the declaration of the render texture, the last two name an asset
    // of the wrong type in a field.
    const std::vector<BadTrail> cases = {
        {"no width", R"({"name": "Trail", "kind": "rendertexture", "height": 16})", CANVAS, "'width'"},
        {"zero height", R"({"name": "Trail", "kind": "rendertexture", "width": 32, "height": 0})", CANVAS,
         "'height'"},
        {"fractional width", R"({"name": "Trail", "kind": "rendertexture", "width": 3.5, "height": 16})",
         CANVAS, "'width'"},
        {"larger than an image may be",
         R"({"name": "Trail", "kind": "rendertexture", "width": 100000, "height": 16})", CANVAS, "limit"},
        {"a plain texture where a render texture is expected", TRAIL, R"({"_canvas": {"asset": "Koi"}})",
         "another type"},
        {"a render texture field naming a material", TRAIL, R"({"_owned": {"asset": "KoiMaterial"}})",
         "another type"},
    };
    for (const BadTrail& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problems = PackageChecker::CheckBytes(Build(TrailEntries(c.trailAsset, c.canvasFields)),
                                                         "pond.ambpkg", &runtime);
        // The camera, the canvas and a material name "Trail" too, yet a bad declaration must be
        // reported once, without further errors from those references.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].Problem().find(c.expected), std::string::npos) << problems[0].what();
    }
}

// The trail pond with the pad on layer 8 and both cameras' culling masks given.
Entries LayeredEntries(const std::string& mainMask, const std::string& captureMask) {
    Entries entries = TrailEntries(TRAIL, CANVAS);
    // A reference into the map, so the insertions below change the entry that is returned.
    std::string& scene = entries["scenes/Pond.json"];
    // Inserts after the first match. The texts searched for must stay exactly as in PondScene and
    // TrailEntries, spaces included, or the ASSERT reports a failure and the scene stays unedited.
    auto insertAfter = [&](const std::string& at, const std::string& text) {
        const size_t p = scene.find(at);
        ASSERT_NE(p, std::string::npos) << at;
        scene.insert(p + at.size(), text);
    };
    insertAfter(R"("name": "Pad",)", R"( "layer": 8,)");
    // The mask is pasted as JSON text and not as a number, which lets tests pass values that no
    // mask can hold.
    insertAfter(R"("_orthographicSize": 5,)", R"( "_cullingMask": )" + mainMask + ",");
    insertAfter(R"("_depth": -1,)", R"( "_cullingMask": )" + captureMask + ",");
    return entries;
}

TEST_F(PackageAssetsTest, CullingMasksAndLayersFromThePackageChooseWhatEachCameraDraws) {
    ASSERT_TRUE(Load(LayeredEntries("4294967039", "256")));  // all but layer 8; layer 8 alone
    LoadScene("scenes/Pond.json");
    auto* main = FindComponent<Camera>("Main Camera");
    auto* capture = FindComponent<Camera>("Capture");
    ASSERT_TRUE(main && capture);
    // Bit n stands for layer n, so layer 8 is 1 << 8 = 256. Taking that from 4294967295 leaves
    // 4294967039, or 0xFFFFFEFF.
    EXPECT_EQ(main->CullingMask(), 0xFFFFFEFFu);
    EXPECT_EQ(capture->CullingMask(), 0x100u);
    EXPECT_EQ(runtime.Find("Pad")->Layer(), 8);

    world.Render(runtime, *target);
    const test::Image frame = test::Read(*target);
    const test::Image captured = test::Read(*capture->TargetTexture());
    // Takes the camera along with the image because the two targets differ in size: each point
    // must be projected by the camera that drew the picture, and flipped by that picture's own
    // height.
    auto at = [](const test::Image& img, const Camera& camera, Vector3 world) {
        const Vector3 s = camera.WorldToScreenPoint(world);
        return img.At(static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
    };
    // The pad is scaled by 2 around (7, 2.5). At y = 2 its triangle reaches 1.25 units to either
    // side of x = 7, so the point is well inside.
    const Vector3 pad(7, 2, 0), koi(1.5f, -1.5f, 0);  // inside the pad's triangle; the plain koi
    // The background is 0.1, 0.12 and 0.2 times 255, rounded to 26, 31 and 51.
    const std::array<int, 4> cyan{0, 255, 255, 255}, magenta{255, 0, 255, 255}, background{26, 31, 51, 255};
    EXPECT_TRUE(Near(at(frame, *main, pad), background)) << "the main camera leaves layer 8 out";
    // The koi isn't compared with an exact colour; differing from the background is enough to show
    // that layer 0 was drawn.
    EXPECT_FALSE(Near(at(frame, *main, koi), background)) << "and draws layer 0";
    EXPECT_TRUE(Near(at(captured, *capture, pad), cyan)) << "the capture camera draws layer 8";
    EXPECT_TRUE(Near(at(captured, *capture, koi), magenta)) << "and nothing else";
}

TEST_F(PackageAssetsTest, ACullingMaskOutsideThirtyTwoBitsIsReportedWithItsRange) {
    // Both ends of the range, 0 and 4294967295, are valid masks.
    const auto good =
        PackageChecker::CheckBytes(Build(LayeredEntries("0", "4294967295")), "pond.ambpkg", &runtime);
    for (const PackageError& e : good) ADD_FAILURE() << e.what();
    // One below and one above the range, then a fraction and a string, which aren't integers at
    // all and get another message.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"-1", "integer out of range 0 to 4294967295"},
        {"4294967296", "integer out of range 0 to 4294967295"},
        {"1.5", "expected integer"},
        {R"("everything")", "expected integer"},
    };
    for (const auto& [mask, expected] : cases) {
        SCOPED_TRACE(mask);
        const auto problems =
            PackageChecker::CheckBytes(Build(LayeredEntries(mask, "256")), "pond.ambpkg", &runtime);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].Object(), "Main Camera");
        EXPECT_EQ(problems[0].Field(), "_cullingMask");
        EXPECT_NE(problems[0].Problem().find(expected), std::string::npos) << problems[0].what();
    }
}

// A texture that asks for it keeps its pixels on the CPU, in image order; the others keep none. The
// flag must be a boolean.
TEST_F(PackageAssetsTest, ReadableTexturesKeepACpuCopyOfTheirPixels) {
    // Must equal the koi's line in MANIFEST character for character. If find has no match, replace
    // throws std::out_of_range.
    const std::string plain = R"({"name": "Koi", "kind": "texture", "entry": "textures/koi.png"})";
    auto withKoi = [&](const std::string& koi) {
        Entries entries = PondEntries();
        std::string manifest = MANIFEST;
        manifest.replace(manifest.find(plain), plain.size(), koi);
        entries["manifest.json"] = manifest;
        return entries;
    };
    {
        auto package = Load(PondEntries());
        ASSERT_TRUE(package);
        // The default is checked first: without the flag the texture isn't readable and its pixel
        // list is empty.
        auto koi = std::static_pointer_cast<PackageAssets>(package->RenderAssets())->GetTexture("Koi");
        EXPECT_FALSE(koi->IsReadable());
        EXPECT_TRUE(koi->Pixels().empty());
        package->Unload(true);
    }
    auto package =
        Load(withKoi(R"({"name": "Koi", "kind": "texture", "entry": "textures/koi.png", "readable": true})"));
    ASSERT_TRUE(package);
    auto koi = std::static_pointer_cast<PackageAssets>(package->RenderAssets())->GetTexture("Koi");
    ASSERT_TRUE(koi->IsReadable());
    // 8 * 8 pixels of 4 bytes, 256 in all.
    EXPECT_EQ(koi->Pixels().size(), 8u * 8u * 4u);
    EXPECT_EQ(koi->GetPixel(0, 0), Color32(255, 0, 0, 255));      // top left: red
    EXPECT_EQ(koi->GetPixel(7, 0), Color32(0, 255, 0, 255));      // top right: green
    EXPECT_EQ(koi->GetPixel(0, 7), Color32(0, 0, 255, 255));      // bottom left: blue
    EXPECT_EQ(koi->GetPixel(7, 7), Color32(255, 255, 255, 255));  // bottom right: white
    package->Unload(true);

    // A string must be refused and not taken as true.
    const auto problems = PackageChecker::CheckBytes(
        Build(
            withKoi(R"({"name": "Koi", "kind": "texture", "entry": "textures/koi.png", "readable": "yes"})")),
        "pond.ambpkg", &runtime);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].Problem().find("'readable' must be true or false"), std::string::npos)
        << problems[0].what();
}

// The shaders are linked on the loader's thread in a context sharing the frame thread's; what it
// made is what the scene draws with, and it draws as a load on the main thread does.
TEST_F(PackageAssetsTest, ShadersLinkedOnTheLoadersThreadDrawTheSceneAsTheMainThreadsDo) {
    // Counted before the load, so that contexts already alive, such as the tests' own, don't
    // affect the comparison.
    const int contexts = GraphicsContext::LiveCount();
    auto op = LoadAsync(PondEntries());
    ASSERT_FALSE(op->Failed()) << op->Error();
    const std::shared_ptr<Package>& package = op->GetPackage();
    ASSERT_TRUE(package);
    EXPECT_EQ(GraphicsContext::LiveCount(), contexts) << "the loader's context outlived the load";
    // The content keeps the prepared shaders as an untyped pointer, so the cast has to name the
    // right type. The package still owns them.
    const auto* prepared = static_cast<const PreparedShaders*>(package->Content()->prepared.get());
    // Without this check the test could pass with shaders that were linked later on the main
    // thread, as the picture would look the same.
    ASSERT_NE(prepared, nullptr) << "no shader was linked on the loader's thread";
    ASSERT_NE(prepared->Find("Tint"), nullptr);
    std::string error;
    auto* material = dynamic_cast<Material*>(package->Asset("KoiMaterial", error));
    ASSERT_NE(material, nullptr) << error;
    // The material must use the shader object linked on the loader's thread, not a second one made
    // from the same source.
    EXPECT_EQ(material->GetShader(), prepared->Find("Tint"));

    LoadScene("scenes/Pond.json");
    world.Render(runtime, *target);
    EXPECT_TRUE(test::MatchesReference(test::Read(*target), "package_assets"));
    // Built-ins made there are this context's too.
    EXPECT_EQ(Shader::Find("Sprites/Default")->Generation(), GraphicsContext::CurrentGeneration());
}

// A load failing after its shaders were linked, one whose shader does not compile there, and loads
// whose runtime goes while the loader's thread is at work: each answers as a load on the main thread
// would, and none leaves a context or a package behind.
TEST_F(PackageAssetsTest, LoadsFailingOrAbandonedWhileShadersLinkLeaveNothingBehind) {
    const int contexts = GraphicsContext::LiveCount();
    struct Case {
        const char* name;
        std::string entry, text;
        const char* problem;
    };
    // The first case fails while its shader compiles. The second has sound shaders and fails
    // afterwards, when the material looks for its texture.
    const std::vector<Case> cases = {
        {"shader does not compile", "shaders/tint.frag",
         "#version 300 es\nout vec4 fragColor;\nvoid main() { fragColor = vec4(1) }\n", "error"},
        {"material names a missing texture", "materials/pad.json",
         R"({"shader": "Tint", "parameters": {"_MainTex": {"texture": "Carp"}}})", "'Carp'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entries entries = PondEntries();
        entries[c.entry] = c.text;
        auto op = LoadAsync(entries);
        ASSERT_TRUE(op->Failed());
        EXPECT_NE(op->Error().find(c.problem), std::string::npos) << op->Error();
        // The message must also name the entry that was changed. For the shader it appears as part
        // of the pair of stages.
        EXPECT_NE(op->Error().find(c.entry), std::string::npos) << op->Error();
        EXPECT_TRUE(packages.GetAllLoadedPackages().empty());
        EXPECT_EQ(GraphicsContext::LiveCount(), contexts);
    }

    // Written once, before the loads below start, so that no file is rewritten while a thread
    // reads it.
    const std::string path = Write(PondEntries());
    // Declared outside the block, so the operation is still there to ask after its manager and
    // runtime are gone.
    std::shared_ptr<PackageLoadOperation> outlived;
    {
        Runtime other;
        PackageManager otherPackages{other};
        otherPackages.LoadFromFileAsync(path);  // dropped with its runtime
        outlived = otherPackages.LoadFromFileAsync(path);
    }
    // The block has destroyed the manager and the runtime. An equal count right away shows that no
    // loader context is left running.
    EXPECT_EQ(GraphicsContext::LiveCount(), contexts);
    // Checked without waiting: an operation whose runtime has gone must already be finished, or a
    // host polling it would wait for ever.
    ASSERT_TRUE(outlived->IsDone());
    EXPECT_TRUE(outlived->Failed());
    EXPECT_NE(outlived->Error().find("destroyed during the load"), std::string::npos) << outlived->Error();

    // And the next load still links its shaders on the loader's thread.
    auto op = LoadAsync(PondEntries());
    ASSERT_FALSE(op->Failed()) << op->Error();
    // Prepared shaders show that the abandoned loads didn't push later ones back to linking on the
    // main thread.
    EXPECT_NE(op->GetPackage()->Content()->prepared, nullptr);
}

// Draw states warmed on worker threads before the first frame (the package's materials while the
// scene is made, then the frame's own states) leave everything the frame thread sees as it was: the
// frames, pixel for pixel, the GL errors and the count of contexts. With a second camera drawing
// into a render texture that a material samples, and into a target with and without samples.
TEST_F(PackageAssetsTest, DrawStatesWarmedOnWorkersLeaveTheFramesAsTheyWere) {
    const int contexts = GraphicsContext::LiveCount();
    struct Case {
        const char* name;
        // The first number is the workers that draw the materials ahead, the second those that
        // warm the frame's own states, the third the samples of the target.
        int ahead, threads, samples;
        bool stopWhenCached = false;  // on, the driver's cache decides how much the workers draw
    };
    // The order matters: for each sample count the case without warm-up comes first, since it
    // supplies the frames that the later ones are compared with.
    const std::vector<Case> cases = {
        {"no warm-up", 0, 0, 1},
        {"materials ahead", 3, 0, 1},
        {"the frame's states", 0, 3, 1},
        {"both", 3, 3, 1},
        {"both, stopping when the driver's cache has the first state", 3, 3, 1, true},
        {"no warm-up, 4 samples", 0, 0, 4},
        {"both, 4 samples", 3, 3, 4},
    };
    std::map<int, std::vector<test::Image>> baseline;  // per samples: the first two frames unwarmed
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are made before the load that is to use them. The thread count goes back
        // to 0 once the load is done, so nothing later in the case starts with it.
        AheadWarmup::Of(runtime)->SetStopWhenCached(c.stopWhenCached);
        AheadWarmup::Of(runtime)->SetThreads(c.ahead);
        auto op = LoadAsync(TrailEntries(TRAIL, CANVAS));
        AheadWarmup::Of(runtime)->SetThreads(0);
        ASSERT_FALSE(op->Failed()) << op->Error();
        LoadScene("scenes/Pond.json");
        auto frame = RenderTexture::Create(test::WIDTH, test::HEIGHT, true, c.samples);
        // A new world for each case, so that states warmed in an earlier case aren't already known
        // to it.
        RenderWorld warmed;
        warmed.SetWarmupThreads(c.threads);
        std::vector<test::Image> frames;
        // The first frame is the one that meets new states; the second shows that drawing goes on
        // unchanged after the warm-up.
        for (int i = 0; i < 2; ++i) {
            runtime.Frame(1.0 / 30);
            warmed.Render(runtime, *frame);
            frames.push_back(test::Read(*frame));
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // The frame waits only for the programs it draws; workers drawing others may still be out.
        AheadWarmup::Of(runtime)->Finish();
        EXPECT_EQ(GraphicsContext::LiveCount(), contexts) << "a worker's context outlived the warm-up";
        // Ahead, every state of the frame may have been drawn already.
        if (c.threads && !c.ahead) {
            EXPECT_GT(warmed.WarmedStates(), 0u);
        }
        if (!c.ahead && !c.threads) {
            baseline[c.samples] = frames;
        } else {
            // Stops the case if its baseline is missing; operator[] would otherwise create an
            // empty entry and the loop would index past its end.
            ASSERT_TRUE(baseline.count(c.samples));
            for (size_t i = 0; i < frames.size(); ++i)
                EXPECT_EQ(frames[i].rgba, baseline[c.samples][i].rgba) << "frame " << i;
        }
        // Clears the scene and unloads the package, so the next case loads and prepares its assets
        // afresh.
        LoadScene(std::string(SceneManager::EMPTY_SCENE_PATH));
        op->GetPackage()->Unload(true);
    }
}

// Two runtimes in one process (in the one context, as hosts with several sessions draw), each
// with its own warm-up ahead or none, loading their packages at the same time. Each draws the
// frames it draws alone, its workers draw ahead the states they draw alone and its first frame
// warms the states it warms alone; the other one going, while workers may still draw, leaves its
// setting and its states as they were. The trail package's material and another runtime's trail
// package share a built-in shader, the pond package shares none with it.
TEST_F(PackageAssetsTest, TwoRuntimesWarmUpAheadEachForItself) {
    const int contexts = GraphicsContext::LiveCount();
    // Everything one host session needs, kept apart from the fixture's members. The runtime is
    // declared first because the managers are built on it, and it is therefore destroyed last.
    struct Session {
        Runtime runtime;
        PackageManager packages{runtime};
        SceneManager scenes{packages};
        RenderWorld world;
        std::shared_ptr<RenderTexture> frame = RenderTexture::Create(test::WIDTH, test::HEIGHT);
        std::shared_ptr<PackageLoadOperation> load;
    };
    // What a session showed: its frames, the number of states its workers drew ahead and the
    // number its world warmed.
    struct Outcome {
        std::vector<test::Image> frames;
        size_t ahead = 0, warmed = 0;
    };
    struct Side {
        const char* package;
        int threads;
    };
    const Entries trail = TrailEntries(TRAIL, CANVAS), pond = PondEntries();
    auto entries = [&](const Side& s) { return std::string(s.package) == "trail" ? trail : pond; };

    // Settings come before the load, which may start workers. Stopping at cached states is turned
    // off, because the driver's cache would otherwise decide the counts that are compared. The
    // file suffix keeps sessions that load at once from sharing a file.
    auto start = [&](Session& s, const Side& side, const std::string& file) {
        AheadWarmup::Of(s.runtime)->SetStopWhenCached(false);
        AheadWarmup::Of(s.runtime)->SetThreads(side.threads);
        s.world.SetWarmupThreads(side.threads);
        s.load = s.packages.LoadFromFileAsync(Write(entries(side), file));
    };
    auto complete = [](Session& s) {
        // With two runtimes in the process, this makes the session's own the current one while its
        // load is awaited and its scene is made.
        Runtime::CurrentScope current(s.runtime);
        for (int i = 0; i < 2000 && !s.load->IsDone(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(s.load->IsDone());
        ASSERT_FALSE(s.load->Failed()) << s.load->Error();
        auto op = s.scenes.LoadSceneAsync("scenes/Pond.json");
        for (int i = 0; i < 100 && !op->IsDone(); ++i) s.runtime.Frame(0.02f);
        ASSERT_TRUE(op->IsDone());
        ASSERT_FALSE(op->Failed()) << op->Error();
    };
    // Adds a frame to the list but overwrites both counts, so the outcome ends with the counts
    // after the last frame.
    auto draw = [](Session& s, Outcome& o) {
        s.runtime.Frame(1.0 / 30);
        s.world.Render(s.runtime, *s.frame);
        o.frames.push_back(test::Read(*s.frame));
        o.ahead = AheadWarmup::Of(s.runtime)->DrawnStates();
        o.warmed = s.world.WarmedStates();
    };
    // The session is destroyed on return, so it can't influence the runs with two sessions. Only
    // the frames and counts remain as the measure for them.
    auto alone = [&](const Side& side, Outcome& o) {
        Session s;
        start(s, side, "-alone");
        complete(s);
        for (int i = 0; i < 2; ++i) draw(s, o);
    };
    auto same = [](const Outcome& got, const Outcome& want, const char* who) {
        SCOPED_TRACE(who);
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(got.frames.size(), want.frames.size());
        for (size_t i = 0; i < got.frames.size(); ++i)
            EXPECT_EQ(got.frames[i].rgba, want.frames[i].rgba) << "frame " << i;
        EXPECT_EQ(got.ahead, want.ahead) << "states drawn ahead";
        EXPECT_EQ(got.warmed, want.warmed) << "states the first frame warmed (those drawn ahead left out)";
    };

    struct Case {
        const char* name;
        Side a, b;
    };
    // Covers workers on one side, on the other and on both. The last case loads the same package
    // twice, so both sides use the same built-in shader.
    const std::vector<Case> cases = {
        {"A ahead, B without", {"trail", 3}, {"pond", 0}},
        {"A without, B ahead", {"trail", 0}, {"pond", 3}},
        {"both ahead", {"trail", 3}, {"pond", 2}},
        {"both ahead, a shader in common", {"trail", 3}, {"trail", 2}},
    };
    // In the first two orders one session is destroyed before a frame is drawn; in the third both
    // stay and alternate.
    enum class Order { AGoesFirst, BGoesFirst, TurnAbout };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome aloneA, aloneB;
        alone(c.a, aloneA);
        alone(c.b, aloneB);
        // Makes sure that states really are drawn ahead, as the comparisons would also hold if
        // both counts were 0.
        if (c.a.threads) {
            EXPECT_GT(aloneA.ahead, 0u);
        }
        for (Order order : {Order::AGoesFirst, Order::BGoesFirst, Order::TurnAbout}) {
            SCOPED_TRACE(order == Order::AGoesFirst   ? "A goes before either draws"
                         : order == Order::BGoesFirst ? "B goes before either draws"
                                                      : "both draw, turn about");
            // Held by pointers so that one session can be destroyed while the other carries on.
            auto a = std::make_unique<Session>();
            auto b = std::make_unique<Session>();
            // Both loads are started before either is awaited, so that their threads and workers
            // can overlap.
            start(*a, c.a, "-a");
            start(*b, c.b, "-b");
            complete(*a);
            complete(*b);
            Outcome gotA, gotB;
            if (order == Order::TurnAbout) {
                for (int i = 0; i < 2; ++i) {
                    draw(*a, gotA);
                    draw(*b, gotB);
                }
                same(gotA, aloneA, "A");
                same(gotB, aloneB, "B");
            } else {
                // When B goes first, A is the one that stays and is compared with A alone. The
                // reset below then destroys the other session.
                const bool aStays = order == Order::BGoesFirst;
                std::unique_ptr<Session>& stays = aStays ? a : b;
                (aStays ? b : a).reset();
                // A setting shared between runtimes would show here, since the two sides of a case
                // have different thread counts.
                EXPECT_EQ(AheadWarmup::Of(stays->runtime)->Threads(), (aStays ? c.a : c.b).threads);
                Outcome& got = aStays ? gotA : gotB;
                for (int i = 0; i < 2; ++i) draw(*stays, got);
                same(got, aStays ? aloneA : aloneB, aStays ? "A" : "B");
            }
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
    // Checked after the sessions of every case are gone, so a worker context outliving its runtime
    // would still be counted.
    EXPECT_EQ(GraphicsContext::LiveCount(), contexts) << "a worker's context outlived its runtime";
}

// A context goes only after the contexts made from it (a loader's, the draw-state workers of any
// runtime, which may share with another runtime's context than their own): its owner finishing its
// own runtime's workers is not enough. In a process of its own, as it ends the program's context.
[[noreturn]] void DestroyAContextAnotherWasMadeFrom() {
    auto primary = GraphicsContext::CreateOffscreen();
    // Atomic because three threads set and read them: made says that the second context exists,
    // released that its thread may let it go.
    std::atomic<bool> made{false}, released{false};
    std::thread worker([&] {
        auto context = GraphicsContext::ShareForLoading();
        // Code 2 tells a shared context that couldn't be made from the failure under test, which
        // ends with 1.
        if (!context) std::_Exit(2);
        made = true;
        while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!made) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Needs a thread of its own, as this one is held in reset below. The delay of 100 ms gives
    // reset time to begin while the worker still has its context.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        released = true;
    });
    primary.reset();
    // If reset had returned without waiting, released would still be false at this point and the
    // process would end with 1.
    const bool waited = released;
    // The worker's context is destroyed as its thread ends, so both joins come before the count of
    // live contexts is read.
    worker.join();
    releaser.join();
    // Ends the process at once without running static destructors, now that its context is gone.
    std::_Exit(waited && GraphicsContext::LiveCount() == 0 ? 0 : 1);
}

// Uses no fixture, whose SetUp would create the tests' own context: the child process needs a
// count of 0 at the end.
TEST(GraphicsContextSharing, AContextGoesOnlyAfterTheContextsMadeFromIt) {
    // In this style the child runs the test program anew instead of going on from a fork, so it
    // inherits no threads or GL state from earlier tests. It must be set before EXPECT_EXIT.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DestroyAContextAnotherWasMadeFrom(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
