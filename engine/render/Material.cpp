/*
 * Stores a material's parameter values in a small list searched by property id. Setters go through
 * a slot that is created on first use and seeded from the shader's defaults; the float and vector
 * getters fall back to those defaults, then to zero. Names are turned into ids by
 * Shader::PropertyToID, so both forms of a call reach the same slot. Default materials are cached
 * apart from this, for the current graphics context only.
 */
#include "engine/render/Material.h"

#include <map>
#include <stdexcept>

#include "engine/render/GraphicsContext.h"

#include "engine/render/Texture.h"

namespace ambient {

const int Material::MAIN_TEX = Shader::PropertyToID("_MainTex");
const int Material::COLOR = Shader::PropertyToID("_Color");

Material::Material(std::shared_ptr<Shader> shader) : _shader(std::move(shader)) {
    // Tests the member because the parameter has already been moved from.
    if (!_shader) throw std::invalid_argument("a material needs a shader");
    _name = _shader->Name();
}

std::shared_ptr<Material> Material::Default(std::string_view shaderName) {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> defaults;
    static int generation = -1;
    // Cached materials belong to one context generation; when it changes the cache is emptied and
    // refilled on demand. Whoever still holds an old material keeps it alive.
    if (generation != GraphicsContext::CurrentGeneration()) {
        defaults.clear();
        generation = GraphicsContext::CurrentGeneration();
    }
    auto it = defaults.find(shaderName);
    if (it != defaults.end()) return it->second;
    auto shader = Shader::Find(shaderName);
    // A failed lookup is not cached, so a later call searches for the shader again.
    if (!shader) return nullptr;
    auto m = std::make_shared<Material>(shader);
    m->SetName(std::string(shaderName) + " (Default)");
    defaults.emplace(std::string(shaderName), m);
    return m;
}

const Material::Property* Material::Find(int id) const {
    for (const Property& p : _properties)
        if (p.id == id) return &p;
    return nullptr;
}

// Finds or creates the slot for `id`. The reference, like a pointer from Find, is good only until
// another slot is added, since the vector may then move its elements.
Material::Property& Material::Slot(int id, Kind kind) {
    for (Property& p : _properties)
        if (p.id == id) {
            // Only the kind changes; the old values stay. SetFloat with 9 on a vector (1, 2, 3, 4)
            // leaves (9, 2, 3, 4).
            p.kind = kind;
            return p;
        }
    Property p{id, kind, {0, 0, 0, 0}, nullptr, Vector4(1, 1, 0, 0), {}, 1};
    // Seeding all four components lets SetFloat, which writes just the first, leave the others at
    // the shader's default.
    if (const float* d = ShaderDefault(id))
        for (int i = 0; i < 4; ++i) p.value[i] = d[i];
    _properties.push_back(std::move(p));
    return _properties.back();
}

const float* Material::ShaderDefault(int id) const {
    for (const Shader::Default& d : _shader->Defaults())
        if (d.propertyId == id) return d.value;
    return nullptr;
}

bool Material::HasProperty(std::string_view name) const {
    return HasProperty(Shader::PropertyToID(name));
}
bool Material::HasProperty(int id) const {
    // Also true for a parameter that was set here though the shader does not declare it.
    return _shader->HasProperty(id) || Find(id) != nullptr;
}

void Material::SetFloat(int id, float value) {
    Property& p = Slot(id, Kind::Float);
    p.value[0] = value;
}

float Material::GetFloat(int id) const {
    // The kind is not checked, so a vector slot gives its x.
    if (const Property* p = Find(id)) return p->value[0];
    if (const float* d = ShaderDefault(id)) return d[0];
    return 0.0f;
}

void Material::SetColor(int id, const Color& c) {
    SetVector(id, Vector4(c.r, c.g, c.b, c.a));
}

Color Material::GetColor(int id) const {
    const Vector4 v = GetVector(id);
    return Color(v.x, v.y, v.z, v.w);
}

void Material::SetVector(int id, const Vector4& v) {
    Property& p = Slot(id, Kind::Vector);
    p.value[0] = v.x;
    p.value[1] = v.y;
    p.value[2] = v.z;
    p.value[3] = v.w;
}

Vector4 Material::GetVector(int id) const {
    const float* v = nullptr;
    // A texture slot, which setting an offset or scale alone can create, is passed over in favour
    // of the shader's default.
    if (const Property* p = Find(id); p && p->kind != Kind::Texture)
        v = p->value;
    else
        v = ShaderDefault(id);
    return v ? Vector4(v[0], v[1], v[2], v[3]) : Vector4(0, 0, 0, 0);
}

void Material::SetTexture(int id, std::shared_ptr<Texture> texture) {
    Property& p = Slot(id, Kind::Texture);
    p.texture = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
    const Property* p = Find(id);
    return p && p->kind == Kind::Texture ? p->texture : nullptr;
}

void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
    const int id = Shader::PropertyToID(name);
    // Uses Find rather than Slot so that an existing slot keeps its kind; Slot would turn it into
    // a texture. The cast is valid because this method is not const.
    Property* p = const_cast<Property*>(Find(id));
    if (!p) p = &Slot(id, Kind::Texture);
    p->scaleOffset.z = offset.x;
    p->scaleOffset.w = offset.y;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const Property* p = Find(Shader::PropertyToID(name));
    return p ? Vector2(p->scaleOffset.z, p->scaleOffset.w) : Vector2(0, 0);
}

void Material::SetTextureScale(std::string_view name, const Vector2& scale) {
    const int id = Shader::PropertyToID(name);
    Property* p = const_cast<Property*>(Find(id));
    if (!p) p = &Slot(id, Kind::Texture);
    p->scaleOffset.x = scale.x;
    p->scaleOffset.y = scale.y;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    const Property* p = Find(Shader::PropertyToID(name));
    // Without a slot the answer matches what a new slot holds: scale 1, 1 and offset 0, 0.
    return p ? Vector2(p->scaleOffset.x, p->scaleOffset.y) : Vector2(1, 1);
}

void Material::SetFloatArray(std::string_view name, std::span<const float> values) {
    Property& p = Slot(Shader::PropertyToID(name), Kind::FloatArray);
    p.arrayWidth = 1;
    p.array.assign(values.begin(), values.end());
}

void Material::SetVectorArray(std::string_view name, std::span<const Vector4> values) {
    // Shares its kind with plain float arrays; arrayWidth alone tells them apart, and the getters
    // return nothing when it differs. Two vectors become 8 floats, with the second one's y at
    // index 5.
    Property& p = Slot(Shader::PropertyToID(name), Kind::FloatArray);
    p.arrayWidth = 4;
    p.array.resize(values.size() * 4);
    for (size_t i = 0; i < values.size(); ++i) {
        p.array[i * 4 + 0] = values[i].x;
        p.array[i * 4 + 1] = values[i].y;
        p.array[i * 4 + 2] = values[i].z;
        p.array[i * 4 + 3] = values[i].w;
    }
}

std::span<const float> Material::GetFloatArray(std::string_view name) const {
    const Property* p = Find(Shader::PropertyToID(name));
    if (!p || p->kind != Kind::FloatArray || p->arrayWidth != 1) return {};
    // The span views the slot's own storage, so setting this array again or adding a slot can
    // invalidate it.
    return p->array;
}

void Material::GetVectorArray(std::string_view name, std::vector<Vector4>& out) const {
    out.clear();
    const Property* p = Find(Shader::PropertyToID(name));
    if (!p || p->kind != Kind::FloatArray || p->arrayWidth != 4) return;
    // Written as i + 3 < size because size - 3 would wrap around to a huge value for an empty
    // array.
    for (size_t i = 0; i + 3 < p->array.size(); i += 4)
        out.emplace_back(p->array[i], p->array[i + 1], p->array[i + 2], p->array[i + 3]);
}

}  // namespace ambient
