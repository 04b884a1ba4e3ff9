#pragma once
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class Transform;

// A tile's content area in its local units, from the object's position; the clip boundaries below
// it cut their sprites to it. A sub-root narrows the area of the root above it.
class TileClipRoot : public Component {
public:
    Vector2 localMin{0.0f, 0.0f};
    Vector2 localMax{1.0f, 1.0f};
    Vector2 shadowMargin{0.1f, 0.1f};
    bool SubRoot = false;

    const Vector2& LocalMin() const { return localMin; }
    const Vector2& LocalMax() const { return localMax; }
    const Vector2& ShadowMargin() const { return shadowMargin; }
    void SetLocalMin(const Vector2& v) { localMin = v; }
    void SetLocalMax(const Vector2& v) { localMax = v; }

    // The nearest root on the object itself or above it; none at the top.
    static TileClipRoot* Above(const Transform& from);

    AMBIENT_REFLECT(TileClipRoot);
};

}  // namespace ambient
