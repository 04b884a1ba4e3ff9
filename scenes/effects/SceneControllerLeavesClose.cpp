/*
 * Scatters copies of a leaf over a plane and drives a wind from the viewer's sideways movement.
 * Start spawns the leaves once; Update then recycles those that have left the scene, measures the
 * movement from the radar's tracking point, and adds it to a wind value that is limited and passed
 * to the wind manager. The measurement alternates between two phases, and its state stays in
 * prevPos, xPosDelta and deltaPosPhase from frame to frame. The wind value also carries over, so
 * steps in one direction add up.
 */
#include "scenes/effects/SceneControllerLeavesClose.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/FieldLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/ValueCodecs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "radar/RadarData.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(SceneControllerLeavesClose, [](auto& t) {
    t.Field("prefabToSpawn", &SceneControllerLeavesClose::prefabToSpawn)
        .Field("numberOfPrefabs", &SceneControllerLeavesClose::numberOfPrefabs)
        .Field("planeTransform", &SceneControllerLeavesClose::planeTransform)
        .Field("xBoundary", &SceneControllerLeavesClose::xBoundary)
        .Field("respawnZLength", &SceneControllerLeavesClose::respawnZLength)
        .Field("RespawnHeight", &SceneControllerLeavesClose::RespawnHeight)
        .Field("LeafWindManager", &SceneControllerLeavesClose::LeafWindManager)
        .Field("WindSpeedMaxDelta", &SceneControllerLeavesClose::WindSpeedMaxDelta)
        .Field("WindWindDownSpeed", &SceneControllerLeavesClose::WindWindDownSpeed)
        .Field("positionMapper", &SceneControllerLeavesClose::positionMapper)
        .Field("algo", &SceneControllerLeavesClose::algo)
        .Field("currentValue", &SceneControllerLeavesClose::currentValue)
        .Field("prevPos", &SceneControllerLeavesClose::prevPos)
        .Field("xPosDelta", &SceneControllerLeavesClose::xPosDelta)
        .Field("deltaPosPhase", &SceneControllerLeavesClose::deltaPosPhase);
});

namespace {
template <size_t N, class... Args>
size_t WriteText(std::array<char, N>& out, fmt::format_string<Args...> format, Args&&... args) {
    return fmt::format_to_n(out.data(), out.size(), format, std::forward<Args>(args)...).size;
}
}  // namespace

void SceneControllerLeavesClose::Start() {
    const MeshRenderer* plane = planeTransform ? planeTransform->GetComponent<MeshRenderer>() : nullptr;
    const Mesh* mesh = plane ? plane->GetMesh().get() : nullptr;
    const int count = LimitCount(GetSceneObject().Name(), "SceneControllerLeavesClose.numberOfPrefabs",
                                 numberOfPrefabs, 0, MAX_LEAVES);
    // Tested before the mesh, so a scene that asks for no leaves gets no warning about its plane.
    if (!prefabToSpawn || count == 0) return;
    if (!mesh || mesh->Vertices().empty()) {
        Log::Warning(
            fmt::format("SceneControllerLeavesClose on \"{}\": the plane has no mesh vertices to spawn "
                        "leaves at; none spawned",
                        GetSceneObject().Name()));
        return;
    }
    const std::vector<Vector3>& vertices = mesh->Vertices();
    const Transform& pt = planeTransform->GetTransform();
    _leaves.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Mesh vertices are in the plane's local space and need its transform to become world
        // positions. The draws are independent, so several leaves may start at the same vertex.
        const Vector3 at = pt.TransformPoint(
            vertices[static_cast<size_t>(Random::Range(0, static_cast<int>(vertices.size())))]);
        const Quaternion turn = Quaternion::Euler(static_cast<float>(Random::Range(0, 360)),
                                                  static_cast<float>(Random::Range(0, 360)),
                                                  static_cast<float>(Random::Range(0, 360)));
        _leaves.emplace_back(GetRuntime().Instantiate(*prefabToSpawn.Get(), at, turn));
    }
}

// Moves one leaf back into view if it has passed a side or the floor, and otherwise leaves it
// alone. With the default bounds, a leaf at x = 11 and y = 8 over a plane at y = 12 reappears at x
// = -10, at a height between 6 and 12.
void SceneControllerLeavesClose::Recycle(SceneObject& leaf, float planeY, float planeZ) {
    Transform& t = leaf.GetTransform();
    const Vector3 p = t.Position();
    // The comparisons are strict, so a leaf placed exactly on a boundary does not count as out and
    // is not sent straight back across.
    if (!(p.x > xBoundary || p.x < -xBoundary || p.y < FLOOR_Y)) return;
    Vector3 to;
    // Out on the right comes back on the left; out on the left or through the floor, on the right.
    to.x = p.x > xBoundary ? -xBoundary : xBoundary;
    // A leaf already below the respawn height, such as one that fell through the floor, is set
    // exactly at that height; a higher one gets a random height between it and the plane.
    to.y = p.y < RespawnHeight ? RespawnHeight : Random::Range(RespawnHeight, planeY);
    to.z = planeZ + Random::Range(-respawnZLength, respawnZLength);
    // A leaf with a body is moved through the body, so that physics and the scene agree on where
    // it is.
    if (Rigidbody* body = leaf.GetComponent<Rigidbody>())
        body->SetPosition(to);
    else
        t.SetPosition(to);
}

void SceneControllerLeavesClose::Update() {
    const Vector3 plane = planeTransform ? planeTransform->GetTransform().Position() : Vector3();
    // Handles whose leaf no longer exists are skipped.
    for (const Handle<SceneObject>& leaf : _leaves)
        if (leaf) Recycle(*leaf.Get(), plane.y, plane.z);

    if (const RadarData* radar = RadarData::radarData.Get()) {
        const Vector3 w =
            TrackCenter::ToWorld(positionMapper.Get(), TrackCenter::TrackingPoint(*radar, algo));
        // The movement is measured over two frames: one takes the position, the next the change.
        if (deltaPosPhase == 1) {
            prevPos = w;
            deltaPosPhase = 2;
        } else {
            // If the first frame stores x = 1.0 and the second sees 1.2, the change is 0.2. It
            // stays in xPosDelta through the next storing frame, so the wind below takes it in on
            // both frames.
            xPosDelta = w.x - prevPos.x;
            deltaPosPhase = 1;
        }
        _posTextLength = WriteText(_posText, "Pos: {}", xPosDelta);
    }

    const float d = 1.5f * xPosDelta;
    // A change of 0.2 makes d 0.3, which adds 3 to the wind at the default WindSpeedMaxDelta of
    // 10.
    currentValue += d * WindSpeedMaxDelta;
    // While the viewer is nearly still the wind loses a share of itself, not a fixed amount: at a
    // wind of 5, a speed of 1 and a 0.02 s frame it drops by 0.1 to 4.9.
    if (std::fabs(d) < 0.01f) currentValue -= currentValue * WindWindDownSpeed * Time::DeltaTime();
    // WindSpeedMaxDelta serves twice, as the gain above and as the limit here, so repeated steps
    // one way cannot build up more than that force.
    currentValue = std::clamp(currentValue, -WindSpeedMaxDelta, WindSpeedMaxDelta);
    _windTextLength = WriteText(_windText, "Wind: {}", currentValue);
    if (LeafWindManager) LeafWindManager->windForceLeftRight = currentValue;
}

}  // namespace ambient
