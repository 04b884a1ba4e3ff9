#include "radar/motion/TrackTransform.h"

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(TrackTransform, [](auto& t) {
    t.Field("target", &TrackTransform::target)
        .Field("lockZ", &TrackTransform::lockZ)
        .Field("speed", &TrackTransform::speed);
});

void TrackTransform::Start() {
    const SceneObject* followed = target.Get();
    if (!followed) return;
    const Vector3 to = followed->GetTransform().Position();
    Transform& t = GetTransform();
    t.SetPosition(Vector3(to.x, to.y, lockZ ? t.Position().z : to.z));
}

void TrackTransform::Update() {
    const SceneObject* followed = target.Get();
    if (!followed) return;
    const Vector3 to = followed->GetTransform().Position();
    Transform& t = GetTransform();
    const Vector3 from = t.Position();
    const float k = Time::DeltaTime() * speed;
    t.SetPosition(Vector3(from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k,
                          lockZ ? from.z : from.z + (to.z - from.z) * k));
}

}  // namespace ambient
