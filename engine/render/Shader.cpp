#include "engine/render/Shader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "engine/package/Package.h"
#include "engine/package/PackageManager.h"
#include "engine/render/GlInclude.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/PackageAssets.h"

namespace ambient {

namespace {

// The keys of ids are views into names. A deque does not move its elements when it grows at the
// end; in a vector, short strings would move and leave the views dangling.
struct PropertyTable {
    std::mutex mutex;
    std::deque<std::string> names;  // stable storage for the views below
    std::unordered_map<std::string_view, int> ids;
};
PropertyTable& Properties() {
    static PropertyTable table;
    return table;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Takes the next word off the front of s, so repeated calls walk along a line. From " blend alpha"
// the first call returns "blend" and leaves " alpha"; an exhausted line gives an empty word.
std::string_view NextWord(std::string_view& s) {
    s = Trim(s);
    size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
    std::string_view word = s.substr(0, end);
    s.remove_prefix(end);
    return word;
}

// Drops a "#version" line of the package's source; we put our own in front.
std::string WithoutVersion(std::string_view source) {
    std::string out;
    out.reserve(source.size());
    size_t pos = 0;
    while (pos < source.size()) {
        size_t end = source.find('\n', pos);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(pos, end - pos);
        if (Trim(line).starts_with("#version"))
            out += "\n";  // keeps line numbers of compiler messages right
        else {
            out.append(line);
            out += '\n';
        }
        pos = end + 1;
    }
    return out;
}

GLuint CompileStage(GLenum stage, const std::string& name, std::string_view body, const char* macro) {
    std::string text = "#version 300 es\n#define ";
    text += macro;
    text += "\nprecision highp float;\nprecision highp int;\n#line 1\n";
    text += WithoutVersion(body);
    GLuint shader = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw ShaderError("shader " + name + " (" + macro + "): " + log);
    }
    return shader;
}

// Groups GL types by how their values are set: bool uniforms go through the integer calls, so they
// count as Int. Types not listed, such as cube samplers, become Other and get no texture unit in
// Link.
Shader::UniformKind KindOf(GLenum type) {
    switch (type) {
        case GL_FLOAT:
            return Shader::UniformKind::Float;
        case GL_FLOAT_VEC2:
            return Shader::UniformKind::Vec2;
        case GL_FLOAT_VEC3:
            return Shader::UniformKind::Vec3;
        case GL_FLOAT_VEC4:
            return Shader::UniformKind::Vec4;
        case GL_FLOAT_MAT4:
            return Shader::UniformKind::Mat4;
        case GL_SAMPLER_2D:
            return Shader::UniformKind::Sampler;
        case GL_INT:
        case GL_BOOL:
            return Shader::UniformKind::Int;
        default:
            return Shader::UniformKind::Other;
    }
}

// ---- built-in sources ----

constexpr const char* SPRITE_SOURCE = R"(
#pragma blend alpha
#pragma default _Color 1 1 1 1
uniform mat4 u_ViewProjection;
uniform mat4 u_Model;
uniform vec4 _MainTex_ST;
uniform sampler2D _MainTex;
uniform vec4 _Color;
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color * _Color;
    gl_Position = u_ViewProjection * u_Model * vec4(a_position, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv) * v_color; }
#endif
)";

constexpr const char* UNLIT_COLOR_SOURCE = R"(
#pragma blend off
#pragma zwrite on
#pragma queue opaque
#pragma default _Color 1 1 1 1
uniform mat4 u_ViewProjection;
uniform mat4 u_Model;
uniform vec4 _Color;
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
void main() { gl_Position = u_ViewProjection * u_Model * vec4(a_position, 1.0); }
#endif
#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = _Color; }
#endif
)";

constexpr const char* BLIT_SOURCE = R"(
#pragma blend off
#pragma ztest off
uniform sampler2D _MainTex;
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
out vec2 v_uv;
void main() { v_uv = a_uv; gl_Position = vec4(a_position.xy, 0.0, 1.0); }
#endif
#ifdef FRAGMENT
in vec2 v_uv;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv); }
#endif
)";

// A variant of the sprite source with other render state.
std::string WithState(const char* source, const char* state) {
    std::string s = source;
    const std::string from = "#pragma blend alpha";
    s.replace(s.find(from), from.size(), state);
    return s;
}

struct Library {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<Shader>> shaders;
    int generation = -1;
};
Library& Shaders() {
    static Library library;
    return library;
}

}  // namespace

// An id is the name's index in the table: the first name gets 0, the next new one 1, and asking
// again gives the same number. Names are never removed, which keeps ids and the references from
// PropertyName valid.
int Shader::PropertyToID(std::string_view name) {
    PropertyTable& t = Properties();
    std::lock_guard lock(t.mutex);
    auto it = t.ids.find(name);
    if (it != t.ids.end()) return it->second;
    const int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string_view(t.names.back()), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    PropertyTable& t = Properties();
    std::lock_guard lock(t.mutex);
    static const std::string none;
    return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[static_cast<size_t>(id)] : none;
}

std::shared_ptr<Shader> Shader::FromSource(std::string name, std::string_view source) {
    std::shared_ptr<Shader> s(new Shader());
    s->_name = std::move(name);
    s->ReadPragmas(source);
    // Both stages get the same text; the macro CompileStage defines selects the part each one
    // compiles.
    s->Link(source, source);
    return s;
}

std::shared_ptr<Shader> Shader::FromStages(std::string name, std::string_view vertex,
                                           std::string_view fragment) {
    std::shared_ptr<Shader> s(new Shader());
    s->_name = std::move(name);
    s->ReadPragmas(vertex);
    // Read second, so where both stages set the same state the fragment source wins; defaults from
    // both are kept.
    s->ReadPragmas(fragment);
    s->Link(vertex, fragment);
    return s;
}

Shader::~Shader() {
    // A program id means something only in the context that made it. After a context change the
    // same number may name another program, which must not be deleted.
    if (_program && _generation == GraphicsContext::CurrentGeneration()) glDeleteProgram(_program);
}

void Shader::ReadPragmas(std::string_view source) {
    size_t pos = 0;
    while (pos < source.size()) {
        size_t end = source.find('\n', pos);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = Trim(source.substr(pos, end - pos));
        pos = end + 1;
        if (!line.starts_with("#pragma")) continue;
        line.remove_prefix(7);
        const std::string_view key = NextWord(line);
        const std::string_view value = NextWord(line);
        if (key == "blend") {
            if (value == "off")
                _blend = BlendMode::Off;
            else if (value == "alpha")
                _blend = BlendMode::Alpha;
            else if (value == "premultiplied")
                _blend = BlendMode::Premultiplied;
            else if (value == "additive")
                _blend = BlendMode::Additive;
        } else if (key == "zwrite") {
            _zWrite = value == "on";
        } else if (key == "ztest") {
            _zTest = value != "off";
        } else if (key == "queue") {
            _queue = value == "opaque" ? RenderQueue::Opaque : RenderQueue::Transparent;
        } else if (key == "time_period") {
            // The whole word must be a finite number above 0: "2.5" passes, "2s" leaves text
            // unread, "0" fails the comparison, and "inf" parses but fails isfinite. Writing
            // !(period > 0) rejects NaN as well.
            double period = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), period);
            if (error != std::errc() || end != value.data() + value.size() || !(period > 0) ||
                !std::isfinite(period))
                throw ShaderError("shader " + _name +
                                  ": #pragma time_period wants a positive number of seconds, not '" +
                                  std::string(value) + "'");
            _timePeriod = period;
        } else if (key == "default" && !value.empty()) {
            Default d{PropertyToID(value), {0, 0, 0, 0}};
            for (float& f : d.value) {
                const std::string_view word = NextWord(line);
                if (word.empty()) break;
                std::from_chars(word.data(), word.data() + word.size(), f);
            }
            _defaults.push_back(d);
        }
    }
}

// Stores _program only after a successful link, so when this throws during construction the
// destructor has nothing to free; each failure path deletes its own GL objects first.
void Shader::Link(std::string_view vertex, std::string_view fragment) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, _name, vertex, "VERTEX");
    GLuint fs = 0;
    try {
        fs = CompileStage(GL_FRAGMENT_SHADER, _name, fragment, "FRAGMENT");
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Shaders attached to a program are only marked here and go away with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw ShaderError("shader " + _name + " (link): " + log);
    }
    _program = program;
    _generation = GraphicsContext::CurrentGeneration();

    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i below acts on the program in use, so it has to be bound first. It stays bound on
    // return.
    glUseProgram(program);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char nameBuffer[256] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof nameBuffer, &length, &size, &type,
                           nameBuffer);
        std::string_view uname(nameBuffer, static_cast<size_t>(length));
        const GLint location = glGetUniformLocation(program, nameBuffer);
        if (location < 0) continue;  // uniform blocks, not used by our shaders
        // GL reports an array as "name[0]", while materials use the base name. The location was
        // looked up with the full name and is that of the first element.
        if (uname.ends_with("[0]")) uname.remove_suffix(3);
        // These four get location fields of their own and stay out of _uniforms, so HasProperty is
        // false for them.
        if (uname == "u_ViewProjection")
            _viewProjection = location;
        else if (uname == "u_Model")
            _model = location;
        else if (uname == "_Time")
            _time = location;
        else if (uname == "_ScreenParams")
            _screenParams = location;
        else {
            Uniform u{PropertyToID(uname), location, KindOf(type), size, -1, -1};
            if (u.kind == UniformKind::Sampler) {
                // Samplers take units 0, 1, 2 and so on in the order GL lists them. A program
                // keeps its uniform values, so writing the unit once is enough.
                u.textureUnit = nextUnit++;
                glUniform1i(location, u.textureUnit);
            }
            // Ties "_MainTex_ST" to "_MainTex" by cutting three characters; the length check keeps
            // a bare "_ST" from giving an empty name.
            if (u.kind == UniformKind::Vec4 && uname.size() > 3 && uname.ends_with("_ST"))
                u.textureProperty = PropertyToID(uname.substr(0, uname.size() - 3));
            _uniforms.push_back(u);
        }
    }
    // FindUniform does a binary search and depends on this order.
    std::sort(_uniforms.begin(), _uniforms.end(),
              [](const Uniform& a, const Uniform& b) { return a.propertyId < b.propertyId; });
}

const Shader::Uniform* Shader::FindUniform(int propertyId) const {
    auto it = std::lower_bound(_uniforms.begin(), _uniforms.end(), propertyId,
                               [](const Uniform& u, int id) { return u.propertyId < id; });
    return it != _uniforms.end() && it->propertyId == propertyId ? &*it : nullptr;
}

namespace {
struct BuiltinShader {
    const char* name;
    const char* const* source;
    const char* state;  // render-state pragmas added to the source, if any
};
// Find compiles every row once per context generation, while IsBuiltin reads only the names. A row
// with state needs a source that has the blend line WithState replaces.
const BuiltinShader BUILTIN_SHADERS[] = {
    {"Sprites/Default", &SPRITE_SOURCE, nullptr},
    {"Unlit/Color", &UNLIT_COLOR_SOURCE, nullptr},
    {"Unlit/Texture", &SPRITE_SOURCE, "#pragma blend off\n#pragma zwrite on\n#pragma queue opaque"},
    {"Lines/Default", &SPRITE_SOURCE, nullptr},
    {"Particles/Alpha", &SPRITE_SOURCE, nullptr},
    {"Particles/Additive", &SPRITE_SOURCE, "#pragma blend additive"},
    {"Hidden/Blit", &BLIT_SOURCE, nullptr},
};
}  // namespace

bool Shader::IsBuiltin(std::string_view name) {
    for (const BuiltinShader& b : BUILTIN_SHADERS)
        if (name == b.name) return true;
    return false;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    Library& lib = Shaders();
    std::lock_guard lock(lib.mutex);
    if (lib.generation != GraphicsContext::CurrentGeneration()) {
        // Programs of a context that is gone are useless; build the built-ins in the current one.
        lib.shaders.clear();
        // Clearing also dropped what Register had added for the old context; those shaders must be
        // registered again. The lock is held while the built-ins compile, so other callers wait.
        lib.generation = GraphicsContext::CurrentGeneration();
        for (const BuiltinShader& b : BUILTIN_SHADERS) {
            std::shared_ptr<Shader> s =
                FromSource(b.name, b.state ? WithState(*b.source, b.state) : std::string(*b.source));
            lib.shaders[s->Name()] = std::move(s);
        }
    }
    auto it = lib.shaders.find(std::string(name));
    return it != lib.shaders.end() ? it->second : nullptr;
}

std::shared_ptr<Shader> Shader::FindByName(std::string_view name) {
    if (std::shared_ptr<Shader> s = Find(name)) return s;
    // Reached only if the library lacks the name, so library shaders win over package shaders. The
    // cast below requires every package's RenderAssets to be a PackageAssets.
    if (const PackageManager* manager = PackageManager::Current())
        for (const std::shared_ptr<Package>& p : manager->GetAllLoadedPackages())
            if (const auto& made = p->RenderAssets())
                if (auto s = static_cast<const PackageAssets*>(made.get())->GetShader(name)) return s;
    return nullptr;
}

void Shader::Register(std::shared_ptr<Shader> shader) {
    Find("Hidden/Blit");  // makes sure the built-ins of this context exist first
    Library& lib = Shaders();
    // Locked only after Find returns, because Find takes the same non-recursive mutex and would
    // deadlock. An existing shader of that name is replaced in the library, even a built-in.
    std::lock_guard lock(lib.mutex);
    lib.shaders[shader->Name()] = std::move(shader);
}

}  // namespace ambient
