#pragma once

namespace ambient {

// Registers the signal components under their names, so scene files find them. Safe to call more
// than once.
void RegisterSignalTypes();

}  // namespace ambient
