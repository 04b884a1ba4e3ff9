#pragma once

namespace ambient {

// Registers the component types of every module built into this binary, so any scene package can
// name them. The host layer and the radar register themselves with the app.
void RegisterAllModules();

}  // namespace ambient
