/*
 * Turns a list of points into a strip of triangles that faces one camera. Collect brings the
 * points to world space, measures the distance along them, then writes two vertices per point and
 * two triangles per segment between BeginItem and EndItem. The strip is built anew for the camera
 * passed in, since its sides follow the view direction and its padding follows the pixel size.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/RenderMath.h"
#include "engine/scene/Transform.h"

namespace ambient {

namespace {
// World units one pixel of the camera's target spans at `p`.
float PixelSpan(const Camera& camera, const Vector3& p) {
    const float height = static_cast<float>(std::max(camera.PixelHeight(), 1));
    // The size is half the visible height: 5 on a target 1000 pixels high gives 0.01 units a pixel
    // at any depth.
    if (camera.Orthographic()) return 2.0f * camera.OrthographicSize() / height;
    const float depth = std::abs(camera.WorldToCameraPoint(p).z);
    // The visible height grows with depth: at depth 10 with a 90 degree field it is 20 units, or
    // 0.02 a pixel over 1000 pixels.
    return 2.0f * depth * std::tan(0.5f * camera.FieldOfView() * Mathf::Deg2Rad) / height;
}
}  // namespace

std::shared_ptr<Material> LineRenderer::DefaultMaterial() const {
    return Material::Default("Lines/Default");
}

void LineRenderer::SetPositionCount(int count) {
    _positions.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index >= 0 && index < PositionCount()) _positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? _positions[static_cast<size_t>(index)] : Vector3(0, 0, 0);
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    _positions.assign(positions.begin(), positions.end());
}

void LineRenderer::Collect(DrawList& list, const Camera& camera) {
    const Material* material = DrawMaterial();
    const size_t n = _positions.size();
    // Returns before BeginItem, so no item is left open; the division by n - 1 below also relies
    // on at least two points.
    if (!material || n < 2) return;
    _world.resize(n);
    _distance.resize(n);
    if (_useWorldSpace) {
        std::copy(_positions.begin(), _positions.end(), _world.begin());
    } else {
        const Matrix4x4 m = GetTransform().LocalToWorldMatrix();
        for (size_t i = 0; i < n; ++i) _world[i] = m.MultiplyPoint3x4(_positions[i]);
    }
    _distance[0] = 0;
    for (size_t i = 1; i < n; ++i)
        _distance[i] = _distance[i - 1] + Vector3::Distance(_world[i - 1], _world[i]);
    const float total = _distance[n - 1];

    const Vector3 view = camera.Forward();
    Vector3 centre(0, 0, 0);
    for (const Vector3& p : _world) centre += p;
    centre /= static_cast<float>(n);
    list.BeginItem(*material, nullptr, SortingLayerID(), SortingOrder(), camera.WorldToCameraPoint(centre).z);
    std::uint32_t first = 0;
    RenderVertex* v = list.AddVertices(static_cast<std::uint32_t>(n * 2), first);
    // Up to 16 pixels: a package's padding of 1e30 would make each line cover the frame.
    const float padding = std::isfinite(_pixelPadding) ? std::clamp(_pixelPadding, 0.0f, 16.0f) : 0.0f;
    Vector3 lastSide(0, 1, 0);
    auto sideOf = [&](size_t a, size_t b) {
        const Vector3 side = Vector3::Cross(view, _world[b] - _world[a]);
        // Coincident points or a segment along the view have no side of their own: keep the last one.
        if (side.SqrMagnitude() > 1e-12f) lastSide = side.Normalized();
        return lastSide;
    };
    for (size_t i = 0; i < n; ++i) {
        // When all points coincide the total is 0 and the index gives the fraction instead: three
        // points get 0, 0.5 and 1.
        const float t = total > 0 ? _distance[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
        Vector3 side;
        float mitre = 1;
        if (i == 0) {
            side = sideOf(0, 1);
        } else if (i + 1 == n) {
            side = sideOf(n - 2, n - 1);
        } else {
            // Joints are mitred so the strip keeps its width through a bend, up to twice as wide at
            // sharp turns instead of a spike.
            const Vector3 before = sideOf(i - 1, i), after = sideOf(i, i + 1);
            const Vector3 sum = before + after;
            // On a full reversal the two sides cancel and their sum has no direction, so the next
            // segment's side is used.
            side = sum.SqrMagnitude() > 1e-12f ? sum.Normalized() : after;
            // A right-angle bend gives a dot of about 0.707 and a mitre of 1.41; the 0.5 floor
            // takes over once the turn passes 120 degrees.
            mitre = 1 / std::max(Vector3::Dot(side, after), 0.5f);
        }
        const float half = 0.5f * mitre * _widthMultiplier * (_startWidth + (_endWidth - _startWidth) * t);
        float reach = half, across = 0.5f;
        if (padding > 0) {
            reach = half + mitre * padding * PixelSpan(camera, _world[i]);
            // With half 0.05 and reach 0.07, across is 0.7 and the coordinate runs from 1.2 to
            // -0.2, still meeting 1 and 0 at the width's edges. The floor avoids dividing by a
            // zero width.
            across = 0.5f * reach / std::max(std::abs(half), 1e-20f);
        }
        const Color c = Color::LerpUnclamped(_startColor, _endColor, t);
        const std::uint8_t cr = render_math::ColorByte(c.r), cg = render_math::ColorByte(c.g),
                           cb = render_math::ColorByte(c.b), ca = render_math::ColorByte(c.a);
        const Vector3 a = _world[i] + side * reach, b = _world[i] - side * reach;
        v[i * 2] = RenderVertex{a.x, a.y, a.z, t, 0.5f + across, cr, cg, cb, ca};
        v[i * 2 + 1] = RenderVertex{b.x, b.y, b.z, t, 0.5f - across, cr, cg, cb, ca};
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        // Point i owns vertices 2i and 2i + 1, so with `first` at 0, segment 1 gives triangles 2,
        // 3, 5 and 2, 5, 4.
        const auto k = first + static_cast<std::uint32_t>(i * 2);
        list.AddTriangle(k, k + 1, k + 3);
        list.AddTriangle(k, k + 3, k + 2);
    }
    list.EndItem();
}

}  // namespace ambient
