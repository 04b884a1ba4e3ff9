/*
 * Manages a group of dragonflies through an active list and a pool of inactive objects.
 * CreateDragonfly takes one from the pool or instantiates it, places it at the spawn point and
 * gives it a target; the ReturnDragonfly overloads take it off the active list and pool it, at
 * once or after a flight home. Update finds the point to avoid each frame and gives new targets to
 * dragonflies whose target lies too close to it.
 */
#include "scenes/koi/DragonflyController.h"

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "radar/RadarDataAccessor.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(DragonflyController, [](auto& t) {
    using D = DragonflyController;
    t.Field("AvoidRadius", &D::AvoidRadius)
        .Field("AvoidSpeed", &D::AvoidSpeed)
        .Field("_bounds", &D::_bounds)
        .Field("Padding", &D::Padding)
        .Field("SpawnPoint", &D::SpawnPoint);
});

namespace {
Handle<IDragonfly> HandleOf(IDragonfly* d) {
    return Handle<IDragonfly>(dynamic_cast<const Object*>(d), d);
}
}  // namespace

Vector2 DragonflyController::SpawnPosition() const {
    const Transform& t = SpawnPoint ? SpawnPoint->GetTransform() : GetTransform();
    const Vector3 p = t.Position();
    return Vector2(p.x, p.y);
}

SceneObject* DragonflyController::CreateDragonfly(const SceneObject& dragonflyTemplate) {
    SceneObject* object = nullptr;
    // Takes the oldest entry first and drops handles whose object is gone. The template is used
    // only when no live object is left in the pool.
    while (!_pooled.empty() && !object) {
        object = _pooled.front().Get();
        _pooled.erase(_pooled.begin());
    }
    if (object) {
        object->SetActive(true);
    } else {
        object = GetRuntime().Instantiate(dragonflyTemplate, &GetSceneObject());
        ++_count;
        object->SetName(fmt::format("Dragonfly {}", _count));
    }
    Transform& t = object->GetTransform();
    const Vector2 spawn = SpawnPosition();
    // Only x and y come from the spawn point; the object keeps its own depth. The move comes
    // before SetTarget because a movement may plan its path from where it stands, as
    // DragonflyErraticMovement does.
    t.SetPosition(Vector3(spawn.x, spawn.y, t.Position().z));
    if (IDragonfly* dragonfly = object->GetComponent<IDragonfly>()) {
        dragonfly->SetTarget(GetRandomPointFromAvoid(20));
        _active.push_back(HandleOf(dragonfly));
    }
    return object;
}

IDragonfly* DragonflyController::ActiveAt(int index) const {
    return index >= 0 && index < DragonflyCount() ? _active[static_cast<size_t>(index)].Get() : nullptr;
}

IDragonfly* DragonflyController::GetRandomDragonfly() const {
    if (_active.empty()) return nullptr;
    return _active[static_cast<size_t>(Random::Range(0, DragonflyCount()))].Get();
}

bool DragonflyController::RemoveActive(IDragonfly* dragonfly) {
    for (auto it = _active.begin(); it != _active.end(); ++it)
        if (it->RawPointer() == dragonfly) {
            // Erasing invalidates the iterator, so the loop must be left right here.
            _active.erase(it);
            return true;
        }
    return false;
}

void DragonflyController::PoolOrDestroy(SceneObject* object, bool pool) {
    if (!object) return;
    if (pool) {
        object->SetActive(false);
        _pooled.emplace_back(object);
    } else {
        GetRuntime().Destroy(object);
    }
}

void DragonflyController::ReturnDragonfly(IDragonfly* dragonfly) {
    if (!dragonfly) return;
    // Only a dragonfly that was on the active list goes to the pool; one that was not is
    // destroyed, which keeps the same object from being pooled twice.
    const bool wasActive = RemoveActive(dragonfly);
    PoolOrDestroy(&dragonfly->DragonflyObject(), wasActive);
}

void DragonflyController::ReturnDragonfly(IDragonfly* dragonfly, float duration) {
    if (!dragonfly) return;
    // Leaves the active list before the flight home, so Update cannot send it elsewhere on the way
    // and it no longer counts in DragonflyCount.
    const bool wasActive = RemoveActive(dragonfly);
    StartRoutine(
        ReturnRoutine(Handle<SceneObject>(&dragonfly->DragonflyObject()), dragonfly, duration, wasActive));
}

// Holds the object by handle because it may be destroyed during the wait; the raw dragonfly
// pointer is used only before the wait and only while the handle is live. The catch block still
// pools or destroys the object when a step throws, then passes the exception on.
Routine DragonflyController::ReturnRoutine(Handle<SceneObject> object, IDragonfly* dragonfly, float duration,
                                           bool pool) {
    try {
        if (object) dragonfly->SetTarget(SpawnPosition());
        co_await WaitSeconds(duration);
    } catch (...) {
        PoolOrDestroy(object.Get(), pool);
        throw;
    }
    PoolOrDestroy(object.Get(), pool);
}

Vector2 DragonflyController::GetRandomPointInsideBounds() const {
    // A padding wider than half the bounds leaves no area but the middle; drawn from the crossed range
    // it would send the dragonfly as far out as the padding (3e38 from a package: NaN on the way).
    const auto range = [this](float min, float max) {
        // With the default bounds and a padding of 3, y is drawn from 3 to 7. A padding of 6 would
        // cross the limits at 6 and 4, so y becomes the middle, 5.
        const float lo = min + Padding, hi = max - Padding;
        return lo <= hi ? Random::Range(lo, hi) : min * 0.5f + max * 0.5f;
    };
    return Vector2(range(_bounds.XMin(), _bounds.XMax()), range(_bounds.YMin(), _bounds.YMax()));
}

// Draws points until one lies outside the avoid radius. At least one is drawn, and once the
// attempts are used up the last is returned even if it is too close, so the loop ends when the
// radius covers the whole area.
Vector2 DragonflyController::GetRandomPointFromAvoid(int attempts) const {
    if (!AvoidPoint) return GetRandomPointInsideBounds();
    Vector2 point;
    int drawn = 0;
    do {
        point = GetRandomPointInsideBounds();
        ++drawn;
    } while (Vector2::Distance(point, *AvoidPoint) <= AvoidRadius && drawn < attempts);
    return point;
}

void DragonflyController::Update() {
    // Rebuilt each frame, so a viewer who has left stops having an effect. The pointer, read
    // afterwards, overrides the radar's point.
    AvoidPoint.reset();
    if (const RadarDataAccessor* accessor = RadarDataAccessor::Instance.Get())
        AvoidPoint = accessor->GetTrackingPoint(TrackingPoint::TemporalSpacialSmooth);
    // Development input: holding the primary button stands in for the viewer under the pointer.
    if (Input::GetMouseButton(0))
        if (const Camera* camera = Camera::Main()) {
            const Vector2 pointer = Input::PointerPosition();
            const Vector3 world = camera->ScreenToWorldPoint(
                Vector3(pointer.x * static_cast<float>(camera->PixelWidth()),
                        pointer.y * static_cast<float>(camera->PixelHeight()), 0.0f));
            AvoidPoint = Vector2(world.x, world.y);
        }
    if (!AvoidPoint) return;
    // Compares the target, not the position: a dragonfly merely passing the viewer keeps its
    // course.
    for (const Handle<IDragonfly>& h : _active)
        if (IDragonfly* d = h.Get())
            if (Vector2::Distance(d->Target(), *AvoidPoint) < AvoidRadius)
                d->SetTarget(GetRandomPointFromAvoid(20));
}

}  // namespace ambient
