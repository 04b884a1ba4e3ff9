#pragma once

namespace ambient {

// The koi pond's registration beyond its types' own registration lines, which keep them linked
// (none today); the host calls every module's function.
void RegisterKoiTypes();

}  // namespace ambient
