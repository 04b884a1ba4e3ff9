// Every registered field of every registered component type survives a template copy. The fields
// get values that differ from their defaults (and from each other) through the same JSON a scene
// file would use, so a field that the copy forgot shows up here by name.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/capi/AmbientModules.h"
#include "engine/core/Log.h"
#include "engine/data/JsonMapper.h"
#include "engine/data/JsonWriter.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneReferenceResolver.h"

using namespace ambient;
using nlohmann::json;

namespace {

// Resolves the names it was given: "name" and {"ref": "name"}.
class TargetResolver final : public SceneReferenceResolver {
public:
    std::map<std::string, Object*, std::less<>> targets;
    Object* Resolve(const JsonValue& reference, std::string& error) override {
        std::string_view name;
        JsonValue v;
        if (reference.IsString())
            name = reference.GetString();
        else if (reference.Find("ref", v) && v.IsString())
            name = v.GetString();
        auto it = targets.find(name);
        if (it != targets.end()) return it->second;
        error = "no target";
        return nullptr;
    }
};

// The field as a scene file would write it, and for handles also whom they name (a handle to an
// asset writes as null).
std::string WriteField(const FieldInfo& field, void* self) {
    std::string out;
    JsonWriter w(out);
    field.Write(self, w);
    if (auto targets = HandleFieldTypes::FindTargets(field.Type())) {
        std::vector<const Object*> objects;
        targets(field.Address(self), objects);
        for (const Object* o : objects) out += " @" + std::to_string(reinterpret_cast<std::uintptr_t>(o));
    }
    return out;
}

// The same shape with every number scaled and moved by `delta` (integers by a whole step), every
// bool flipped, a top-level text lengthened (nested texts are names: kept) and a nested null
// (an unbounded number) made a number, unless `nullsStay` (a nested null may be a reference: a
// record holding an asset).
json Mutate(const json& j, double delta, double scale, bool top = true, bool nullsStay = false) {
    switch (j.type()) {
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return static_cast<std::int64_t>(static_cast<double>(j.get<std::int64_t>()) * scale) +
                   (delta > 0 ? 1 : -1) * std::max<std::int64_t>(1, std::llround(std::fabs(delta) * 4));
        case json::value_t::number_float:
            return j.get<double>() * scale + delta;
        case json::value_t::boolean:
            return !j.get<bool>();
        case json::value_t::string:
            return top ? json(j.get<std::string>() + "x") : j;
        case json::value_t::null:
            return top || nullsStay ? j : json(1.0 + delta);
        case json::value_t::array: {
            json out = json::array();
            for (auto& e : j) out.push_back(Mutate(e, delta, scale, false, nullsStay));
            return out;
        }
        case json::value_t::object: {
            json out = json::object();
            for (auto& [k, v] : j.items()) out[k] = Mutate(v, delta, scale, false, nullsStay);
            return out;
        }
        default:
            return j;
    }
}

// Moves of several sizes, some that stay inside [0, 1].
std::vector<json> Mutations(const json& j, int index) {
    const double step = 0.25 * (index + 1), small = 0.01 * (index + 1);
    std::vector<json> out;
    for (double d : {step, -step, small, -small}) out.push_back(Mutate(j, d, 1.0));
    out.push_back(Mutate(j, small, 0.5));
    out.push_back(Mutate(j, 0.0, 0.5));
    out.push_back(Mutate(j, step, 1.0, true, true));
    return out;
}

class TemplateCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        RegisterAllModules();
        try {
            _gl = GraphicsContext::CreateOffscreen();
        } catch (const std::exception&) {
        }
    }
    void TearDown() override { Log::SetStderrEnabled(true); }

    // Tries the field's own default moved, then plain values and references (alone and as a
    // one-element list), then whatever was accepted but read back unchanged, moved.
    bool SetDistinct(const ComponentType& type, Component& c, const FieldInfo& field, int index,
                     TargetResolver& resolver, const std::vector<std::string>& references) {
        void* self = type.self(c);
        const std::string before = WriteField(field, self);
        std::string written;
        JsonWriter w(written);
        field.Write(self, w);
        std::vector<json> queue = Mutations(json::parse(written), index);
        std::vector<json> plain = {1.5 + index,
                                   3 + index,
                                   0,
                                   1,
                                   2,
                                   true,
                                   "text" + std::to_string(index),
                                   json::array({1, 2}),
                                   json::array({1, 2, 3}),
                                   json::array({1, 2, 3, 4}),
                                   json::object()};
        for (const std::string& r : references) {
            plain.push_back(r);
            plain.push_back(json{{"ref", r}});
        }
        for (const json& p : plain) {
            queue.push_back(p);
            queue.push_back(json::array({p}));
        }
        // Every candidate is tried; the mutations of accepted values only up to a bound.
        const size_t limit = queue.size() + 400;
        for (size_t i = 0; i < queue.size() && i < limit; ++i) {
            const std::string text = json{{field.Name(), queue[i]}}.dump();
            try {
                FromJsonOverwrite(text, self, *type.info, &resolver);
            } catch (const std::exception&) {
                continue;
            }
            if (WriteField(field, self) != before) return true;
            written.clear();
            field.Write(self, w);
            for (json& m : Mutations(json::parse(written), index)) queue.push_back(std::move(m));
        }
        return false;
    }

    std::unique_ptr<GraphicsContext> _gl;
};

TEST_F(TemplateCopyTest, EveryRegisteredFieldOfEveryComponentIsCopied) {
    Runtime rt;
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    TargetResolver resolver;
    std::vector<std::string> references;

    // Targets outside the template, one of each component type and each asset kind: references
    // to them are kept as they are by a copy.
    SceneObject* targets = rt.CreateTemplate("Targets");
    resolver.targets["Targets"] = targets;
    references.push_back("Targets");
    for (const std::string& name : registry.Names()) {
        const ComponentType* type = registry.Find(name);
        if (!type->create) continue;
        SceneObject* o = rt.CreateObject("T_" + name, targets);
        resolver.targets["T_" + name] = o->AddComponent(type->create());
        references.push_back("T_" + name);
    }
    std::vector<std::shared_ptr<RenderAsset>> assets;
    if (_gl) {
        _gl->MakeCurrent();
        auto texture = Texture::Solid(Color::Red());
        texture->SetName("tex");
        auto sprite = Sprite::Create(texture);
        sprite->SetName("sprite");
        auto mesh = Mesh::Quad();
        mesh->SetName("mesh");
        auto material = std::make_shared<Material>(*Material::Default("Unlit/Color"));
        material->SetName("material");
        assets = {texture, sprite, mesh, material, RenderTexture::Create(4, 4)};
        const char* names[] = {"tex", "sprite", "mesh", "material", "rt"};
        for (size_t i = 0; i < assets.size(); ++i) {
            resolver.targets[names[i]] = assets[i].get();
            references.push_back(names[i]);
        }
    }

    SceneObject* all = rt.CreateTemplate("All");
    std::vector<std::pair<const ComponentType*, Component*>> originals;
    int fields = 0;
    for (const std::string& name : registry.Names()) {
        const ComponentType* type = registry.Find(name);
        ASSERT_TRUE(type->create) << name << " cannot be made, so cannot be copied";
        Component* c = rt.CreateObject(name, all)->AddComponent(type->create());
        originals.emplace_back(type, c);
        if (!type->info) continue;
        int index = 0;
        for (const auto& field : type->info->Fields()) {
            ++fields;
            const bool set = SetDistinct(*type, *c, *field, index++, resolver, references);
            if (field->Kind() == FieldKind::Reference && !_gl && !set) continue;  // an asset needs GL
            EXPECT_TRUE(set) << name << "." << field->Name()
                             << ": no value other than its default was accepted";
        }
    }
    EXPECT_GT(originals.size(), 40u);
    EXPECT_GT(fields, 300);

    // Under a template, so that the copies' hooks do not run and change what they were given.
    SceneObject* holder = rt.CreateTemplate("Holder");
    SceneObject* copy = rt.Instantiate(*all, holder);
    ASSERT_NE(copy, nullptr);
    for (auto& [type, original] : originals) {
        SceneObject* o = copy->FindChild(type->name);
        ASSERT_NE(o, nullptr) << type->name;
        ASSERT_EQ(o->Components().size(), 1u) << type->name;
        Component& c = *o->Components()[0];
        ASSERT_EQ(typeid(c), typeid(*original)) << type->name;
        if (!type->info) continue;
        for (const auto& field : type->info->Fields())
            EXPECT_EQ(WriteField(*field, type->self(c)), WriteField(*field, type->self(*original)))
                << type->name << "." << field->Name() << " was not copied";
    }
}

}  // namespace
