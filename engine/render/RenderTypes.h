#pragma once

namespace ambient {

// Registers the cameras, renderers and passes under their names (with their plain tuning
// fields), so scene files find them. Asset references (sprites, meshes, materials, textures) are
// set through the components' setters by whoever resolves them. Safe to call more than once.
void RegisterRenderTypes();

}  // namespace ambient
