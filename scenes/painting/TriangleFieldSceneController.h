#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace ambient {

class Collider;
class SceneObject;

// Tilts and lifts the pieces of a triangle field around a moving point: pieces found in a sphere
// round the point lean away from it and rise, the closest most.
class TriangleFieldSceneController : public Component {
public:
    // Hits taken a frame: more than any field holds, and a package's typing error (a billion) would
    // allocate gigabytes and scan them every frame.
    static constexpr int MAX_COLLIDERS = 65536;

    void Start() override;
    void Update() override;

    const std::vector<float>& TiltAngles() const { return tiltAngles; }
    const std::vector<float>& HeightOffsets() const { return heightOffsets; }
    // The height a piece rises from: its position the first time the sphere found it.
    bool InitialPosition(const Collider* piece, Vector3& position) const;

    AMBIENT_REFLECT(TriangleFieldSceneController);

private:
    int FindPieces();
    Vector3 Recorded(Collider* piece);

    Handle<SceneObject> AffectingPoint;
    float SphereCastRadius = 1;
    int MaxColliders = 10;
    float MaxTiltAngle = 90;
    float MaxHeight = 2;
    std::vector<Collider*> colliders;
    std::vector<float> tiltAngles;
    std::vector<float> heightOffsets;
    // Every piece seen so far and, at the same index, its position then: hit order changes from
    // frame to frame, so a hit index does not name a piece.
    std::vector<Handle<Collider>> _seen;
    std::vector<Vector3> initialPositions;
};

}  // namespace ambient
