#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace ambient {

class SceneObject;

// Position, rotation and scale relative to the parent. World values are composed on the first read
// after a change here or above and kept until the next one, so reading them costs nothing in steady
// operation.
class Transform {
public:
    // The range of local values a package may give (scene units, degrees): far beyond any scene
    // (a screen is 1,920 units wide), and small enough that composing a few levels stays finite.
    static constexpr double MAX_POSITION = 1.0e6;
    static constexpr double MAX_SCALE = 1.0e6;
    static constexpr double MAX_EULER_DEGREES = 1.0e6;

    explicit Transform(SceneObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetSceneObject() const { return *_owner; }

    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    const Vector3& LocalScale() const { return _localScale; }
    // A local value stales only the world values that depend on it: a move leaves the rotation and
    // scale here and below as they are, a turn or a resize leaves this transform's own position.
    void SetLocalPosition(const Vector3& p) {
        _localPosition = p;
        MarkStale(POSITION_STALE, POSITION_STALE);
    }
    void SetLocalRotation(const Quaternion& q) {
        _localRotation = q;
        MarkStale(ROTATION_STALE, ROTATION_STALE | POSITION_STALE);
    }
    void SetLocalScale(const Vector3& s) {
        _localScale = s;
        MarkStale(SCALE_STALE, SCALE_STALE | POSITION_STALE);
    }
    // All three local values at once (a copy takes its original's).
    void SetLocalPose(const Vector3& p, const Quaternion& q, const Vector3& s);
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e.x, e.y, e.z)); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e.x, e.y, e.z)); }

    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }

    Matrix4x4 LocalMatrix() const;
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }

    Transform* Parent() const { return _parent; }
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(size_t i) const { return _children[i]; }
    const std::vector<Transform*>& Children() const { return _children; }
    // A direct child by name, or a path "a/b/c" of children.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

private:
    friend class SceneObject;
    friend class Runtime;
    void DetachFromParent();
    // Marks cached world values as stale: `own` here, `below` in every transform under this one.
    void MarkStale(unsigned char own, unsigned char below);
    void Invalidate() { MarkStale(ALL_STALE, ALL_STALE); }

    enum : unsigned char { POSITION_STALE = 1, ROTATION_STALE = 2, SCALE_STALE = 4, ALL_STALE = 7 };

    SceneObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation = Quaternion::Identity();
    Vector3 _localScale{1, 1, 1};
    mutable unsigned char _stale = ALL_STALE;
    mutable Vector3 _position;
    mutable Quaternion _rotation;
    mutable Vector3 _lossyScale;
};

}  // namespace ambient
