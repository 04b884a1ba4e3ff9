#pragma once

namespace ambient {

// The tile walls' registration beyond their types' own registration lines, which keep them linked
// (none today); the host calls every module's function.
void RegisterTilesTypes();

}  // namespace ambient
