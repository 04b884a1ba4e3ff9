#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace ambient {

namespace {

// World values are held within ±MAX_WORLD at every level they compose. Local values keep to a
// package's range (±1e6), but seven levels of such scales reach inf, and inf − inf is a NaN pose in
// the renderer. Far beyond any scene (a screen is 1,920 units), the bound leaves room for one more
// level of local values: 1e30 × 1e6, four terms summed, stays finite. Ordinary values pass unchanged.
constexpr float MAX_WORLD = 1.0e30f;

float Held(float v) {
    return std::clamp(v, -MAX_WORLD, MAX_WORLD);
}
Vector3 Held(const Vector3& v) {
    return Vector3(Held(v.x), Held(v.y), Held(v.z));
}

}  // namespace

// The cached values are computed exactly as an uncached read would, so caching changes no bit.
Vector3 Transform::Position() const {
    if (_stale & POSITION_STALE) {
        _position = _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
        _stale &= ~POSITION_STALE;
    }
    return _position;
}

Quaternion Transform::Rotation() const {
    if (_stale & ROTATION_STALE) {
        _rotation = _parent ? _parent->Rotation() * _localRotation : _localRotation;
        _stale &= ~ROTATION_STALE;
    }
    return _rotation;
}

Vector3 Transform::LossyScale() const {
    if (_stale & SCALE_STALE) {
        if (_parent) {
            const Vector3 p = _parent->LossyScale();
            _lossyScale = Held(Vector3(p.x * _localScale.x, p.y * _localScale.y, p.z * _localScale.z));
        } else {
            _lossyScale = _localScale;
        }
        _stale &= ~SCALE_STALE;
    }
    return _lossyScale;
}

void Transform::MarkStale(unsigned char own, unsigned char below) {
    // No early stop at a stale transform: a child may have been read (and refreshed) while its
    // parent stayed stale.
    _stale |= own;
    for (Transform* c : _children) c->MarkStale(below, below);
}

void Transform::SetLocalPose(const Vector3& p, const Quaternion& q, const Vector3& s) {
    _localPosition = p;
    _localRotation = q;
    _localScale = s;
    Invalidate();
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->Rotation()) * q : q);
}

Matrix4x4 Transform::LocalMatrix() const {
    return Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    if (!_parent) return LocalMatrix();
    Matrix4x4 world = _parent->LocalToWorldMatrix() * LocalMatrix();
    for (float& v : world.m) v = Held(v);
    return world;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
    return LocalToWorldMatrix().Inverse();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 scaled(p.x * _localScale.x, p.y * _localScale.y, p.z * _localScale.z);
    Vector3 local = Held(_localRotation * scaled + _localPosition);
    return _parent ? _parent->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 local = _parent ? _parent->InverseTransformPoint(p) : p;
    Vector3 unrotated = Quaternion::Inverse(_localRotation) * (local - _localPosition);
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return Held(Vector3(div(unrotated.x, _localScale.x), div(unrotated.y, _localScale.y),
                        div(unrotated.z, _localScale.z)));
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
    Invalidate();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    _owner->OnParentChanging(parent ? &parent->GetSceneObject() : nullptr);
    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    Invalidate();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        if (parent) {
            Vector3 ps = parent->LossyScale();
            auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
            SetLocalScale(Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)));
        } else {
            SetLocalScale(worldScale);
        }
    }
    _owner->OnParentChanged();
}

Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* current = this;
    while (!nameOrPath.empty()) {
        size_t slash = nameOrPath.find('/');
        std::string_view part = nameOrPath.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->_children)
            if (!c->_owner->IsDestroyed() && c->_owner->Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        nameOrPath.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

}  // namespace ambient
