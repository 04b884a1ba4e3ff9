/*
 * Issues the GL calls for drawing: blend and depth state, shader uniforms, texture bindings and
 * the vertex arrays the draws read. A pass goes through in order: SetPass stores the matrix, time
 * and screen size, UseMaterial turns them and a material into program state, and then DrawStream,
 * DrawMesh or DrawFullScreen draws with whatever program is bound. Stream draws also need an
 * earlier UploadStream, whose buffers they index. The device belongs to one context generation;
 * Get replaces it when the generation moves on, and the destructor then leaves the old object
 * names alone.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/AheadWarmup.h"
#include "engine/render/GlInclude.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace ambient {

namespace {
constexpr float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Each mode that enables blending also sets its own factors, so the factors left behind by Off do
// no harm.
void ApplyBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Off:
            glDisable(GL_BLEND);
            return;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage adds up properly: a source alpha of 0.5
            // over an opaque target gives 0.5 + 1 * 0.5 = 1, where the colour factors would give
            // 0.25 + 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            return;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            return;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Zero and one for alpha keep the target's alpha as it was; only colour is added.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            return;
    }
}
}  // namespace

// The new device is built before reset destroys the old one, whose destructor then sees a foreign
// generation and deletes nothing.
RenderDevice& RenderDevice::Get() {
    static std::unique_ptr<RenderDevice> device;
    if (!device || device->_generation != GraphicsContext::CurrentGeneration())
        device.reset(new RenderDevice());
    return *device;
}

// The caller owns this device and must destroy it while its context is current, since the
// destructor deletes by name in the current context.
std::unique_ptr<RenderDevice> RenderDevice::ForThisContext() {
    return std::unique_ptr<RenderDevice>(new RenderDevice());
}

// Needs a current GL context. Attribute layouts are recorded in the two vertex arrays once, so
// later draws only bind the array.
RenderDevice::RenderDevice() {
    _generation = GraphicsContext::CurrentGeneration();
    GLuint vao[2] = {0, 0}, buffers[3] = {0, 0, 0};
    glGenVertexArrays(2, vao);
    glGenBuffers(3, buffers);
    _streamVao = vao[0];
    _quadVao = vao[1];
    _streamVbo = buffers[0];
    _streamIbo = buffers[1];
    _quadVbo = buffers[2];

    glBindVertexArray(_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, _streamVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _streamIbo);
    const GLsizei stride = sizeof(RenderVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, r)));
    // Neither vertex array enables attribute 3, so shaders that read it get this constant. Such
    // constants belong to the context, not to the bound vertex array.
    glVertexAttrib3f(3, 0, 0, -1);

    // Five floats per vertex, x y z u v, in strip order: bottom left, bottom right, top left, top
    // right. The stride is therefore 20 bytes and uv starts at byte 12.
    const float quad[] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, -1, 1, 0, 0, 1, 1, 1, 0, 1, 1};
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    // The quad has no colour array, so attribute 2 reads as opaque white.
    glVertexAttrib4f(2, 1, 1, 1, 1);
    glBindVertexArray(0);
}

RenderDevice::~RenderDevice() {
    // Object names are only numbers: in a newer context the same numbers may name live objects,
    // which these deletes would destroy.
    if (_generation != GraphicsContext::CurrentGeneration()) return;
    GLuint vao[2] = {_streamVao, _quadVao}, buffers[3] = {_streamVbo, _streamIbo, _quadVbo};
    glDeleteVertexArrays(2, vao);
    glDeleteBuffers(3, buffers);
}

// With a period of 4, 10 seconds gives t = 10 - 2 * 4 = 2 and the output 0.1, 2, 4, 6. Because
// floor rounds down, negative times also land in the period: -1 becomes 3. A period of zero or
// less leaves the time unwrapped.
void RenderDevice::ShaderTime(double seconds, double period, float out[4]) {
    // After a day a float of seconds steps by 7.8 ms; wrapped into a short period it stays fine.
    const double t = period > 0 ? seconds - std::floor(seconds / period) * period : seconds;
    out[0] = static_cast<float>(t / 20);
    out[1] = static_cast<float>(t);
    out[2] = static_cast<float>(t * 2);
    out[3] = static_cast<float>(t * 3);
}

// Sets every piece of state afresh, assuming nothing about the previous material. The material
// must have a shader, and SetPass must have run first, since the matrix, time and screen size come
// from the stored pass.
void RenderDevice::UseMaterial(const Material& material, const Texture* mainTexture, const float* model,
                               bool targetHasDepth) {
    const Shader& shader = *material.GetShader();
    AheadWarmup::FinishBeforeDraw(shader.ProgramId());
    glUseProgram(shader.ProgramId());
    ApplyBlend(material.Blend());
    if (shader.ZTest() && targetHasDepth) {
        glEnable(GL_DEPTH_TEST);
        // Equal depth passes, so of two surfaces at the same depth the one drawn later shows.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Depth writes need both the shader's wish and a target with depth. The mask outlasts this
    // draw and also affects glClear.
    glDepthMask(shader.ZWrite() && targetHasDepth ? GL_TRUE : GL_FALSE);
    glDisable(GL_CULL_FACE);

    // A negative location means the program has no such uniform, here and for the ones below.
    if (shader.ViewProjectionLocation() >= 0)
        glUniformMatrix4fv(shader.ViewProjectionLocation(), 1, GL_FALSE,
                           _pass.viewProjection ? _pass.viewProjection : IDENTITY);
    if (shader.ModelLocation() >= 0)
        glUniformMatrix4fv(shader.ModelLocation(), 1, GL_FALSE, model ? model : IDENTITY);
    if (shader.TimeLocation() >= 0) {
        float t[4];
        ShaderTime(_pass.time, shader.TimePeriod(), t);
        glUniform4f(shader.TimeLocation(), t[0], t[1], t[2], t[3]);
    }
    // For a 1920x1080 pass this is 1920, 1080, 1.00052, 1.00093. Both sizes must be non-zero.
    if (shader.ScreenParamsLocation() >= 0)
        glUniform4f(shader.ScreenParamsLocation(), _pass.screenWidth, _pass.screenHeight,
                    1 + 1 / _pass.screenWidth, 1 + 1 / _pass.screenHeight);

    // Walks the shader's uniforms, not the material's properties: uniform values stay with the
    // program, so one the material lacks must still be written or it would keep the last
    // material's value.
    for (const Shader::Uniform& u : shader.Uniforms()) {
        const Material::Property* p = material.Find(u.propertyId);
        switch (u.kind) {
            case Shader::UniformKind::Sampler: {
                const Texture* t = nullptr;
                // The caller's texture wins for the main slot, then the material's own, then plain
                // white.
                if (u.propertyId == Material::MAIN_TEX && mainTexture)
                    t = mainTexture;
                else if (p && p->kind == Material::Kind::Texture && p->texture)
                    t = p->texture.get();
                if (!t) t = Texture::White().get();
                t->PrepareForSampling();
                // glBindTexture acts on the active unit, so the unit has to be selected first.
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.textureUnit));
                glBindTexture(GL_TEXTURE_2D, t->NativeId());
                break;
            }
            case Shader::UniformKind::Float:
            case Shader::UniformKind::Vec2:
            case Shader::UniformKind::Vec3:
            case Shader::UniformKind::Vec4: {
                const int width = u.kind == Shader::UniformKind::Float  ? 1
                                  : u.kind == Shader::UniformKind::Vec2 ? 2
                                  : u.kind == Shader::UniformKind::Vec3 ? 3
                                                                        : 4;
                const float* values = nullptr;
                float single[4] = {0, 0, 0, 0};
                GLsizei count = 1;
                if (p && p->kind == Material::Kind::FloatArray) {
                    // Entries the material lacks read as 0 rather than as another material's values.
                    const size_t need = static_cast<size_t>(u.arraySize) * width;
                    // Scratch space kept between draws; it grows to the largest array seen and
                    // never shrinks.
                    if (_zeros.size() < need) _zeros.resize(need);
                    std::fill(_zeros.begin(), _zeros.begin() + static_cast<long>(need), 0.0f);
                    // A Vec4 array of 8 needs 32 floats; if the material holds 20, the last 12
                    // stay 0, and anything beyond 32 is cut off. An array of another width is not
                    // copied at all, so the uniform becomes all zeros.
                    if (p->arrayWidth == width)
                        std::copy_n(p->array.begin(), std::min(need, p->array.size()), _zeros.begin());
                    values = _zeros.data();
                    count = u.arraySize;
                } else if (p && p->kind != Material::Kind::Texture) {
                    values = p->value;
                } else if (u.textureProperty >= 0) {
                    // This uniform carries the scale and offset of another property's texture;
                    // without that property it is scale 1, offset 0.
                    const Material::Property* tp = material.Find(u.textureProperty);
                    const Vector4 st = tp ? tp->scaleOffset : Vector4(1, 1, 0, 0);
                    single[0] = st.x;
                    single[1] = st.y;
                    single[2] = st.z;
                    single[3] = st.w;
                    values = single;
                } else {
                    // No property at all: the shader's default applies, the last match winning, or
                    // zeros when there is none.
                    values = single;
                    for (const Shader::Default& d : shader.Defaults())
                        if (d.propertyId == u.propertyId) values = d.value;
                }
                if (u.kind == Shader::UniformKind::Float)
                    glUniform1fv(u.location, count, values);
                else if (u.kind == Shader::UniformKind::Vec2)
                    glUniform2fv(u.location, count, values);
                else if (u.kind == Shader::UniformKind::Vec3)
                    glUniform3fv(u.location, count, values);
                else
                    glUniform4fv(u.location, count, values);
                break;
            }
            case Shader::UniformKind::Int:
                // The cast drops the fraction, so 2.9 is sent as 2; a missing or texture property
                // sends 0.
                glUniform1i(u.location,
                            p && p->kind != Material::Kind::Texture ? static_cast<int>(p->value[0]) : 0);
                break;
            default:
                break;
        }
    }
    // Leaves unit 0 active, so a later bind that selects no unit cannot replace a texture on a
    // higher one.
    glActiveTexture(GL_TEXTURE0);
}

// Replaces the streamed data from offset 0, so all DrawStream calls for the earlier data must come
// before it. The vertex array is bound first because the index buffer binding is part of it; the
// GL_ARRAY_BUFFER binding is not and is made separately.
void RenderDevice::UploadStream(std::span<const RenderVertex> vertices,
                                std::span<const std::uint32_t> indices) {
    glBindVertexArray(_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, _streamVbo);
    const size_t vbytes = vertices.size_bytes(), ibytes = indices.size_bytes();
    if (vbytes > _vboCapacity) {
        // Growing at least twofold keeps reallocations rare: from 1000 bytes, a need of 1200
        // allocates 2000 and a need of 5000 allocates 5000. The buffer name stays the same, so the
        // attribute pointers remain valid.
        _vboCapacity = std::max(vbytes, _vboCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vboCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (vbytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices.data());
    if (ibytes > _iboCapacity) {
        _iboCapacity = std::max(ibytes, _iboCapacity * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_iboCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (ibytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices.data());
}

void RenderDevice::DrawStream(std::uint32_t firstIndex, std::uint32_t indexCount) {
    if (!indexCount) return;
    glBindVertexArray(_streamVao);
    // The offset is in bytes: firstIndex 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(firstIndex) * sizeof(std::uint32_t)));
    ++_drawCalls;
}

void RenderDevice::DrawMesh(const Mesh& mesh) {
    // A mesh without triangles is neither drawn nor counted.
    if (mesh.Triangles().empty()) return;
    mesh.Draw();
    ++_drawCalls;
}

void RenderDevice::DrawFullScreen() {
    glBindVertexArray(_quadVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Unbinding keeps later index buffer binds from being recorded in the quad's vertex array.
    glBindVertexArray(0);
    ++_drawCalls;
}

}  // namespace ambient
