/*
 * Ties a tag to a renderer and forwards a material to it as the shared one. The handle is resolved
 * at each assignment, so AssignMaterial does nothing while it yields no renderer.
 */
#include "scenes/koi/TaggedMaterialAssigner.h"

#include "engine/data/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(TaggedMaterialAssigner, [](auto& t) {
    t.Field("_renderer", &TaggedMaterialAssigner::_renderer).Field("_tag", &TaggedMaterialAssigner::_tag);
});

void TaggedMaterialAssigner::SetRenderer(Renderer* renderer) {
    _renderer = renderer;
}

void TaggedMaterialAssigner::AssignMaterial(std::shared_ptr<Material> material) {
    if (Renderer* r = _renderer.Get()) r->SetSharedMaterial(std::move(material));
}

}  // namespace ambient
