/*
 * Poses the pieces near a moving point in two passes: one works out a tilt and a height offset for
 * each hit, the next applies them to the transforms. FindPieces refills the front of the colliders
 * buffer each frame, and tiltAngles and heightOffsets share its indices for that frame only.
 * Recorded remembers where each piece stood when first found, the base its lift is measured from.
 * Start must run first, because it sizes the buffers, and with an empty buffer no piece is found.
 */
#include "scenes/painting/TriangleFieldSceneController.h"

#include <algorithm>
#include <span>

#include "engine/core/FieldLimits.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(TriangleFieldSceneController, [](auto& t) {
    using T = TriangleFieldSceneController;
    t.Field("AffectingPoint", &T::AffectingPoint)
        .Field("SphereCastRadius", &T::SphereCastRadius)
        .Field("MaxColliders", &T::MaxColliders)
        .Field("MaxTiltAngle", &T::MaxTiltAngle)
        .Field("MaxHeight", &T::MaxHeight);
});

int TriangleFieldSceneController::FindPieces() {
    SceneObject* point = AffectingPoint.Get();
    if (!point || colliders.empty()) return 0;
    // The buffer's size caps the hits; entries past the returned count do not belong to this query
    // and must not be used.
    return PhysicsWorld::Current().OverlapSphere(point->GetTransform().Position(), SphereCastRadius,
                                                 std::span<Collider*>(colliders));
}

Vector3 TriangleFieldSceneController::Recorded(Collider* piece) {
    for (size_t i = 0; i < _seen.size(); ++i)
        if (_seen[i].Get() == piece) return initialPositions[i];
    const Vector3 now = piece->GetSceneObject().GetTransform().Position();
    // The two vectors grow together, which keeps a piece and its position at the same index.
    _seen.emplace_back(piece);
    initialPositions.push_back(now);
    return now;
}

bool TriangleFieldSceneController::InitialPosition(const Collider* piece, Vector3& position) const {
    for (size_t i = 0; i < _seen.size(); ++i)
        if (_seen[i].Get() == piece) {
            position = initialPositions[i];
            return true;
        }
    return false;
}

void TriangleFieldSceneController::Start() {
    const auto n =
        static_cast<size_t>(LimitCount(GetSceneObject().Name(), "TriangleFieldSceneController.MaxColliders",
                                       MaxColliders, 0, MAX_COLLIDERS));
    colliders.assign(n, nullptr);
    tiltAngles.assign(n, 0.0f);
    heightOffsets.assign(n, 0.0f);
    _seen.reserve(n);
    initialPositions.reserve(n);
    // Captures the pieces already in reach before Update moves them.
    const int found = FindPieces();
    for (int i = 0; i < found; ++i) Recorded(colliders[i]);
}

void TriangleFieldSceneController::Update() {
    SceneObject* point = AffectingPoint.Get();
    if (!point) return;
    const int n = FindPieces();
    const Vector3 p = point->GetTransform().Position();
    const float radius = SphereCastRadius;
    for (int i = 0; i < static_cast<int>(colliders.size()); ++i) {
        if (i >= n) {
            tiltAngles[i] = heightOffsets[i] = 0;
            continue;
        }
        Transform& piece = colliders[i]->GetSceneObject().GetTransform();
        const Vector3 at = piece.Position();
        // A zero radius would divide by zero, so it counts as the rim, t = 1, with no tilt or
        // lift.
        const float t = radius > 0 ? Mathf::Clamp01(Vector3::Distance(p, at) / radius) : 1.0f;
        tiltAngles[i] = std::min(MaxTiltAngle * (1 - t), MaxTiltAngle);
        // Subtracting the current height makes this a correction toward a fixed target: with a
        // recorded height of 0, MaxHeight 2 and t = 0.25 the target is 1.5, and a piece already
        // there gets 0. Without it a piece would climb further every frame.
        heightOffsets[i] = std::min(MaxHeight * (1 - t) + Recorded(colliders[i]).y - at.y, MaxHeight);
    }
    for (int i = 0; i < n; ++i) {
        Transform& piece = colliders[i]->GetSceneObject().GetTransform();
        const Vector3 at = piece.Position();
        // Straight below the point there is no axis to lean about: the piece lies flat (AngleAxis of
        // a zero axis is the identity).
        piece.SetRotation(Quaternion::AngleAxis(-tiltAngles[i], Vector3::Cross(Vector3::Up(), p - at)));
        piece.SetPosition(at + Vector3(0, heightOffsets[i], 0));
    }
}

}  // namespace ambient
