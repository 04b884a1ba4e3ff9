#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/DrawList.h"

namespace ambient {

class Material;
class Mesh;
class RenderTexture;
class Texture;

// The GL state machine behind every draw of engine/render: programs, material parameters, the
// streamed vertex buffer and the count of draw calls. One per GL context.
class RenderDevice {
public:
    static RenderDevice& Get();
    // A device of its own for a thread drawing in a shared context (Get is the frame thread's):
    // vertex arrays belong to the context they were made in.
    static std::unique_ptr<RenderDevice> ForThisContext();
    ~RenderDevice();

    struct PassParameters {
        const float* viewProjection = nullptr;  // column-major 4x4; identity when null
        double time = 0;  // scene seconds; shaders see it as "_Time", wrapped by their time period
        float screenWidth = 1;
        float screenHeight = 1;
    };
    void SetPass(const PassParameters& pass) { _pass = pass; }

    // Binds the material's program, render state and parameters; `mainTexture` replaces "_MainTex".
    void UseMaterial(const Material& material, const Texture* mainTexture, const float* model,
                     bool targetHasDepth);

    void UploadStream(std::span<const RenderVertex> vertices, std::span<const std::uint32_t> indices);
    void DrawStream(std::uint32_t firstIndex, std::uint32_t indexCount);
    void DrawMesh(const Mesh& mesh);
    // A quad over the whole target (positions -1..1, uv 0..1).
    void DrawFullScreen();

    // "_Time" as a shader with that time period (0: none) sees it at `seconds`: (t/20, t, 2t, 3t),
    // worked out in double before it is rounded to float.
    static void ShaderTime(double seconds, double period, float out[4]);

    int DrawCalls() const { return _drawCalls; }
    void ResetDrawCalls() { _drawCalls = 0; }

private:
    RenderDevice();
    int _generation = 0;
    std::uint32_t _streamVao = 0, _streamVbo = 0, _streamIbo = 0;
    size_t _vboCapacity = 0, _iboCapacity = 0;
    std::uint32_t _quadVao = 0, _quadVbo = 0;
    int _drawCalls = 0;
    PassParameters _pass;
    std::vector<float> _zeros;
};

}  // namespace ambient
