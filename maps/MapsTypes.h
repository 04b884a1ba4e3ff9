#pragma once

namespace ambient {

// Registers the map sources and filters under their names, so scene files find them. Safe to call more
// than once.
void RegisterMapsTypes();

}  // namespace ambient
