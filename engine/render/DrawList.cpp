/*
 * Collects draws as items: ranges of one shared vertex and index stream, or meshes with buffers of
 * their own. A stream item owns the indices appended between BeginItem and EndItem, so only one
 * can be open at a time. Starting another item or adding a mesh closes the open one, but the last
 * needs its own EndItem, or its indexCount stays 0.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Material.h"

namespace ambient {

void DrawList::Clear() {
    _vertices.clear();
    _indices.clear();
    _items.clear();
    _open = false;
}

void DrawList::BeginItem(const Material& material, const Texture* texture, int sortingLayer, int sortingOrder,
                         float depth) {
    if (_open) EndItem();
    DrawItem item;
    item.material = &material;
    item.texture = texture;
    item.sortingLayer = sortingLayer;
    item.sortingOrder = sortingOrder;
    item.depth = depth;
    item.sequence = static_cast<std::uint32_t>(_items.size());
    item.firstIndex = static_cast<std::uint32_t>(_indices.size());
    item.opaque = material.Queue() == RenderQueue::Opaque;
    _items.push_back(item);
    _open = true;
}

RenderVertex* DrawList::AddVertices(std::uint32_t count, std::uint32_t& firstVertex) {
    firstVertex = static_cast<std::uint32_t>(_vertices.size());
    // Growing may move the stream, so a pointer from an earlier call is stale after this; fill the
    // vertices before asking for more.
    _vertices.resize(_vertices.size() + count);
    return _vertices.data() + firstVertex;
}

void DrawList::AddQuad(std::uint32_t first) {
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _indices.push_back(first + i);
}

void DrawList::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
}

void DrawList::EndItem() {
    if (!_open) return;
    DrawItem& item = _items.back();
    item.indexCount = static_cast<std::uint32_t>(_indices.size()) - item.firstIndex;
    // An item without indices is dropped, and the next one takes over its sequence number.
    // Vertices it added stay in the stream, unreferenced.
    if (item.indexCount == 0) _items.pop_back();
    _open = false;
}

void DrawList::AddMesh(const Mesh& mesh, const Material& material, const Matrix4x4& model, int sortingLayer,
                       int sortingOrder, float depth) {
    // Must come before the push: EndItem closes _items.back(), which would then be the mesh.
    if (_open) EndItem();
    DrawItem item;
    item.material = &material;
    item.mesh = &mesh;
    item.model = model;
    item.sortingLayer = sortingLayer;
    item.sortingOrder = sortingOrder;
    item.depth = depth;
    item.sequence = static_cast<std::uint32_t>(_items.size());
    item.opaque = material.Queue() == RenderQueue::Opaque;
    _items.push_back(item);
}

}  // namespace ambient
