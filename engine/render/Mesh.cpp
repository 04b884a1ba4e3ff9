/*
 * Keeps mesh data in ordinary arrays and copies it to GPU buffers when it is drawn. The setters
 * only replace an array and mark the mesh dirty; Draw calls Upload, which creates the GL objects
 * if the current context has none, interleaves the arrays into one vertex buffer and clears the
 * mark. Vertices must be set before triangles, because indices are checked against them. Quad and
 * Cube build ready-made shapes through the same setters.
 */
#include "engine/render/Mesh.h"

#include <stdexcept>

#include "engine/render/GlInclude.h"
#include "engine/render/GraphicsContext.h"

namespace ambient {

namespace {
// Position, texture coordinate, colour and normal. The attribute offsets and the staging writes in
// Upload must follow this same layout.
constexpr int FLOATS_PER_VERTEX = 3 + 2 + 4 + 3;
}

Mesh::~Mesh() {
    // GL names from an earlier context generation mean nothing in the current one, where the same
    // numbers may belong to other objects, so they are not deleted.
    if (!_vao || _generation != GraphicsContext::CurrentGeneration()) return;
    GLuint vao = _vao, vbo = _vbo, ibo = _ibo;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
}

void Mesh::SetVertices(std::span<const Vector3> v) {
    _vertices.assign(v.begin(), v.end());
    _dirty = true;
}
void Mesh::SetUV(std::span<const Vector2> uv) {
    _uv.assign(uv.begin(), uv.end());
    _dirty = true;
}
void Mesh::SetColors(std::span<const Color32> colors) {
    _colors.assign(colors.begin(), colors.end());
    _dirty = true;
}
void Mesh::SetNormals(std::span<const Vector3> normals) {
    _normals.assign(normals.begin(), normals.end());
    _dirty = true;
}
void Mesh::SetTriangles(std::span<const std::uint32_t> indices) {
    // Both checks come before the assignment, so a throw leaves the previous triangles in place.
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("mesh " + _name + ": index count is not a multiple of 3");
    for (std::uint32_t i : indices)
        if (i >= _vertices.size())
            throw std::invalid_argument("mesh " + _name + ": index outside the vertices");
    _triangles.assign(indices.begin(), indices.end());
    _dirty = true;
}
// Empties the arrays but keeps the GL objects for reuse; with no triangles, Draw returns before it
// uploads anything.
void Mesh::Clear() {
    _vertices.clear();
    _uv.clear();
    _colors.clear();
    _normals.clear();
    _triangles.clear();
    _dirty = true;
}

void Mesh::Upload() const {
    if (!_vao || _generation != GraphicsContext::CurrentGeneration()) {
        GLuint vao = 0, buffers[2] = {0, 0};
        glGenVertexArrays(1, &vao);
        glGenBuffers(2, buffers);
        _vao = vao;
        _vbo = buffers[0];
        _ibo = buffers[1];
        _generation = GraphicsContext::CurrentGeneration();
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        // The element buffer binding is recorded in the bound vertex array, so the vertex array
        // must be bound first.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
        glEnableVertexAttribArray(0);
        // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER. The offsets of 0, 3, 5
        // and 9 floats are bytes 0, 12, 20 and 36 in a stride of 48.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(9 * sizeof(float)));
        // The new buffers are empty, so the data must be sent even if the arrays have not changed
        // since the last upload.
        _dirty = true;
    }
    if (!_dirty) return;
    _staging.resize(_vertices.size() * FLOATS_PER_VERTEX);
    for (size_t i = 0; i < _vertices.size(); ++i) {
        float* f = &_staging[i * FLOATS_PER_VERTEX];
        f[0] = _vertices[i].x;
        f[1] = _vertices[i].y;
        f[2] = _vertices[i].z;
        // The vertex count decides the size: shorter arrays are filled up with defaults
        // (coordinate 0, 0, white, normal -z) and surplus entries are ignored.
        const Vector2 uv = i < _uv.size() ? _uv[i] : Vector2(0, 0);
        f[3] = uv.x;
        f[4] = uv.y;
        const Color32 c = i < _colors.size() ? _colors[i] : Color32(255, 255, 255, 255);
        f[5] = c.r / 255.0f;
        f[6] = c.g / 255.0f;
        f[7] = c.b / 255.0f;
        f[8] = c.a / 255.0f;
        const Vector3 n = i < _normals.size() ? _normals[i] : Vector3(0, 0, -1);
        f[9] = n.x;
        f[10] = n.y;
        f[11] = n.z;
    }
    // Bound before the element buffer below, which would otherwise be attached to whatever vertex
    // array was current.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_staging.size() * sizeof(float)), _staging.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_triangles.size() * sizeof(std::uint32_t)),
                 _triangles.data(), GL_STATIC_DRAW);
    _dirty = false;
}

void Mesh::Draw() const {
    if (_triangles.empty()) return;
    Upload();
    glBindVertexArray(_vao);
    // The null pointer is a byte offset of 0 into the bound element buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_triangles.size()), GL_UNSIGNED_INT, nullptr);
    // Unbinding keeps later element buffer bindings from changing this mesh's vertex array.
    glBindVertexArray(0);
}

std::shared_ptr<Mesh> Mesh::Quad() {
    auto m = std::make_shared<Mesh>();
    m->SetName("Quad");
    const Vector3 v[] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    const Vector2 uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vector3 n[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    // Two triangles share the diagonal from corner 0 to corner 2.
    const std::uint32_t idx[] = {0, 1, 2, 0, 2, 3};
    m->SetVertices(v);
    m->SetUV(uv);
    m->SetNormals(n);
    m->SetTriangles(idx);
    return m;
}

// Gives each face its own four vertices, 24 in all, because a corner shared by three faces needs
// three different normals and texture coordinates.
std::shared_ptr<Mesh> Mesh::Cube() {
    auto m = std::make_shared<Mesh>();
    m->SetName("Cube");
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> idx;
    // Each face: normal, and two axes spanning it such that (u × w) points along the normal.
    const Vector3 faces[6][3] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const auto& f : faces) {
        const auto base = static_cast<std::uint32_t>(v.size());
        const Vector3 c(f[0].x * 0.5f, f[0].y * 0.5f, f[0].z * 0.5f);
        const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        // For the first face, corner (0.5, -0.5) lands at (0.5, -0.5, -0.5) with texture
        // coordinate (1, 0).
        for (const auto& k : corners) {
            v.emplace_back(c.x + f[1].x * k[0] + f[2].x * k[1], c.y + f[1].y * k[0] + f[2].y * k[1],
                           c.z + f[1].z * k[0] + f[2].z * k[1]);
            uv.emplace_back(k[0] + 0.5f, k[1] + 0.5f);
            n.push_back(f[0]);
        }
        // The second face starts at base 4 and adds 4, 5, 6, 4, 6, 7.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + i);
    }
    m->SetVertices(v);
    m->SetUV(uv);
    m->SetNormals(n);
    m->SetTriangles(idx);
    return m;
}

}  // namespace ambient
