#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class RenderTexture;

enum class CameraClearFlags { SolidColor, Depth, Nothing };
AMBIENT_ENUM(CameraClearFlags, {"SolidColor", CameraClearFlags::SolidColor},
             {"Depth", CameraClearFlags::Depth}, {"Nothing", CameraClearFlags::Nothing})

// A view of the scene. It looks along its object's forward (+z) with +y up. Orthographic cameras
// show 2 × OrthographicSize world units from bottom to top; perspective ones FieldOfView degrees.
// Screen points are pixels from the lower-left corner of the camera's target, with z the distance
// in front of the camera in world units; viewport points are the same as fractions of the target.
class Camera : public Component {
public:
    AMBIENT_REFLECT(Camera);

    Camera();
    ~Camera() override;

    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool value) { _orthographic = value; }
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float d) { _nearClipPlane = d; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float d) { _farClipPlane = d; }
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& c) { _backgroundColor = c; }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    // Cameras draw in increasing depth order.
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    // Off, the camera draws into its target's texture past the target's samples: for a scene
    // whose edges are smooth of their own (feathered alpha), so the samples would only cost.
    bool AllowMSAA() const { return _allowMSAA; }
    void SetAllowMSAA(bool allow) { _allowMSAA = allow; }
    // Bit n set: the camera draws the renderers of objects on layer n. Every layer by default.
    std::uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }
    bool DrawsLayer(int layer) const { return (_cullingMask >> layer) & 1u; }
    // Draws into this texture instead of the frame's target.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _targetTexture = std::move(target); }

    // The size of what the camera draws into; set by the renderer for each frame (the screen
    // size, or the target texture's).
    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }
    void SetPixelSize(int width, int height);
    float Aspect() const { return static_cast<float>(_pixelWidth) / static_cast<float>(_pixelHeight); }

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // The on-screen rectangle of an object's local box [localMin, localMax] (a unit quad by
    // default), in overlay pixels from the top-left corner: where labels over the object go.
    Rect GuiRect(const Transform& object, const Vector3& localMin = Vector3(-0.5f, -0.5f, 0.0f),
                 const Vector3& localMax = Vector3(0.5f, 0.5f, 0.0f)) const;
    // World point → camera space (x right, y up, z forward).
    Vector3 WorldToCameraPoint(const Vector3& world) const;
    Vector3 Forward() const;
    Vector3 Up() const;
    Vector3 Right() const;

    // Column-major matrices: world → camera space, and camera space → GL clip space.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    // The first enabled camera whose object is named "Main Camera", else the first enabled one.
    static Camera* Main();
    static const std::vector<Camera*>& EnabledCameras();

    void OnEnable() override;
    void OnDisable() override;

protected:
private:
    bool _orthographic = true;
    float _orthographicSize = 5.0f;
    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    Color _backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    float _depth = 0.0f;
    bool _allowMSAA = true;
    std::uint32_t _cullingMask = 0xFFFFFFFFu;
    std::shared_ptr<RenderTexture> _targetTexture;
    int _pixelWidth = 1920;
    int _pixelHeight = 1080;
};

}  // namespace ambient
