#pragma once

namespace ambient {

// The maps' registration beyond their types' own registration lines: the radar types they read.
// Safe to call more than once.
void RegisterMapsTypes();

}  // namespace ambient
