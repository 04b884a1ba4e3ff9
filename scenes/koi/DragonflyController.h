#pragma once
#include <optional>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "scenes/koi/IDragonfly.h"

namespace ambient {

// Creates, pools and sends home the koi pond's dragonflies, and keeps their resting places away from
// where the viewer stands.
class DragonflyController : public Component {
public:
    DragonflyController() = default;
    std::optional<Vector2> AvoidPoint;
    float AvoidRadius = 2.0f;
    float AvoidSpeed = 1.0f;
    float Padding = 3.0f;
    Handle<SceneObject> SpawnPoint;

    SceneObject* CreateDragonfly(const SceneObject& dragonflyTemplate);
    IDragonfly* GetRandomDragonfly() const;
    void ReturnDragonfly(IDragonfly* dragonfly);
    void ReturnDragonfly(IDragonfly* dragonfly, float duration);
    Vector2 GetRandomPointInsideBounds() const;
    Vector2 GetRandomPointFromAvoid(int attempts) const;

    int DragonflyCount() const { return static_cast<int>(_active.size()); }
    IDragonfly* ActiveAt(int index) const;
    int PooledCount() const { return static_cast<int>(_pooled.size()); }
    const Rect& Bounds() const { return _bounds; }
    void SetBounds(const Rect& bounds) { _bounds = bounds; }

    void Update() override;

    AMBIENT_REFLECT(DragonflyController);

private:
    // Removes the dragonfly from the active list; false when it was not there.
    bool RemoveActive(IDragonfly* dragonfly);
    void PoolOrDestroy(SceneObject* object, bool pool);
    Vector2 SpawnPosition() const;
    Routine ReturnRoutine(Handle<SceneObject> object, IDragonfly* dragonfly, float duration, bool pool);

    Rect _bounds{0.0f, 0.0f, 17.7778f, 10.0f};
    int _count = 0;
    std::vector<Handle<IDragonfly>> _active;
    std::vector<Handle<SceneObject>> _pooled;  // oldest first; a deque allocated as it moved
};

}  // namespace ambient
