/*
 * Queues one mesh with its material, world matrix and sorting values in the draw list, adding
 * nothing when the mesh or material is absent.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Transform.h"

namespace ambient {

std::shared_ptr<Material> MeshRenderer::DefaultMaterial() const {
    return Material::Default("Unlit/Color");
}

void MeshRenderer::Collect(DrawList& list, const Camera& camera) {
    const Material* material = DrawMaterial();
    if (!_mesh || !material) return;
    const Matrix4x4 world = GetTransform().LocalToWorldMatrix();
    // The depth handed over is that of the object's origin, not the middle of the mesh's vertices.
    const Vector3 centre = world.MultiplyPoint3x4(Vector3(0, 0, 0));
    list.AddMesh(*_mesh, *material, world, SortingLayerID(), SortingOrder(),
                 camera.WorldToCameraPoint(centre).z);
}

}  // namespace ambient
