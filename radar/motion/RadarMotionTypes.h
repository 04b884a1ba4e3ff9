#pragma once

namespace ambient {

// The motion code's registration beyond its types' own registration lines: the maps it reads. Safe
// to call more than once.
void RegisterRadarMotionTypes();

}  // namespace ambient
