#pragma once

namespace ambient {

// Registers the component types of every module built into this binary, so any scene package can
// name them.
void RegisterAllModules();

}  // namespace ambient
