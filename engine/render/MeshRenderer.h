#pragma once
#include <memory>

#include "engine/data/Reflect.h"
#include "engine/render/Renderer.h"

namespace ambient {

class Mesh;

// Draws a mesh with its object's transform (one draw call per renderer).
class MeshRenderer : public Renderer {
public:
    AMBIENT_REFLECT(MeshRenderer);

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = delete;  // copied field by field by the type registry

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    void Collect(DrawList& list, const Camera& camera) override;

protected:
    std::shared_ptr<Material> DefaultMaterial() const override;

private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace ambient
