#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/RenderAsset.h"

namespace ambient {

// Triangles with positions, texture coordinates, colours and normals. The GPU copy is refreshed
// on the first draw after a change.
class Mesh : public RenderAsset {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // A unit quad in the x-y plane centred on the origin, facing -z (towards a default camera).
    static std::shared_ptr<Mesh> Quad();
    // A unit cube centred on the origin.
    static std::shared_ptr<Mesh> Cube();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<Vector2>& UV() const { return _uv; }
    const std::vector<Color32>& Colors() const { return _colors; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<std::uint32_t>& Triangles() const { return _triangles; }

    void SetVertices(std::span<const Vector3> v);
    void SetUV(std::span<const Vector2> uv);
    void SetColors(std::span<const Color32> colors);
    void SetNormals(std::span<const Vector3> normals);
    // Throws std::invalid_argument on an index outside the vertices or a count not a multiple of 3.
    void SetTriangles(std::span<const std::uint32_t> indices);
    void Clear();

    // Draws the mesh with the program already in use (the renderer binds the material first).
    void Draw() const;

private:
    void Upload() const;

    std::string _name;
    std::vector<Vector3> _vertices;
    std::vector<Vector2> _uv;
    std::vector<Color32> _colors;
    std::vector<Vector3> _normals;
    std::vector<std::uint32_t> _triangles;
    mutable bool _dirty = true;
    mutable std::uint32_t _vao = 0, _vbo = 0, _ibo = 0;
    mutable int _generation = 0;
    mutable std::vector<float> _staging;
};

}  // namespace ambient
