/*
 * Maps points between world, camera, viewport and screen space, and builds the matrices that give
 * GL the same view. WorldToScreenPoint goes through WorldToViewportPoint and WorldToCameraPoint,
 * and ScreenToWorldPoint runs the chain backwards. Both directions and the projection depend on
 * the pixel size through Aspect, so SetPixelSize has to come first for a new target. Enabled
 * cameras sit in a registry, from which Main and EnabledCameras read.
 */
#include "engine/render/Camera.h"

#include "engine/render/EnabledList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/render/RenderMath.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace ambient {

namespace {
using Registry = EnabledList<Camera>;
constexpr float DEG2RAD = 3.14159265358979323846f / 180.0f;
// Wider than any scene; a view of 3e38 (from a package) has edges that overflow, so every point
// mapped through it turns infinite and then NaN.
constexpr float MAX_ORTHOGRAPHIC_SIZE = 1e6f;

Matrix4x4 ToMatrix(const render_math::Mat4& m) {
    Matrix4x4 out;
    // Copies the elements as they lie in memory, so both types must keep the same element order
    // and Matrix4x4 must hold at least sizeof m.m bytes.
    std::memcpy(&out, m.m, sizeof m.m);
    return out;
}
}  // namespace

Camera::Camera() {
    SetPixelSize(Screen::Width(), Screen::Height());
}
Camera::~Camera() = default;

void Camera::SetPixelSize(int width, int height) {
    // At least 1 each way: Aspect divides by the height and ScreenToWorldPoint by both, so a 0 x 0
    // target counts as 1 x 1.
    _pixelWidth = std::max(1, width);
    _pixelHeight = std::max(1, height);
}

Vector3 Camera::Forward() const {
    return GetTransform().Rotation() * Vector3(0, 0, 1);
}
Vector3 Camera::Up() const {
    return GetTransform().Rotation() * Vector3(0, 1, 0);
}
Vector3 Camera::Right() const {
    return GetTransform().Rotation() * Vector3(1, 0, 0);
}

Vector3 Camera::WorldToCameraPoint(const Vector3& world) const {
    const Transform& t = GetTransform();
    return Quaternion::Inverse(t.Rotation()) * (world - t.Position());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 c = WorldToCameraPoint(world);
    float nx, ny;
    if (_orthographic) {
        nx = c.x / (_orthographicSize * Aspect());
        ny = c.y / _orthographicSize;
    } else {
        // Half the view's height at distance 1: 60 degrees gives about 0.577, so at z = 10 the top
        // edge is 5.77 up. Behind the camera the negative z mirrors x and y, so check the returned
        // z before using them.
        const float t = std::tan(_fieldOfView * 0.5f * DEG2RAD);
        // A point on the camera plane has no projection; it reads as infinitely far out.
        nx = c.x / (c.z * t * Aspect());
        ny = c.y / (c.z * t);
    }
    // z stays the distance in world units, not a depth-buffer value; ViewportToWorldPoint needs it
    // to undo the perspective divide.
    return Vector3((nx + 1) * 0.5f, (ny + 1) * 0.5f, c.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
    Vector3 c;
    if (_orthographic) {
        c = Vector3(nx * _orthographicSize * Aspect(), ny * _orthographicSize, viewport.z);
    } else {
        const float t = std::tan(_fieldOfView * 0.5f * DEG2RAD);
        c = Vector3(nx * viewport.z * t * Aspect(), ny * viewport.z * t, viewport.z);
    }
    const Transform& tr = GetTransform();
    return tr.Position() + tr.Rotation() * c;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return Vector3(v.x * _pixelWidth, v.y * _pixelHeight, v.z);
}

Rect Camera::GuiRect(const Transform& object, const Vector3& localMin, const Vector3& localMax) const {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of corner pick max or min per axis: 5 (binary 101) takes max x, min y, max z.
        // Rotation can make any of the eight the outermost.
        const Vector3 local((corner & 1) ? localMax.x : localMin.x, (corner & 2) ? localMax.y : localMin.y,
                            (corner & 4) ? localMax.z : localMin.z);
        const Vector3 s = WorldToScreenPoint(object.TransformPoint(local));
        const float y = static_cast<float>(_pixelHeight) - s.y;  // overlay rows run downwards
        if (corner == 0) {
            xMin = xMax = s.x;
            yMin = yMax = y;
        } else {
            xMin = std::min(xMin, s.x), xMax = std::max(xMax, s.x);
            yMin = std::min(yMin, y), yMax = std::max(yMax, y);
        }
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(Vector3(screen.x / _pixelWidth, screen.y / _pixelHeight, screen.z));
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    const Quaternion q = t.Rotation();
    const Vector3 p = t.Position();
    const Vector3 axes[3] = {q * Vector3(1, 0, 0), q * Vector3(0, 1, 0), q * Vector3(0, 0, 1)};
    render_math::Mat4 v = render_math::Identity();
    for (int row = 0; row < 3; ++row) {
        v.At(row, 0) = axes[row].x;
        v.At(row, 1) = axes[row].y;
        v.At(row, 2) = axes[row].z;
        // With the axes as rows the rotation is already inverted, and the offset is the camera's
        // position along each axis, negated: unturned at (0, 0, -10), the z row gets +10 and the
        // world origin lands 10 in front.
        v.At(row, 3) = -Vector3::Dot(axes[row], p);
    }
    return ToMatrix(v);
}

Matrix4x4 Camera::ProjectionMatrix() const {
    render_math::Mat4 m{};
    const float n = _nearClipPlane, f = _farClipPlane, a = Aspect();
    // Camera space looks along +z; GL clip space keeps depth increasing away from the camera.
    if (_orthographic) {
        m.At(0, 0) = 1 / (_orthographicSize * a);
        m.At(1, 1) = 1 / _orthographicSize;
        m.At(2, 2) = 2 / (f - n);
        m.At(2, 3) = -(f + n) / (f - n);
        m.At(3, 3) = 1;
    } else {
        const float t = std::tan(_fieldOfView * 0.5f * DEG2RAD);
        m.At(0, 0) = 1 / (t * a);
        m.At(1, 1) = 1 / t;
        // After the divide by w (z, from the last row), near maps to -1 and far to 1: with n = 1
        // and f = 3 the terms are 2 and -3, giving (2 - 3) / 1 = -1 and (6 - 3) / 3 = 1.
        m.At(2, 2) = (f + n) / (f - n);
        m.At(2, 3) = -2 * f * n / (f - n);
        m.At(3, 2) = 1;
    }
    return ToMatrix(m);
}

void Camera::OnEnable() {
    if (std::fabs(_orthographicSize) > MAX_ORTHOGRAPHIC_SIZE) {
        Log::Warning(fmt::format("{}: Camera._orthographicSize {} is beyond {}; keeping {}", Name(),
                                 _orthographicSize, MAX_ORTHOGRAPHIC_SIZE,
                                 std::copysign(MAX_ORTHOGRAPHIC_SIZE, _orthographicSize)));
        // copysign keeps a negative size negative: -3e38 becomes -1e6.
        _orthographicSize = std::copysign(MAX_ORTHOGRAPHIC_SIZE, _orthographicSize);
    }
    Registry::Of(*this).Add(this);
}
void Camera::OnDisable() {
    Registry::Of(*this).Remove(this);
}

const std::vector<Camera*>& Camera::EnabledCameras() {
    return Registry::Current().Items();
}

Camera* Camera::Main() {
    for (Camera* c : Registry::Current().Items())
        if (c->Name() == "Main Camera") return c;
    // Null when no camera is enabled, so the result needs a check.
    return Registry::Current().Items().empty() ? nullptr : Registry::Current().Items().front();
}

}  // namespace ambient
