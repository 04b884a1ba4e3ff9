#pragma once

namespace ambient {

// Registers the animator and its controller and clip records under their names, so scene files
// and packages find them, and the animator's package check. Safe to call more than once.
void RegisterAnimationTypes();

}  // namespace ambient
