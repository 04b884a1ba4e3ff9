#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/data/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace ambient {

class Texture;
class VisualEffect;

// The behaviour of a particle effect: spawns and moves the effect's particles from its named
// properties. Effects are scene content; the package registers them by name.
class VisualEffectAsset {
public:
    virtual ~VisualEffectAsset() = default;
    virtual void Simulate(VisualEffect& effect, std::vector<Particle>& particles, float dt) = 0;

    // Effects by the names scene files give them; Create returns null for an unknown name.
    using Factory = std::function<std::shared_ptr<VisualEffectAsset>()>;
    static void Register(std::string name, Factory factory);
    static std::shared_ptr<VisualEffectAsset> Create(std::string_view name);
};

// A particle effect with named exposed properties (textures, floats, 2-, 3- and 4-vectors) that
// scene code writes and the effect's asset reads. Its particles are drawn as camera-facing quads
// with the renderer's material.
class VisualEffect : public Renderer {
public:
    AMBIENT_REFLECT(VisualEffect);

    VisualEffect() = default;
    VisualEffect(const VisualEffect&) = delete;  // copied field by field by the type registry

    const std::shared_ptr<VisualEffectAsset>& Asset() const { return _asset; }
    void SetAsset(std::shared_ptr<VisualEffectAsset> asset) { _asset = std::move(asset); }

    void SetFloat(std::string_view name, float value);
    void SetVector2(std::string_view name, const Vector2& value);
    void SetVector3(std::string_view name, const Vector3& value);
    void SetVector4(std::string_view name, const Vector4& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    float GetFloat(std::string_view name) const;
    Vector2 GetVector2(std::string_view name) const;
    Vector3 GetVector3(std::string_view name) const;
    Vector4 GetVector4(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    bool HasFloat(std::string_view name) const { return Has(name, Kind::Float); }
    bool HasVector2(std::string_view name) const { return Has(name, Kind::Vector2); }
    bool HasVector3(std::string_view name) const { return Has(name, Kind::Vector3); }
    bool HasVector4(std::string_view name) const { return Has(name, Kind::Vector4); }
    bool HasTexture(std::string_view name) const { return Has(name, Kind::Texture); }

    bool Playing() const { return _playing; }
    void Play() { _playing = true; }
    void Stop() { _playing = false; }
    std::vector<Particle>& Particles() { return _particles; }

    // The registered effect a scene file names; its asset is made when the effect wakes.
    const std::string& EffectName() const { return _effect; }
    void SetEffectName(std::string name) { _effect = std::move(name); }

    void Awake() override;
    void Update() override;
    void Collect(DrawList& list, const Camera& camera) override;

protected:
    std::shared_ptr<Material> DefaultMaterial() const override;

private:
    enum class Kind { Float, Vector2, Vector3, Vector4, Texture };
    struct Property {
        int id;
        Kind kind;
        Vector4 value;
        std::shared_ptr<Texture> texture;
    };
    Property& Slot(std::string_view name, Kind kind);
    const Property* Find(std::string_view name, Kind kind) const;
    bool Has(std::string_view name, Kind kind) const { return Find(name, kind) != nullptr; }

    std::shared_ptr<VisualEffectAsset> _asset;
    std::string _effect;
    std::vector<Property> _properties;
    std::vector<Particle> _particles;
    bool _playing = true;
};

}  // namespace ambient
