/*
 * Runs particle effects whose behaviour is looked up by name. Factories are registered in a
 * process-wide map; Awake turns the effect's name into an asset, Update lets that asset change the
 * particle list, and Collect turns the list into billboards. Scene code and the asset exchange
 * values through a small property list keyed by shader property id, where each entry also records
 * its kind.
 */
#include "engine/render/VisualEffect.h"

#include <map>
#include <mutex>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Billboards.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace ambient {

namespace {
// Process-wide, like the type registries; runtimes on other threads may look effects up meanwhile.
struct Factories {
    std::mutex mutex;
    // The transparent comparison lets Create search with a string_view without building a string.
    std::map<std::string, VisualEffectAsset::Factory, std::less<>> byName;
};
// Built on first call, so a registration made during static initialisation finds the map ready
// whatever the order of the source files.
Factories& AllFactories() {
    static Factories factories;
    return factories;
}
}  // namespace

void VisualEffectAsset::Register(std::string name, Factory factory) {
    Factories& f = AllFactories();
    std::lock_guard lock(f.mutex);
    // Registering a name again replaces its factory; assets already made are unaffected.
    f.byName[std::move(name)] = std::move(factory);
}

std::shared_ptr<VisualEffectAsset> VisualEffectAsset::Create(std::string_view name) {
    // Copied out under the lock and called after its release, so a factory may itself call
    // Register or Create without deadlocking on the mutex.
    Factory factory;
    {
        Factories& f = AllFactories();
        std::lock_guard lock(f.mutex);
        auto it = f.byName.find(name);
        if (it == f.byName.end()) return nullptr;
        factory = it->second;
    }
    return factory();
}

std::shared_ptr<Material> VisualEffect::DefaultMaterial() const {
    return Material::Default("Particles/Additive");
}

// Finds or adds the entry for a name. A name has one kind at a time: after SetFloat and then
// SetVector2 on the same name, GetFloat returns 0. The reference lasts only until the next entry
// is added, as the vector may move.
VisualEffect::Property& VisualEffect::Slot(std::string_view name, Kind kind) {
    const int id = Shader::PropertyToID(name);
    for (Property& p : _properties)
        if (p.id == id) {
            p.kind = kind;
            return p;
        }
    _properties.push_back({id, kind, Vector4(0, 0, 0, 0), nullptr});
    return _properties.back();
}

// An entry of another kind counts as absent, so the getters fall back to zero or null instead of
// reading a value in the wrong form.
const VisualEffect::Property* VisualEffect::Find(std::string_view name, Kind kind) const {
    const int id = Shader::PropertyToID(name);
    for (const Property& p : _properties)
        if (p.id == id && p.kind == kind) return &p;
    return nullptr;
}

void VisualEffect::SetFloat(std::string_view name, float v) {
    Slot(name, Kind::Float).value = Vector4(v, 0, 0, 0);
}
void VisualEffect::SetVector2(std::string_view name, const Vector2& v) {
    Slot(name, Kind::Vector2).value = Vector4(v.x, v.y, 0, 0);
}
void VisualEffect::SetVector3(std::string_view name, const Vector3& v) {
    Slot(name, Kind::Vector3).value = Vector4(v.x, v.y, v.z, 0);
}
void VisualEffect::SetVector4(std::string_view name, const Vector4& v) {
    Slot(name, Kind::Vector4).value = v;
}
void VisualEffect::SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
    Slot(name, Kind::Texture).texture = std::move(t);
}

float VisualEffect::GetFloat(std::string_view name) const {
    const Property* p = Find(name, Kind::Float);
    return p ? p->value.x : 0.0f;
}
Vector2 VisualEffect::GetVector2(std::string_view name) const {
    const Property* p = Find(name, Kind::Vector2);
    return p ? Vector2(p->value.x, p->value.y) : Vector2(0, 0);
}
Vector3 VisualEffect::GetVector3(std::string_view name) const {
    const Property* p = Find(name, Kind::Vector3);
    return p ? Vector3(p->value.x, p->value.y, p->value.z) : Vector3(0, 0, 0);
}
Vector4 VisualEffect::GetVector4(std::string_view name) const {
    const Property* p = Find(name, Kind::Vector4);
    return p ? p->value : Vector4(0, 0, 0, 0);
}
std::shared_ptr<Texture> VisualEffect::GetTexture(std::string_view name) const {
    const Property* p = Find(name, Kind::Texture);
    return p ? p->texture : nullptr;
}

void VisualEffect::Awake() {
    // An asset given through SetAsset before waking wins over the name.
    if (_asset || _effect.empty()) return;
    _asset = VisualEffectAsset::Create(_effect);
    if (!_asset)
        Log::Error(fmt::format("VisualEffect on '{}': no effect is registered as '{}'",
                               GetSceneObject().Name(), _effect));
}

// Stopping freezes the particles rather than removing them: the list stays as it is and Collect
// goes on drawing it.
void VisualEffect::Update() {
    if (_playing && _asset) _asset->Simulate(*this, _particles, Time::DeltaTime());
}

void VisualEffect::Collect(DrawList& list, const Camera& camera) {
    const Material* material = DrawMaterial();
    if (!material || _particles.empty()) return;
    // The whole effect is one item, with its depth taken from the object's own position, so its
    // particles are not sorted one by one against other items.
    list.BeginItem(*material, nullptr, SortingLayerID(), SortingOrder(),
                   camera.WorldToCameraPoint(GetTransform().Position()).z);
    const Billboards::Frame frame = Billboards::FrameOf(camera);
    for (const Particle& p : _particles)
        Billboards::Add(list, frame, p.position, p.startSize, p.rotation, p.startColor, Vector3(0, 0, 0));
    list.EndItem();
}

}  // namespace ambient
