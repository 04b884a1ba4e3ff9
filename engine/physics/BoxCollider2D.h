#pragma once
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// A rectangle on the object's x-y plane that tools read as a region; it takes no part in the
// physics world.
class BoxCollider2D : public Component {
public:
    const Vector2& Size() const { return _size; }
    const Vector2& Offset() const { return _offset; }
    void SetSize(const Vector2& size) { _size = size; }
    void SetOffset(const Vector2& offset) { _offset = offset; }
    // The world rectangle: offset and size scaled by the object's scale around its position
    // (rotation is not applied).
    Rect Bounds() const;

private:
    AMBIENT_REFLECT(BoxCollider2D);
    Vector2 _size{1, 1};
    Vector2 _offset{0, 0};
};

}  // namespace ambient
