#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ambient {

class ShaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class BlendMode { Off, Alpha, Premultiplied, Additive };
enum class RenderQueue { Opaque, Transparent };

// A GLSL ES 3.00 program. One source holds both stages, each guarded by the macro VERTEX or
// FRAGMENT (the "#version 300 es" line and the macro are put in front by us). Render state is
// given by pragmas that GLSL ignores: "#pragma blend off|alpha|premultiplied|additive",
// "#pragma zwrite on|off", "#pragma ztest on|off", "#pragma queue opaque|transparent"; and
// "#pragma default NAME x [y z w]" gives a parameter's value until a material sets it (GLSL ES has
// no uniform initialisers). Unset parameters are 0, unset textures white, "<tex>_ST" (1, 1, 0, 0).
//
// Inputs: layout(location = 0) vec3 a_position, 1 vec2 a_uv, 2 vec4 a_color, 3 vec3 a_normal.
// Uniforms set by the renderer when the program declares them: mat4 u_ViewProjection, mat4 u_Model,
// vec4 _Time (t / 20, t, 2t, 3t), vec4 _ScreenParams (width, height, 1 + 1 / width, 1 + 1 / height);
// every other uniform is a material parameter of the same name (arrays by their base name).
class Shader {
public:
    static std::shared_ptr<Shader> FromSource(std::string name, std::string_view source);
    static std::shared_ptr<Shader> FromStages(std::string name, std::string_view vertex,
                                              std::string_view fragment);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Built-in shaders: "Sprites/Default", "Unlit/Color", "Unlit/Texture", "Lines/Default",
    // "Particles/Alpha", "Particles/Additive", "Hidden/Blit"; and any shader added with Register.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Whether the name is one of the built-ins above (no graphics context needed).
    static bool IsBuiltin(std::string_view name);
    // Find, then the shaders of the current runtime's loaded packages in load order: what a scene
    // component means when it names a shader ("Hidden/GhostBlend") rather than referring to one.
    static std::shared_ptr<Shader> FindByName(std::string_view name);
    static void Register(std::shared_ptr<Shader> shader);

    // Interned names of parameters; ids are stable for the process.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

    const std::string& Name() const { return _name; }
    BlendMode Blend() const { return _blend; }
    bool ZWrite() const { return _zWrite; }
    bool ZTest() const { return _zTest; }
    RenderQueue Queue() const { return _queue; }
    // "#pragma time_period SECONDS": the shader's motion repeats after that long, so "_Time" is handed
    // over wrapped into [0, period) and keeps its float precision however long the scene runs. 0: the
    // scene time as it is.
    double TimePeriod() const { return _timePeriod; }

    enum class UniformKind { Float, Vec2, Vec3, Vec4, Mat4, Sampler, Int, Other };
    struct Uniform {
        int propertyId;
        int location;
        UniformKind kind;
        int arraySize;
        int textureUnit;      // samplers only
        int textureProperty;  // for "<texture>_ST": the texture whose scale and offset it takes, else -1
    };
    // Values of "#pragma default NAME x [y z w]" for parameters a material has not set.
    struct Default {
        int propertyId;
        float value[4];
    };
    const std::vector<Default>& Defaults() const { return _defaults; }
    const std::vector<Uniform>& Uniforms() const { return _uniforms; }
    const Uniform* FindUniform(int propertyId) const;
    bool HasProperty(int propertyId) const { return FindUniform(propertyId) != nullptr; }

    std::uint32_t ProgramId() const { return _program; }
    // The graphics context generation the program was linked in.
    int Generation() const { return _generation; }
    int ViewProjectionLocation() const { return _viewProjection; }
    int ModelLocation() const { return _model; }
    int TimeLocation() const { return _time; }
    int ScreenParamsLocation() const { return _screenParams; }

private:
    Shader() = default;
    void Link(std::string_view vertex, std::string_view fragment);
    void ReadPragmas(std::string_view source);

    std::string _name;
    std::uint32_t _program = 0;
    int _generation = 0;
    BlendMode _blend = BlendMode::Alpha;
    bool _zWrite = false;
    bool _zTest = true;
    RenderQueue _queue = RenderQueue::Transparent;
    double _timePeriod = 0;
    std::vector<Uniform> _uniforms;  // sorted by propertyId
    std::vector<Default> _defaults;
    int _viewProjection = -1, _model = -1, _time = -1, _screenParams = -1;
};

}  // namespace ambient
