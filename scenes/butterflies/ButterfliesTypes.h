#pragma once

namespace ambient {

// The butterfly garden's registration beyond its types' own registration lines, which keep them
// linked (none today); the host calls every module's function.
void RegisterButterfliesTypes();

}  // namespace ambient
