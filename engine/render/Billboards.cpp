/*
 * Turns a position, size and rotation into four coloured vertices and six indices in a DrawList.
 * Both Add overloads build half-length side vectors in the axes of a Frame, which one FrameOf call
 * can supply for many quads, and hand them to Quad. Quad appends to the shared stream only, so the
 * caller has an item open on the list around these calls.
 */
#include "engine/render/Billboards.h"

#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace ambient {

Billboards::Frame Billboards::FrameOf(const Camera& camera) {
    return {camera.Right(), camera.Up(), camera.Forward()};
}

namespace {
void Quad(DrawList& list, const Vector3& centre, const Vector3& r, const Vector3& u, Color32 c) {
    std::uint32_t first = 0;
    RenderVertex* v = list.AddVertices(4, first);
    // r and u are half sides, so opposite corners lie a full diagonal apart; the order runs round
    // the quad, as AddQuad's split along 0-2 needs.
    const Vector3 corners[4] = {centre - r - u, centre + r - u, centre + r + u, centre - r + u};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i)
        v[i] = RenderVertex{corners[i].x, corners[i].y, corners[i].z, us[i], vs[i], c.r, c.g, c.b, c.a};
    list.AddQuad(first);
}
}  // namespace

void Billboards::Add(DrawList& list, const Frame& f, const Vector3& position, float size,
                     const Vector3& rotationDegrees, Color32 c, const Vector3& pivot) {
    const float half = size * 0.5f;
    const Quaternion q = Quaternion::Euler(rotationDegrees);
    const Vector3 lr = q * Vector3(half, 0, 0), lu = q * Vector3(0, half, 0);
    const Vector3 r = f.right * lr.x + f.up * lr.y + f.forward * lr.z;
    const Vector3 u = f.right * lu.x + f.up * lu.y + f.forward * lu.z;
    const Vector3 centre = position + (f.right * pivot.x + f.up * pivot.y + f.forward * pivot.z) * size;
    Quad(list, centre, r, u, c);
}

void Billboards::Add(DrawList& list, const Frame& f, const Vector3& position, float size,
                     float rotationDegrees, Color32 c, const Vector3& pivot) {
    const float half = size * 0.5f;
    Vector3 right = f.right, up = f.up;
    if (rotationDegrees != 0) {
        const float a = rotationDegrees * 3.14159265358979323846f / 180.0f, cs = std::cos(a),
                    sn = std::sin(a);
        // Both lines start from f's axes, since up must not see the already turned right. At 90
        // degrees right becomes f.up and up becomes -f.right.
        right = f.right * cs + f.up * sn;
        up = f.up * cs - f.right * sn;
    }
    const Vector3 centre = position + (f.right * pivot.x + f.up * pivot.y + f.forward * pivot.z) * size;
    Quad(list, centre, right * half, up * half, c);
}

}  // namespace ambient
