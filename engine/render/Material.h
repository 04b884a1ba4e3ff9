#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"
#include "engine/render/RenderAsset.h"
#include "engine/render/Shader.h"

namespace ambient {

class Texture;

// A shader with named parameters. Renderers share one material ("the shared material") unless
// they ask for their own copy; a copy starts with the original's values and shader.
class Material : public RenderAsset {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    const std::shared_ptr<Shader>& GetShader() const { return _shader; }
    void SetShader(std::shared_ptr<Shader> shader) { _shader = std::move(shader); }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool HasProperty(std::string_view name) const;
    bool HasProperty(int id) const;

    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;

    void SetColor(std::string_view name, const Color& value) { SetColor(Shader::PropertyToID(name), value); }
    void SetColor(int id, const Color& value);
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;

    void SetVector(std::string_view name, const Vector4& value) {
        SetVector(Shader::PropertyToID(name), value);
    }
    void SetVector(int id, const Vector4& value);
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;

    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
        SetTexture(Shader::PropertyToID(name), std::move(t));
    }
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    std::shared_ptr<Texture> GetTexture(int id) const;

    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);
    Vector2 GetTextureScale(std::string_view name) const;

    // The first call fixes nothing: later calls may change the length; the shader reads as many
    // entries as its array declares, missing ones are 0.
    void SetFloatArray(std::string_view name, std::span<const float> values);
    void SetVectorArray(std::string_view name, std::span<const Vector4> values);
    std::span<const float> GetFloatArray(std::string_view name) const;
    // Copies into `out` (resized); empty when the parameter is not an array of vectors.
    void GetVectorArray(std::string_view name, std::vector<Vector4>& out) const;

    // "_MainTex" and "_Color".
    std::shared_ptr<Texture> MainTexture() const { return GetTexture(MAIN_TEX); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(MAIN_TEX, std::move(t)); }
    Vector2 MainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& o) { SetTextureOffset("_MainTex", o); }
    Vector2 MainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& s) { SetTextureScale("_MainTex", s); }
    Color GetColor() const { return GetColor(COLOR); }
    void SetColor(const Color& c) { SetColor(COLOR, c); }

    // Render state; the shader's pragmas unless overridden here.
    BlendMode Blend() const { return _hasBlend ? _blend : _shader->Blend(); }
    void SetBlend(BlendMode mode) {
        _blend = mode;
        _hasBlend = true;
    }
    RenderQueue Queue() const { return _shader->Queue(); }

    enum class Kind { Float, Vector, Texture, FloatArray };
    struct Property {
        int id;
        Kind kind;
        float value[4];
        std::shared_ptr<Texture> texture;
        Vector4 scaleOffset{1, 1, 0, 0};  // textures: scale x, y, offset x, y
        std::vector<float> array;         // float arrays; vector arrays are 4 floats an entry
        int arrayWidth = 1;
    };
    const std::vector<Property>& Properties() const { return _properties; }
    const Property* Find(int id) const;

    // One shared material per built-in shader, for renderers that were given none.
    static std::shared_ptr<Material> Default(std::string_view shaderName);

    static const int MAIN_TEX;
    static const int COLOR;

private:
    friend class PackageAssets;
    // Without a shader: only the stand-in that a package check resolves references to.
    Material() = default;

    Property& Slot(int id, Kind kind);
    const float* ShaderDefault(int id) const;

    std::shared_ptr<Shader> _shader;
    std::string _name;
    std::vector<Property> _properties;
    BlendMode _blend = BlendMode::Alpha;
    bool _hasBlend = false;
};

}  // namespace ambient
