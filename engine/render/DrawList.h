#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Matrix4x4.h"

namespace ambient {

class Material;
class Mesh;
class Texture;

// One vertex of the shared stream that sprites, lines and particles are written into.
struct RenderVertex {
    float x, y, z;
    float u, v;
    std::uint8_t r, g, b, a;
};

// Something to draw this frame: a range of the shared stream, or a mesh with its own buffers.
struct DrawItem {
    const Material* material = nullptr;
    const Texture* texture = nullptr;  // overrides the material's "_MainTex" (a sprite's texture)
    const Mesh* mesh = nullptr;
    Matrix4x4 model;
    int sortingLayer = 0;
    int sortingOrder = 0;
    float depth = 0;  // distance in front of the camera, for back-to-front order
    std::uint32_t sequence = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool opaque = false;
};

// What the renderers of a scene hand over for one camera. Buffers keep their capacity from frame
// to frame, so a steady scene collects without allocating.
class DrawList {
public:
    void Clear();

    // Starts an item in the shared stream (its vertices are in world space).
    void BeginItem(const Material& material, const Texture* texture, int sortingLayer, int sortingOrder,
                   float depth);
    // Appends `count` vertices to the current item; returns the first one and its stream index.
    RenderVertex* AddVertices(std::uint32_t count, std::uint32_t& firstVertex);
    // Two triangles over four vertices starting at `first` (in the order 0-1-2, 0-2-3).
    void AddQuad(std::uint32_t first);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void EndItem();

    void AddMesh(const Mesh& mesh, const Material& material, const Matrix4x4& model, int sortingLayer,
                 int sortingOrder, float depth);

    std::vector<RenderVertex>& Vertices() { return _vertices; }
    std::vector<std::uint32_t>& Indices() { return _indices; }
    std::vector<DrawItem>& Items() { return _items; }

private:
    std::vector<RenderVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<DrawItem> _items;
    bool _open = false;
};

}  // namespace ambient
