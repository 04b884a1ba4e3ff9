#pragma once
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "scenes/tiles/TileClipRoot.h"

namespace ambient {

class Material;

// Cuts its renderer's sprite to the tile it lies in: each frame the material's "_min" and "_max"
// get the world rectangle of the nearest clip root above (narrowed by a sub-root when the nearest
// is one). The shader does the cutting.
class TileClipBoundary : public Component {
public:
    Vector2 margin{0.0f, 0.0f};
    Handle<TileClipRoot> root;
    Handle<TileClipRoot> subRoot;

    void Start() override;
    void Update() override;

    AMBIENT_REFLECT(TileClipBoundary);

private:
    Material* _material = nullptr;
};

}  // namespace ambient
