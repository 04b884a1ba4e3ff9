#pragma once

namespace ambient {

// The painterly scenes' registration beyond their types' own registration lines, which keep them
// linked (none today); the host calls every module's function.
void RegisterPaintingTypes();

}  // namespace ambient
