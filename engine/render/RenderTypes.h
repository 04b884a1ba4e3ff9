#pragma once

namespace ambient {

// Registers the cameras, renderers and passes under their names (with their tuning fields and
// their sprite, mesh and material references), so scene files find them, and the renderer's
// package hooks. Safe to call more than once.
void RegisterRenderTypes();

}  // namespace ambient
