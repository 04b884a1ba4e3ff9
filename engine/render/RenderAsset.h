#pragma once
#include <memory>

#include "engine/scene/Object.h"

namespace ambient {

// Base of the assets that scene files refer to (materials, textures, meshes, sprites). Being an
// Object lets Handle fields reach them and read as none once they are released; shared ownership
// lets a resolved reference hand a renderer the owning pointer back.
class RenderAsset : public Object, public std::enable_shared_from_this<RenderAsset> {
public:
    // Handles read as none from now on, even while someone still holds the asset: what a package
    // made is gone for scene code once the package unloads with its objects.
    void Release() { MarkDestroyed(); }

protected:
    RenderAsset() = default;
    RenderAsset(const RenderAsset& other) : Object(other), std::enable_shared_from_this<RenderAsset>(other) {}
    // Assigning copies an asset's contents, never its identity.
    RenderAsset& operator=(const RenderAsset&) { return *this; }
};

}  // namespace ambient
